# Installing the game (cmake --install, make install PREFIX=...) and its Debian package
# (make package). The installed layout:
#   bin/olv2, bin/rzptool, bin/tmqtool
#   lib/tarvelo2/librzp2.so                  the game's private library (run path $ORIGIN/../lib/tarvelo2)
#   share/tarvelo2/                          the data set (read-only; the program finds it from bin/)
#   share/applications/<id>.desktop, share/metainfo/<id>.metainfo.xml
#   share/icons/hicolor/<n>x<n>/apps/<id>.png, share/man/man6/olv2.6
# The build's own files in its game folder (portable, the saves) are never installed: an
# installed game keeps its saves in the per-user data folder.
# Where the project publishes the screenshots the build makes (AppStream wants web addresses).
set(OLV2_HOMEPAGE "https://github.com/tarvelo2/tarvelo2" CACHE STRING "the project's home page")
set(OLV2_SCREENSHOT_URL "${OLV2_HOMEPAGE}/raw/main/screenshots" CACHE STRING
  "where the screenshots made by the build are published")
set(OLV2_DIST_DIR ${CMAKE_CURRENT_LIST_DIR})
set(OLV2_DIST_OUT ${CMAKE_BINARY_DIR}/dist)

install(TARGETS olv2 rzptool tmqtool RUNTIME DESTINATION bin)
install(TARGETS rzp2 LIBRARY DESTINATION ${OLV2_INSTALL_LIBDIR})
set_target_properties(rzptool tmqtool PROPERTIES INSTALL_RPATH "${OLV2_INSTALL_RPATH}")
install(DIRECTORY ${OLV2_GAME_DIR}/Bmp ${OLV2_GAME_DIR}/Dat ${OLV2_GAME_DIR}/Icons ${OLV2_GAME_DIR}/Maps
  ${OLV2_GAME_DIR}/Midi ${OLV2_GAME_DIR}/Music ${OLV2_GAME_DIR}/Wav DESTINATION share/tarvelo2)
foreach(_size 16 32 48 64 128 256)
  install(FILES ${OLV2_GAME_DIR}/Icons/${_size}.png DESTINATION share/icons/hicolor/${_size}x${_size}/apps
    RENAME ${OLV2_APP_ID}.png)
endforeach()

# The desktop entry, the metainfo and the manual page carry the version and the id.
set(OLV2_RELEASE_DATE 2026-12-18)
configure_file(${OLV2_DIST_DIR}/tarvelo2.desktop.in ${OLV2_DIST_OUT}/${OLV2_APP_ID}.desktop @ONLY)
configure_file(${OLV2_DIST_DIR}/tarvelo2.metainfo.xml.in ${OLV2_DIST_OUT}/${OLV2_APP_ID}.metainfo.xml @ONLY)
configure_file(${OLV2_DIST_DIR}/olv2.6.in ${OLV2_DIST_OUT}/olv2.6 @ONLY)
install(FILES ${OLV2_DIST_OUT}/${OLV2_APP_ID}.desktop DESTINATION share/applications)
install(FILES ${OLV2_DIST_OUT}/${OLV2_APP_ID}.metainfo.xml DESTINATION share/metainfo)
install(FILES ${OLV2_DIST_OUT}/olv2.6 DESTINATION share/man/man6)

# Screenshots for the metainfo, made by the headless runner from the built game.
set(OLV2_SCREENSHOTS ${OLV2_DIST_OUT}/screenshots/title.png ${OLV2_DIST_OUT}/screenshots/play.png)
add_custom_command(OUTPUT ${OLV2_SCREENSHOTS}
  COMMAND ${CMAKE_COMMAND} -DOLV2=$<TARGET_FILE:olv2> -DGAME=${OLV2_GAME_DIR} -DOUT=${OLV2_DIST_OUT}/screenshots
    -DSTAGE=${OLV2_GAME_DIR}/Maps/Normal/Stage08.tmq -P ${OLV2_DIST_DIR}/screenshots.cmake
  DEPENDS olv2 assets stages portable_marker ${OLV2_DIST_DIR}/screenshots.cmake
  COMMENT "screenshots for the metainfo"
  VERBATIM)
add_custom_target(screenshots ALL DEPENDS ${OLV2_SCREENSHOTS})
install(FILES ${OLV2_SCREENSHOTS} DESTINATION share/doc/tarvelo2/screenshots)

# The Debian package: make package (cpack -G DEB) writes build/tarvelo2_<version>_<arch>.deb.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tarvelo2)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_CONTACT "Tarvelo2 maintainers <maintainers@tarvelo2.invalid>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${OLV2_HOMEPAGE}")
set(CPACK_PACKAGE_DESCRIPTION "A child walks on its own through a town and obeys the signs on its cells.
You are its father, who follows unseen and steers it by taking, placing and
turning signs, so that it reaches the goal before the clock runs out.")
# The libraries actually linked (dpkg-shlibdeps; the game's own library is found in the
# game folder), nothing else. No font or soundfont package is needed at run time: the glyphs
# are drawn into the data set and the music is rendered into it when it is built.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${OLV2_GAME_DIR})
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/packages)
include(CPack)
