# The shell: the frame loop's pacing, the quit scene, test-play command lines, the player's
# files as the game reads and saves them through the storage service (test_shell);
# and the program as a whole: a short headless run, its own command line and option errors,
# a game folder deep in the file system (deep/), its exit statuses (exit_status/), and the
# extension settings file as the program reads and writes it (controls/).
file(GLOB _shell_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/shell/*.cpp)
olv2_test(test_shell ${_shell_sources})

add_test(NAME olv2_headless_100_frames COMMAND olv2 --headless --frames 100)
add_test(NAME olv2_unknown_option COMMAND olv2 --no-such-option)
set_tests_properties(olv2_unknown_option PROPERTIES WILL_FAIL TRUE)

add_test(NAME olv2_deep_folder
         COMMAND ${CMAKE_COMMAND} -DGAME=${OLV2_GAME_DIR} -DWORK=${CMAKE_CURRENT_BINARY_DIR}/deep-work
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/shell/deep/deep_folder.cmake)

add_test(NAME olv2_command_line
         COMMAND ${CMAKE_COMMAND} -DGAME=${OLV2_GAME_DIR} -DWORK=${CMAKE_CURRENT_BINARY_DIR}/command-line-work
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/shell/deep/command_line.cmake)

# The program's exit statuses (shell/exit_status/exit_status.cmake: a table of cases).
add_test(NAME olv2_exit_statuses
  COMMAND ${CMAKE_COMMAND} -DOLV2=$<TARGET_FILE:olv2> -DWORK=${CMAKE_CURRENT_BINARY_DIR}/exit-status
    -P ${CMAKE_CURRENT_SOURCE_DIR}/shell/exit_status/exit_status.cmake)

# The extension settings file as the program reads and writes it: bound keys playing from the
# title, a stage won with pad buttons only, the messages of bad lines, the file written on
# first use and the volume kept on exit, a recorded volume change and a key bound in the options replayed, and the README's and the manual page's lists of the default bindings. Each case runs in a game folder of its own.
foreach(_case confirm_j pad_stage bad_lines first_use_and_volume volume_replays bind_replays readme_bindings)
  add_test(NAME controls_${_case}
    COMMAND ${CMAKE_COMMAND} -DGAME=${OLV2_GAME_DIR} -DCASE=${_case} -DWORK=${CMAKE_CURRENT_BINARY_DIR}/controls-${_case}
      -DSOURCE=${CMAKE_SOURCE_DIR} -P ${CMAKE_CURRENT_SOURCE_DIR}/shell/controls/controls.cmake)
  set_tests_properties(controls_${_case} PROPERTIES TIMEOUT 180)
endforeach()

# The language chosen in the options: at once, and kept for the next start (language/).
add_test(NAME olv2_language_kept
  COMMAND ${CMAKE_COMMAND} -DGAME=${OLV2_GAME_DIR} -DWORK=${CMAKE_CURRENT_BINARY_DIR}/language-kept
    -DSOLUTION=${CMAKE_SOURCE_DIR}/assets/stages/Easy/Stage01.solution
    -P ${CMAKE_CURRENT_SOURCE_DIR}/shell/language/kept.cmake)
add_test(NAME olv2_unknown_language COMMAND olv2 --headless --frames 1 --lang xx)
set_tests_properties(olv2_unknown_language PROPERTIES WILL_FAIL TRUE)
add_test(NAME olv2_language_first_start
  COMMAND ${CMAKE_COMMAND} -DGAME=${OLV2_GAME_DIR} -DWORK=${CMAKE_CURRENT_BINARY_DIR}/language-first-start
    -P ${CMAKE_CURRENT_SOURCE_DIR}/shell/language/first_start.cmake)
