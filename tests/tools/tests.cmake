# The tools: the stage tool's text form and checks, and tmqtool itself (on the stage suite's
# helpers, tests/game/stage_fixture.h). rzptool's session test runs with the container
# library's suite (tests/rzp).
file(GLOB _tools_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tools/*.cpp)
olv2_test(test_tools ${_tools_sources} ${CMAKE_CURRENT_SOURCE_DIR}/game/stage_fixture.cpp)
target_link_libraries(test_tools PRIVATE tmq_text)
target_compile_definitions(test_tools PRIVATE TMQTOOL_PATH="$<TARGET_FILE:tmqtool>")
add_dependencies(test_tools tmqtool assets)

# The places gcc 12 warns falsely about at -O3 compile with the Release flags (gcc only).
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  add_test(NAME release_flags_known_false_warnings
    COMMAND ${CMAKE_COMMAND} -DCXX=${CMAKE_CXX_COMPILER} -DSOURCE=${CMAKE_SOURCE_DIR}
      -DSDL_INCLUDE=${SDL2_INCLUDEDIR}/SDL2 -P ${CMAKE_CURRENT_SOURCE_DIR}/tools/release_flags.cmake)
endif()
