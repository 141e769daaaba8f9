# The include rules of the layers (tests/layers/check_layers.cmake): the tree keeps them, and
# the check itself names the file and line of a broken one (a small tree under broken/), and
# finds a rule of game/ that hands over to a scene.
add_test(NAME layers_check
  COMMAND ${CMAKE_COMMAND} -DROOT=${CMAKE_SOURCE_DIR} -P ${CMAKE_CURRENT_SOURCE_DIR}/layers/check_layers.cmake)
add_test(NAME layers_check_names_broken_rules
  COMMAND ${CMAKE_COMMAND} -DROOT=${CMAKE_CURRENT_SOURCE_DIR}/layers/broken
  -P ${CMAKE_CURRENT_SOURCE_DIR}/layers/check_layers.cmake)
set_tests_properties(layers_check_names_broken_rules PROPERTIES
  PASS_REGULAR_EXPRESSION "game/hands_over.cpp:4: game/ may not name or hand over to a scene.*game/reaches_up.cpp:3: game/ may not include scenes/.*3 line\\(s\\) break the layering")
