# The extension settings file as the program reads and writes it: bound keys playing from the
# title, a stage won with pad buttons only, the messages of bad lines, the file written on
# first use and the volume kept on exit, a recorded volume change replayed, and the README's and the manual page's lists of the default bindings. Each case runs in a game folder of its own.
foreach(_case confirm_j pad_stage bad_lines first_use_and_volume volume_replays readme_bindings)
  add_test(NAME controls_${_case}
    COMMAND ${CMAKE_COMMAND} -DGAME=${OLV2_GAME_DIR} -DCASE=${_case} -DWORK=${CMAKE_CURRENT_BINARY_DIR}/controls-${_case}
      -DSOURCE=${CMAKE_SOURCE_DIR} -P ${CMAKE_CURRENT_SOURCE_DIR}/controls/controls.cmake)
  set_tests_properties(controls_${_case} PROPERTIES TIMEOUT 180)
endforeach()
