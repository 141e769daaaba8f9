# The tools: the stage tool's text form and checks, and tmqtool itself (on the stage suite's
# helpers, tests/game/stage_fixture.h). rzptool's session test runs with the container
# library's suite (tests/rzp).
file(GLOB _tools_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tools/*.cpp)
olv2_test(test_tools ${_tools_sources} ${CMAKE_CURRENT_SOURCE_DIR}/game/stage_fixture.cpp)
target_link_libraries(test_tools PRIVATE tmq_text)
target_compile_definitions(test_tools PRIVATE TMQTOOL_PATH="$<TARGET_FILE:tmqtool>")
add_dependencies(test_tools tmqtool assets)
