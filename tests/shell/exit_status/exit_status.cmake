# The program's exit statuses, one case each: 0 a normal end (and --help, --version), 2 a
# usage error, a bad script line or an inconsistent recording, 3 a headless run whose script
# still waits when its frames are over, 4 an output asked for that cannot be written.
#   cmake -DOLV2=<program> -DWORK=<scratch> -P exit_status.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(WRITE ${WORK}/waits.txt "wait scene 0\n+5 press Enter\nwait no-such-event\n")
file(WRITE ${WORK}/done.txt "wait scene 0\n+5 press Enter\n")
file(WRITE ${WORK}/bad.txt "10 press NoSuchKey\n")
file(WRITE ${WORK}/bad.rec "this is no recording\n")
# name | status | output that must appear (stdout and stderr) | arguments (, separated)
set(_cases
  "normal headless end|0||--headless,--frames,60"
  "script done before its frames end|0||--headless,--frames,60,--script,${WORK}/done.txt"
  "help|0|Exit status:|--help"
  "version|0|olv2 \\(Tarvelo2\\) [0-9]+\\.[0-9]+\\.[0-9]+|--version"
  "unknown option|2|unknown option --bogus|--bogus"
  "-- ends the options: --bogus names a stage|0||--headless,--frames,5,--,--bogus"
  "option without its value|2|usage:|--headless,--frames"
  "headless-only option in a window|2|need --headless|--frames,10"
  "bad script line|2|bad.txt|--headless,--script,${WORK}/bad.txt"
  "inconsistent recording|2||--replay,${WORK}/bad.rec"
  "script still waiting at the end|3|still waiting for 'no-such-event'|--headless,--frames,120,--script,${WORK}/waits.txt")
set(_failed 0)
foreach(_case ${_cases})
  string(REPLACE "|" ";" _f "${_case}")
  list(POP_FRONT _f _name _want _text)
  string(REPLACE "," ";" _args "${_f}")
  execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY SDL_AUDIODRIVER=dummy HOME=${WORK} XDG_DATA_HOME=${WORK}
                    ${OLV2} ${_args}
                  RESULT_VARIABLE _rc OUTPUT_VARIABLE _out ERROR_VARIABLE _err TIMEOUT 60)
  if(NOT _rc STREQUAL _want OR (_text AND NOT "${_out}${_err}" MATCHES "${_text}"))
    message(SEND_ERROR "${_name}: status ${_rc} (want ${_want})\n${_out}\n${_err}")
    math(EXPR _failed "${_failed} + 1")
  endif()
endforeach()
# 4: an output asked for that cannot be written in full. The trace goes to a full device; the
# recording and the frames meet a file-size limit of one block (SIGXFSZ ignored, as a full
# disk fails a write), and no cut frame is left.
file(MAKE_DIRECTORY ${WORK}/shots)
file(WRITE ${WORK}/limited.sh "trap '' XFSZ\nulimit -f 1\nexec \"$@\"\n")
set(_limited sh ${WORK}/limited.sh ${OLV2})
set(_outputs
  "trace to a full device|--headless,--frames,30,--trace|/dev/full|the trace on standard output"
  "recording cut by a full disk|--headless,--frames,200,--record,${WORK}/cut.rec|limited|the recording .*cut.rec"
  "frames on a full disk|--headless,--frames,2,--shot,${WORK}/shots|limited|.*frame000000.png")
foreach(_case ${_outputs})
  string(REPLACE "|" ";" _f "${_case}")
  list(POP_FRONT _f _name _argtext _how _text)
  string(REPLACE "," ";" _args "${_argtext}")
  if(_how STREQUAL "limited")
    execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY SDL_AUDIODRIVER=dummy HOME=${WORK}
                      XDG_DATA_HOME=${WORK} ${_limited} ${_args}
                    RESULT_VARIABLE _rc OUTPUT_VARIABLE _out ERROR_VARIABLE _err TIMEOUT 60)
  else()
    execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY SDL_AUDIODRIVER=dummy HOME=${WORK}
                      XDG_DATA_HOME=${WORK} ${OLV2} ${_args}
                    OUTPUT_FILE ${_how} RESULT_VARIABLE _rc ERROR_VARIABLE _err TIMEOUT 60)
    set(_out "")
  endif()
  if(NOT _rc STREQUAL "4" OR NOT "${_out}${_err}" MATCHES "cannot write ${_text}")
    message(SEND_ERROR "${_name}: status ${_rc} (want 4)\n${_out}\n${_err}")
    math(EXPR _failed "${_failed} + 1")
  endif()
endforeach()
file(GLOB _cut ${WORK}/shots/*.png)
foreach(_png ${_cut})
  file(SIZE ${_png} _size)
  if(_size LESS 1000)
    message(SEND_ERROR "a cut frame was left: ${_png} (${_size} bytes)")
    math(EXPR _failed "${_failed} + 1")
  endif()
endforeach()
if(_failed EQUAL 0)
  file(REMOVE_RECURSE ${WORK})
endif()
