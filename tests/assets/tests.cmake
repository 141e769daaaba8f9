# The data set as the build made it (the game folder) against its sources in assets/.
# The built fonts (Bmp/Font.rzp) and glyph tables (Dat/KanaTbl*.dat) against assets/glyphs.
add_executable(test_assets_glyphs ${CMAKE_CURRENT_SOURCE_DIR}/assets/glyphs_test.cpp)
target_include_directories(test_assets_glyphs PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tools/mkassets)
target_link_libraries(test_assets_glyphs PRIVATE rzp2 GTest::gtest_main)
target_compile_definitions(test_assets_glyphs PRIVATE OLV2_GAME_DIR="${OLV2_GAME_DIR}"
                                                      OLV2_ASSETS_DIR="${CMAKE_SOURCE_DIR}/assets")
set_target_properties(test_assets_glyphs PROPERTIES BUILD_RPATH ${OLV2_GAME_DIR})
olv2_warnings(test_assets_glyphs)
if(TARGET assets)
  add_dependencies(test_assets_glyphs assets)
endif()
gtest_discover_tests(test_assets_glyphs TEST_PREFIX "assets_glyphs.")

# The music files of the data set (read back with the suite's own MIDI reader) and the score
# compiler that makes them.
file(GLOB TEST_ASSETS_MUSIC_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/assets/music/*.cpp)
add_executable(test_assets_music ${TEST_ASSETS_MUSIC_SOURCES}
  ${CMAKE_SOURCE_DIR}/tools/mkassets/music/score.cpp)
target_include_directories(test_assets_music PRIVATE ${CMAKE_SOURCE_DIR}/tools/mkassets
  ${CMAKE_CURRENT_SOURCE_DIR}/assets/music)
target_link_libraries(test_assets_music PRIVATE GTest::gtest_main)
target_compile_definitions(test_assets_music PRIVATE OLV2_GAME_DIR="${OLV2_GAME_DIR}")
add_dependencies(test_assets_music assets)
olv2_warnings(test_assets_music)
gtest_discover_tests(test_assets_music TEST_PREFIX "assets_music." DISCOVERY_TIMEOUT 60)

# test_assets_screens: the built screen pictures (Bmp/Wnd.rzp, Misc.rzp, Face.rzp and the
# opening film Bmp/Opening.mov) against what the scenes cut from them and how they draw them.
add_executable(test_assets_screens ${CMAKE_CURRENT_SOURCE_DIR}/assets/screens_test.cpp)
target_link_libraries(test_assets_screens PRIVATE rzp2 GTest::gtest_main)
target_compile_definitions(test_assets_screens PRIVATE OLV2_GAME_DIR="${OLV2_GAME_DIR}")
set_target_properties(test_assets_screens PROPERTIES BUILD_RPATH ${OLV2_GAME_DIR})
olv2_warnings(test_assets_screens)
if(TARGET assets)
  add_dependencies(test_assets_screens assets)
endif()
gtest_discover_tests(test_assets_screens TEST_PREFIX "assets_screens.")

# test_assets_sounds: the 29 WAV files of the built data set, read with a parser of its own.
add_executable(test_assets_sounds ${CMAKE_CURRENT_SOURCE_DIR}/assets/sounds_test.cpp)
target_link_libraries(test_assets_sounds PRIVATE GTest::gtest_main)
target_compile_definitions(test_assets_sounds PRIVATE OLV2_GAME_DIR="${OLV2_GAME_DIR}")
if(TARGET assets)
  add_dependencies(test_assets_sounds assets)
endif()
olv2_warnings(test_assets_sounds)
gtest_discover_tests(test_assets_sounds)

# The built town sheets and tables (Bmp/Tiles.rzp, Dat/MapDat.dat, Dat/PsnAni.dat,
# Dat/ItemAni.dat), the palettes and colour tables (Bmp/Pal.rzp, Dat/Blend.pal), and the
# nearest-colour search they are built with.
add_executable(test_assets_town ${CMAKE_CURRENT_SOURCE_DIR}/assets/town_test.cpp)
target_include_directories(test_assets_town PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(test_assets_town PRIVATE rzp2 GTest::gtest_main)
target_compile_definitions(test_assets_town PRIVATE OLV2_GAME_DIR="${OLV2_GAME_DIR}")
set_target_properties(test_assets_town PROPERTIES BUILD_RPATH ${OLV2_GAME_DIR})
olv2_warnings(test_assets_town)
if(TARGET assets)
  add_dependencies(test_assets_town assets)
endif()
gtest_discover_tests(test_assets_town TEST_PREFIX "assets_town.")
