# The music files of the data set (read back with the suite's own MIDI reader) and the score
# compiler that makes them.
file(GLOB TEST_ASSETS_MUSIC_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/assets_music/*.cpp)
add_executable(test_assets_music ${TEST_ASSETS_MUSIC_SOURCES}
  ${CMAKE_SOURCE_DIR}/tools/mkassets/music/score.cpp)
target_include_directories(test_assets_music PRIVATE ${CMAKE_SOURCE_DIR}/tools/mkassets
  ${CMAKE_CURRENT_SOURCE_DIR}/assets_music)
target_link_libraries(test_assets_music PRIVATE GTest::gtest_main)
target_compile_definitions(test_assets_music PRIVATE OLV2_GAME_DIR="${OLV2_GAME_DIR}")
add_dependencies(test_assets_music assets)
olv2_warnings(test_assets_music)
gtest_discover_tests(test_assets_music TEST_PREFIX "assets_music." DISCOVERY_TIMEOUT 60)
