# A test's own temporary folder (needs nothing of the game, so any test program may use it).
add_library(olv2_test_folder STATIC ${CMAKE_CURRENT_SOURCE_DIR}/support/temp_folder.cpp)
target_include_directories(olv2_test_folder PUBLIC ${CMAKE_SOURCE_DIR})
olv2_warnings(olv2_test_folder)

# The shared test harness: the real game on the headless backend.
add_library(olv2_test_support STATIC ${CMAKE_CURRENT_SOURCE_DIR}/support/game_harness.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/support/game_folder.cpp ${CMAKE_CURRENT_SOURCE_DIR}/support/trace_capture.cpp)
target_link_libraries(olv2_test_support PUBLIC olv2core platform_headless olv2_test_folder GTest::gtest)
target_compile_definitions(olv2_test_support PUBLIC OLV2_GAME_DIR="${OLV2_GAME_DIR}")
olv2_warnings(olv2_test_support)

# olv2_test(NAME SOURCES...): a gtest suite on the harness, discovered by ctest.
function(olv2_test name)
  add_executable(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE olv2_test_support GTest::gtest_main)
  olv2_warnings(${name})
  gtest_discover_tests(${name} WORKING_DIRECTORY ${OLV2_GAME_DIR} DISCOVERY_TIMEOUT 60)
endfunction()
