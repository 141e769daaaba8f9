# test_assets_screens: the built screen pictures (Bmp/Wnd.rzp, Misc.rzp, Face.rzp and the
# opening film Bmp/Opening.mov) against what the scenes cut from them and how they draw them.
add_executable(test_assets_screens ${CMAKE_CURRENT_SOURCE_DIR}/assets_screens.cpp)
target_link_libraries(test_assets_screens PRIVATE rzp2 GTest::gtest_main)
target_compile_definitions(test_assets_screens PRIVATE OLV2_GAME_DIR="${OLV2_GAME_DIR}")
set_target_properties(test_assets_screens PROPERTIES BUILD_RPATH ${OLV2_GAME_DIR})
olv2_warnings(test_assets_screens)
if(TARGET assets)
  add_dependencies(test_assets_screens assets)
endif()
gtest_discover_tests(test_assets_screens TEST_PREFIX "assets_screens.")
