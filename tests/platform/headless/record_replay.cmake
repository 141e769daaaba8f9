# Records a scripted headless session, replays the recording, and requires the same trace
# and the same last frame; a copy with CR LF lines replays the same. Run with -DOLV2=...
# -DSCRIPT=... -DWORK=... [-DFRAMES=N] (700).
file(MAKE_DIRECTORY ${WORK})
if(NOT DEFINED FRAMES)
  set(FRAMES 700)
endif()
execute_process(COMMAND ${OLV2} --headless --script ${SCRIPT} --frames ${FRAMES} --record ${WORK}/session.rec --trace
                        --shot ${WORK}/a --shot-every ${FRAMES}
                OUTPUT_FILE ${WORK}/recorded.txt RESULT_VARIABLE rc1)
execute_process(COMMAND ${OLV2} --headless --replay ${WORK}/session.rec --trace --shot ${WORK}/b --shot-every ${FRAMES}
                OUTPUT_FILE ${WORK}/replayed.txt RESULT_VARIABLE rc2)
if(NOT rc1 EQUAL 0 OR NOT rc2 EQUAL 0)
  message(FATAL_ERROR "runs failed: ${rc1} ${rc2}")
endif()
file(READ ${WORK}/recorded.txt a)
file(READ ${WORK}/replayed.txt b)
string(LENGTH "${a}" n)
if(n LESS 40)
  message(FATAL_ERROR "the recorded run traced too little:\n${a}")
endif()
if(NOT a STREQUAL b)
  message(FATAL_ERROR "replay differs:\n--- recorded\n${a}\n--- replayed\n${b}")
endif()
# The same recording with CR LF line ends (as a text-mode copy on Windows leaves it) replays
# the same way.
file(READ ${WORK}/session.rec rec)
string(REPLACE "\n" "\r\n" rec "${rec}")
file(WRITE ${WORK}/session-crlf.rec "${rec}")
execute_process(COMMAND ${OLV2} --headless --replay ${WORK}/session-crlf.rec --trace
                OUTPUT_FILE ${WORK}/replayed-crlf.txt RESULT_VARIABLE rc3)
file(READ ${WORK}/replayed-crlf.txt c)
if(NOT rc3 EQUAL 0 OR NOT a STREQUAL c)
  message(FATAL_ERROR "the recording with CR LF lines replays differently (${rc3}):\n${c}")
endif()
string(LENGTH "${FRAMES}" _digits)
math(EXPR _pad "6 - ${_digits}")
string(REPEAT "0" ${_pad} _zeros)
file(SHA256 ${WORK}/a/frame${_zeros}${FRAMES}.png ha)
file(SHA256 ${WORK}/b/frame${_zeros}${FRAMES}.png hb)
if(NOT ha STREQUAL hb)
  message(FATAL_ERROR "the last frames differ")
endif()
