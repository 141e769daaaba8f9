# A quit message during the opening film (a recorded session whose window close is replaced by
# a quit message at frame 400, while the film plays) ends the program with status 0 at that
# frame, with everything released: under the sanitizer build LeakSanitizer reports the film's
# frames otherwise, and the run fails. Run with -DGAME=<game folder> -DWORK=<scratch folder>.
include(${CMAKE_CURRENT_LIST_DIR}/../support/private_game_folder.cmake)
private_game_folder(${GAME} ${WORK})
execute_process(COMMAND ${WORK}/olv2 --headless --frames 500 --record ${WORK}/session.rec
                OUTPUT_QUIET ERROR_QUIET RESULT_VARIABLE _rc)
if(NOT _rc EQUAL 0)
  message(FATAL_ERROR "recording the opening failed: ${_rc}")
endif()
file(READ ${WORK}/session.rec _rec)
string(REGEX REPLACE "\nM 500 4 0\n" "\nM 400 6 0\n" _quit "${_rec}")
if(_quit STREQUAL _rec)
  message(FATAL_ERROR "the recording has no window close at frame 500 to replace:\n${_rec}")
endif()
file(WRITE ${WORK}/quit.rec "${_quit}")
execute_process(COMMAND ${WORK}/olv2 --headless --replay ${WORK}/quit.rec --frames 600 --trace
                OUTPUT_VARIABLE _out ERROR_VARIABLE _err RESULT_VARIABLE _rc TIMEOUT 120)
file(REMOVE_RECURSE ${WORK})
if(NOT _rc EQUAL 0 OR _err MATCHES "LeakSanitizer")
  message(FATAL_ERROR "the run ended with ${_rc}:\n${_err}")
endif()
if(NOT _out MATCHES "frame [0-9]+ music 2")
  message(FATAL_ERROR "the quit message came before the film:\n${_out}")
endif()
string(REGEX MATCHALL "frame [0-9]+" _frames "${_out}")
list(GET _frames -1 _last)
string(REPLACE "frame " "" _last "${_last}")
if(_last GREATER 420)
  message(FATAL_ERROR "the program went on after the quit message (last traced frame ${_last})")
endif()
