# mkassets builds the game's whole data set into the game directory during the normal build.
# Each group is one custom command that depends on its own sources under assets/<group>/,
# so editing a source rebuilds only the files it feeds.
file(GLOB_RECURSE MKASSETS_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/mkassets/*.cpp)
add_executable(mkassets ${MKASSETS_SOURCES})
target_include_directories(mkassets PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/mkassets ${CMAKE_SOURCE_DIR})
target_link_libraries(mkassets PRIVATE rzp2 PNG::PNG)
set_target_properties(mkassets PROPERTIES BUILD_RPATH ${OLV2_GAME_DIR})
olv2_warnings(mkassets)

set(MKASSETS_STAMPS)
# Groups: each owns assets/<group>/ and tools/mkassets/<group>/ (icons draws from the town's
# art and has no sources of its own).
set(MKASSETS_GROUPS palette town screens glyphs sounds music icons)
foreach(_g ${MKASSETS_GROUPS})
  file(GLOB_RECURSE _src CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/${_g}/*)
  set(_stamp ${CMAKE_BINARY_DIR}/stamps/${_g}.stamp)
  add_custom_command(OUTPUT ${_stamp}
    COMMAND mkassets ${_g} ${CMAKE_SOURCE_DIR}/assets ${OLV2_GAME_DIR}
    COMMAND ${CMAKE_COMMAND} -E touch ${_stamp}
    DEPENDS mkassets ${_src}
    COMMENT "mkassets ${_g}"
    VERBATIM)
  list(APPEND MKASSETS_STAMPS ${_stamp})
endforeach()
add_custom_target(assets ALL DEPENDS ${MKASSETS_STAMPS})
