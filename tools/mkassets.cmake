# The data-set builder and its groups (tools/mkassets/mkassets.cmake).
include(${CMAKE_CURRENT_SOURCE_DIR}/mkassets/mkassets.cmake)

add_custom_target(default_settings ALL
  COMMAND ${CMAKE_COMMAND} -DOUT=${OLV2_GAME_DIR}/Olv2Cfg.ini -P ${CMAKE_CURRENT_SOURCE_DIR}/mkassets/default_settings.cmake
  COMMAND ${CMAKE_COMMAND} -E touch ${OLV2_GAME_DIR}/portable
  COMMENT "first-start settings (kept when present); the build's game folder keeps its saves beside the program"
  VERBATIM)
