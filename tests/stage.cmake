# The stage: the stage file and its loader's checks, the loaded Stage, the tile attribute and
# item sprite tables, cell objects and triggers, the text form and checks of the stage tool,
# and tmqtool itself. The stages are small texts the tests write; the data set gives the
# game folder the harness starts in.
file(GLOB TEST_STAGE_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/stage/*.cpp)
olv2_test(test_stage ${TEST_STAGE_SOURCES})
target_link_libraries(test_stage PRIVATE tmq_text)
target_compile_definitions(test_stage PRIVATE TMQTOOL_PATH="$<TARGET_FILE:tmqtool>")
add_dependencies(test_stage tmqtool assets)
