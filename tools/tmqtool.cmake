# tmqtool, the stage tool (build, dump, check). The text form, the checks and the autotiling
# live in the game layer (game/stage_text, game/autotile), which the editor in the game uses
# too; tmq_text names that layer for the tool, the stage tests and the fuzz targets.
add_library(tmq_text INTERFACE)
target_link_libraries(tmq_text INTERFACE olv2core)

add_executable(tmqtool ${CMAKE_CURRENT_SOURCE_DIR}/tmqtool/main.cpp)
target_link_libraries(tmqtool PRIVATE tmq_text)
set_target_properties(tmqtool PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools
  BUILD_RPATH "${OLV2_GAME_DIR}")
olv2_warnings(tmqtool)
