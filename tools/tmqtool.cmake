# tmqtool, the stage tool (build, dump, check), and tmq_text, its text-format and check
# library, which the stage tests use as well.
add_library(tmq_text STATIC ${CMAKE_CURRENT_SOURCE_DIR}/tmqtool/stage_text.cpp)
target_link_libraries(tmq_text PUBLIC olv2core)
olv2_warnings(tmq_text)

add_executable(tmqtool ${CMAKE_CURRENT_SOURCE_DIR}/tmqtool/main.cpp)
target_link_libraries(tmqtool PRIVATE tmq_text)
set_target_properties(tmqtool PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools
  BUILD_RPATH "${OLV2_GAME_DIR}")
olv2_warnings(tmqtool)
