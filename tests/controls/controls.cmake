# One case of the extension settings, run headless in a private game folder.
#   cmake -DGAME=<game folder> -DCASE=<case> -DWORK=<scratch> -DSOURCE=<source tree> -P controls.cmake
include(${CMAKE_CURRENT_LIST_DIR}/../support/private_game_folder.cmake)
set(_game ${WORK}/game)

# run(OUT ERR ARGS...): olv2 headless with --trace in the private folder.
function(run out err)
  execute_process(COMMAND ${_game}/olv2 --headless --trace ${ARGN} WORKING_DIRECTORY ${WORK}
                  OUTPUT_VARIABLE _o ERROR_VARIABLE _e RESULT_VARIABLE _rc TIMEOUT 150)
  if(NOT _rc EQUAL 0)
    message(FATAL_ERROR "olv2 ended with ${_rc}\n${_e}")
  endif()
  set(${out} "${_o}" PARENT_SCOPE)
  set(${err} "${_e}" PARENT_SCOPE)
endfunction()

function(expect_in text what)
  string(FIND "${text}" "${what}" _at)
  if(_at LESS 0)
    message(FATAL_ERROR "expected '${what}' in:\n${text}")
  endif()
endfunction()

private_game_folder(${GAME} ${_game})

if(CASE STREQUAL "confirm_j")
  # From the title to a running stage pressing J only: the menu, the child, the level, the
  # speed, the start.
  file(WRITE ${WORK}/j.txt "wait scene 1\n+60 press J\nwait scene 2\n+60 press J\n+120 press J\n+180 press J\n"
                           "wait scene 4\n+20 press J\nwait step 3\n")
  # Without the binding J does nothing there.
  run(out err --frames 1500 --script ${WORK}/j.txt)
  expect_in("${err}" "still waiting for 'scene 2'")
  file(WRITE ${_game}/Olv2Ext.ini "[keys]\nConfirm = J\n")
  run(out err --frames 1500 --script ${WORK}/j.txt)
  if(err MATCHES "still waiting")
    message(FATAL_ERROR "the stage did not start running with J:\n${err}\n${out}")
  endif()
  expect_in("${out}" "stage 1\n")
elseif(CASE STREQUAL "pad_stage")
  # Easy stage 3 won with its solution, every key turned into the pad button of its action.
  set(_solution ${SOURCE}/assets/stages/Easy/Stage03.solution)
  file(READ ${_solution} _text)
  foreach(_pair "Enter;PadA" "C;PadX" "Left;PadLeft" "Right;PadRight" "Up;PadUp" "Down;PadDown" "Shift;PadLB"
                "Space;PadRT")
    list(GET _pair 0 _key)
    list(GET _pair 1 _button)
    string(REGEX REPLACE "(press|down|up) ${_key}([ \t\n#])" "\\1 ${_button}\\2" _text "${_text}")
  endforeach()
  string(REGEX MATCHALL "(press|down|up) [A-Za-z0-9]+" _keys "${_text}")
  foreach(_k ${_keys})
    if(NOT _k MATCHES " Pad")
      message(FATAL_ERROR "the pad script still uses a key: ${_k}")
    endif()
  endforeach()
  file(WRITE ${WORK}/pad.solution "${_text}")
  execute_process(COMMAND ${CMAKE_COMMAND} -DOLV2=${_game}/olv2 -DSTAGE=${_game}/Maps/Easy/Stage03.tmq
                          -DSCRIPT=${WORK}/pad.solution -P ${SOURCE}/tests/stages/run_solution.cmake
                  WORKING_DIRECTORY ${WORK} RESULT_VARIABLE _rc OUTPUT_VARIABLE _o ERROR_VARIABLE _e)
  if(NOT _rc EQUAL 0)
    message(FATAL_ERROR "the pad solution did not win:\n${_o}${_e}")
  endif()
elseif(CASE STREQUAL "bad_lines")
  file(WRITE ${_game}/Olv2Ext.ini
    "[keys]\nJump = Space\nConfirm = Enter, Kaboom\nUse = J\n[pad]\nPadQ = Confirm\n[volume]\nmusic = 140\n"
    "[window]\nwidth = wide\n[colours]\n")
  run(out err --frames 2)
  foreach(_m "Olv2Ext.ini line 2: unknown action 'Jump'" "Olv2Ext.ini line 3: unknown key 'Kaboom'"
             "Olv2Ext.ini line 6: unknown pad button 'PadQ'" "Olv2Ext.ini line 8: expected a volume of 0 to 100, got '140'"
             "Olv2Ext.ini line 10: expected a size in pixels" "Olv2Ext.ini line 11: expected a section")
    expect_in("${err}" "${_m}")
  endforeach()
  if(NOT out MATCHES "scene 0")
    message(FATAL_ERROR "the game did not start:\n${out}")
  endif()
elseif(CASE STREQUAL "first_use_and_volume")
  file(READ ${_game}/Olv2Cfg.ini _cfgBefore)
  run(out err --frames 2)
  if(NOT EXISTS ${_game}/Olv2Ext.ini)
    message(FATAL_ERROR "no Olv2Ext.ini after the first start")
  endif()
  file(READ ${_game}/Olv2Ext.ini _ext)
  foreach(_line "Confirm = Enter\n" "Turn = Shift, X\n" "PadA = Confirm\n" "PadBack = Help\n" "master = 100\n")
    expect_in("${_ext}" "${_line}")
  endforeach()
  file(READ ${_game}/Olv2Cfg.ini _cfgAfter)
  if(NOT _cfgAfter STREQUAL _cfgBefore)
    message(FATAL_ERROR "Olv2Cfg.ini changed:\n${_cfgAfter}")
  endif()
  # Two steps down by key, one down with the pad's Start and LB, one up: kept on exit, the
  # player's own lines kept too.
  file(WRITE ${_game}/Olv2Ext.ini "[keys]\nConfirm = Enter, J\n[volume]\nmusic = 60\n")
  file(WRITE ${WORK}/v.txt "10 press Minus\n20 press Minus\n30 down PadStart\n31 press PadLB\n40 up PadStart\n"
                           "50 press Equals\n60 press PadLB\n")
  run(out err --frames 80 --script ${WORK}/v.txt)
  string(REGEX MATCHALL "volume [0-9]+" _levels "${out}")
  if(NOT _levels STREQUAL "volume 90;volume 80;volume 70;volume 80")
    message(FATAL_ERROR "volume steps: ${_levels}")
  endif()
  file(READ ${_game}/Olv2Ext.ini _ext)
  foreach(_line "Confirm = Enter, J\n" "master = 80\n" "music = 60\n")
    expect_in("${_ext}" "${_line}")
  endforeach()
else()
  message(FATAL_ERROR "unknown case ${CASE}")
endif()
file(REMOVE_RECURSE ${WORK})
