# Records a scripted headless session, replays the recording, and requires the same trace
# and the same last frame. Run with -DOLV2=... -DSCRIPT=... -DWORK=...
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${OLV2} --headless --script ${SCRIPT} --frames 700 --record ${WORK}/session.rec --trace
                        --shot ${WORK}/a --shot-every 700
                OUTPUT_FILE ${WORK}/recorded.txt RESULT_VARIABLE rc1)
execute_process(COMMAND ${OLV2} --headless --replay ${WORK}/session.rec --trace --shot ${WORK}/b --shot-every 700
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
file(SHA256 ${WORK}/a/frame000700.png ha)
file(SHA256 ${WORK}/b/frame000700.png hb)
if(NOT ha STREQUAL hb)
  message(FATAL_ERROR "the last frames differ")
endif()
