# The data-set builder and its groups (tools/mkassets/mkassets.cmake).
include(${CMAKE_CURRENT_SOURCE_DIR}/mkassets/mkassets.cmake)

add_custom_target(default_settings ALL
  COMMAND ${CMAKE_COMMAND} -DOUT=${OLV2_GAME_DIR}/Olv2Cfg.ini -P ${CMAKE_CURRENT_SOURCE_DIR}/mkassets/default_settings.cmake
  COMMENT "first-start settings (kept when present)"
  VERBATIM)
