# The data-set builder and its groups (tools/mkassets/mkassets.cmake).
include(${CMAKE_CURRENT_SOURCE_DIR}/mkassets/mkassets.cmake)

# The build's game folder keeps its saves beside the program (base/save_folder.h); the game
# writes its first-start settings there itself.
add_custom_target(portable_marker ALL
  COMMAND ${CMAKE_COMMAND} -E touch ${OLV2_GAME_DIR}/portable
  COMMENT "the build's game folder keeps its saves beside the program"
  VERBATIM)
