# A recording of the first format (made before key presses had typed lines: a letter bound
# elsewhere packed into bits 16-23 of a word, the auto-repeat into bit 30) replays as it did
# when it was made: the same trace, line for line, and the same high-score file. The session
# was played with Confirm also on J and Slot1 on K: J starts the game, K takes the first hand
# slot, Left is held with auto-repeat, and after the give-ups and a refused continue the name
# entry gets J and K typed as letters (J does not confirm there), a Backspace, Enter.
#   cmake -DGAME=<game folder> -DWORK=<scratch> -DRECORDING=<.rec> -DEXPECTED=<trace>
#         -DSCORES=<SHA-256 of the Score.dat the session left> -P replay_v1.cmake
include(${CMAKE_CURRENT_LIST_DIR}/../support/private_game_folder.cmake)
private_game_folder(${GAME} ${WORK})
file(WRITE ${WORK}/Olv2Ext.ini "[keys]\nConfirm = Enter, J\nSlot1 = K\n")
execute_process(COMMAND ${WORK}/olv2 --headless --replay ${RECORDING} --trace
                OUTPUT_VARIABLE _out ERROR_VARIABLE _err RESULT_VARIABLE _rc TIMEOUT 120)
if(NOT _rc EQUAL 0)
  message(FATAL_ERROR "the replay ended with ${_rc}:\n${_err}")
endif()
file(READ ${EXPECTED} _want)
if(NOT _out STREQUAL _want)
  file(WRITE ${WORK}/got.trace "${_out}")
  message(FATAL_ERROR "the replay differs from the trace of its session (got ${WORK}/got.trace)")
endif()
file(SHA256 ${WORK}/Score.dat _scores)
if(NOT _scores STREQUAL SCORES)
  message(FATAL_ERROR "the high scores differ from the session's (the name typed)")
endif()
