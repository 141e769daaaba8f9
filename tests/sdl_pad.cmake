# The SDL backend's gamepads on SDL's virtual joystick, its window placement and its volume
# bar, with the dummy video and audio drivers (no display or sound device needed).
add_executable(test_sdl_pad ${CMAKE_CURRENT_SOURCE_DIR}/sdl_pad/pad_test.cpp)
target_link_libraries(test_sdl_pad PRIVATE platform_sdl2 platform_headless GTest::gtest_main)
olv2_warnings(test_sdl_pad)
gtest_discover_tests(test_sdl_pad WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR} DISCOVERY_TIMEOUT 60)
