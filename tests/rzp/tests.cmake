# The container library: codec, round trips, appending, names and palettes, error codes and
# hostile containers, against librzp2.so itself. Each test makes its own small files in a
# private temporary folder.
file(GLOB TEST_RZP_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
if(WIN32)
  # Under Wine: the cases that need POSIX file-size and descriptor limits and symbolic links
  # (rzp_errors_posix_test.cpp), and the tool's session through a POSIX shell, stay with the
  # Linux build (scripts/test-windows.sh runs the tools itself).
  list(REMOVE_ITEM TEST_RZP_SOURCES ${CMAKE_CURRENT_LIST_DIR}/rzp_errors_posix_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/rzptool_test.cpp)
endif()
add_executable(test_rzp ${TEST_RZP_SOURCES})
target_link_libraries(test_rzp PRIVATE rzp2 GTest::gtest_main)
set_target_properties(test_rzp PROPERTIES BUILD_RPATH ${OLV2_GAME_DIR})
olv2_warnings(test_rzp)
if(WIN32)
  set_target_properties(test_rzp PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${OLV2_GAME_DIR})
  return()
endif()
gtest_discover_tests(test_rzp TEST_PREFIX "rzp." DISCOVERY_TIMEOUT 60)

# The library must export exactly its twelve functions and nothing else.
add_test(NAME rzp.exports
  COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/rzp/check_exports.sh $<TARGET_FILE:rzp2>)

# rzptool's session test runs the tool when the build has it; tools may be set up after the
# tests, so the check waits until the whole project is read.
function(rzp_test_link_tool)
  if(TARGET rzptool)
    target_compile_definitions(test_rzp PRIVATE RZPTOOL_PATH="$<TARGET_FILE:rzptool>")
    add_dependencies(test_rzp rzptool)
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL rzp_test_link_tool)
