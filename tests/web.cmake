# The browser backend's music timing, which builds natively too (the rest of platform/web/
# needs emscripten and is played in chromium by make test-web).
add_executable(test_web_track_clock ${CMAKE_CURRENT_SOURCE_DIR}/web/track_clock_test.cpp
  ${CMAKE_SOURCE_DIR}/platform/web/track_clock.cpp)
target_include_directories(test_web_track_clock PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(test_web_track_clock PRIVATE GTest::gtest_main)
olv2_warnings(test_web_track_clock)
gtest_discover_tests(test_web_track_clock DISCOVERY_TIMEOUT 60)
