# test_assets_sounds: the 29 WAV files of the built data set, read with a parser of its own.
add_executable(test_assets_sounds ${CMAKE_CURRENT_SOURCE_DIR}/assets_sounds.cpp)
target_link_libraries(test_assets_sounds PRIVATE GTest::gtest_main)
target_compile_definitions(test_assets_sounds PRIVATE OLV2_GAME_DIR="${OLV2_GAME_DIR}")
if(TARGET assets)
  add_dependencies(test_assets_sounds assets)
endif()
olv2_warnings(test_assets_sounds)
gtest_discover_tests(test_assets_sounds)
