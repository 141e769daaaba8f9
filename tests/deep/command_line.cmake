# The program's command line end to end: exit statuses, paths given relative to the folder
# the program was started from (however deep), recordings that keep their stage, and
# recordings that cannot have come from a session. Run with -DGAME=<game folder>
# -DWORK=<scratch folder>.
include(${CMAKE_CURRENT_LIST_DIR}/../support/private_game_folder.cmake)
file(REMOVE_RECURSE ${WORK})
# A folder path of about 350 characters, started from, with the stage named relative to it.
set(_deep ${WORK})
set(_i 0)
string(LENGTH "${_deep}" _len)
while(_len LESS 340)
  math(EXPR _i "${_i} + 1")
  set(_deep "${_deep}/a-folder-name-of-some-length-${_i}")
  string(LENGTH "${_deep}" _len)
endwhile()
file(MAKE_DIRECTORY ${_deep})
file(COPY ${GAME}/Maps/Easy/Stage01.tmq DESTINATION ${_deep})
file(COPY ${GAME}/Maps/Easy/Stage02.tmq DESTINATION ${_deep})
private_game_folder(${GAME} ${WORK}/game)
set(OLV2 ${WORK}/game/olv2)
file(WRITE ${_deep}/enter.txt "wait scene 2\n+60 press Enter\n+120 press Enter\n")
file(WRITE ${_deep}/waits.txt "wait goal\n+0 press Enter\n")
file(WRITE ${_deep}/late.txt "40 press Enter\n30 press Enter\n")

set(_failures "")
# run(NAME STATUS OUTPUT_REGEX ARGS...): runs the program in the deep folder; the exit status
# must be STATUS and stdout+stderr must match OUTPUT_REGEX.
function(run name status regex)
  execute_process(COMMAND ${OLV2} ${ARGN} WORKING_DIRECTORY ${_deep} OUTPUT_VARIABLE _out ERROR_VARIABLE _err
                  RESULT_VARIABLE _rc TIMEOUT 60)
  set(_all "${_out}${_err}")
  if(NOT _rc STREQUAL "${status}" OR NOT _all MATCHES "${regex}")
    set(_failures "${_failures}\n${name}: status ${_rc} (want ${status}), output:\n${_all}" PARENT_SCOPE)
  endif()
  set(_last_out "${_out}" PARENT_SCOPE)
endfunction()

run(test_play_from_a_deep_folder 0 "frame 200 stage 1" --headless --frames 210 --trace --script enter.txt
    Stage01.tmq)
run(fatal_error_is_status_1 1 "frame 200 scene 4" --headless --frames 210 --trace --script enter.txt none.tmq)
run(script_still_waiting_is_status_3 3 "script line 1: still waiting for 'goal' after 30 frames" --headless
    --frames 30 --script waits.txt)
run(script_out_of_order_is_status_2 2 "script line 2: frame 30 comes before frame 40 of line 1" --headless
    --frames 30 --script late.txt)
run(relative_shot_folder 0 "" --headless --frames 3 --shot shots)
if(NOT EXISTS ${_deep}/shots/frame000003.png)
  set(_failures "${_failures}\n--shot shots wrote no ${_deep}/shots/frame000003.png")
endif()

# A test-play session recorded with a relative recording name replays without the stage.
run(record_test_play 0 "stage 1" --headless --frames 230 --trace --script enter.txt --record play.rec Stage01.tmq)
set(_recorded "${_last_out}")
run(replay_takes_the_recorded_stage 0 "stage 1" --replay play.rec --trace)
if(NOT _last_out STREQUAL _recorded)
  set(_failures "${_failures}\nthe replay without a stage differs:\n${_last_out}\n--- recorded\n${_recorded}")
endif()
run(replay_with_the_same_stage 0 "stage 1" --replay play.rec --trace Stage01.tmq)
run(replay_with_another_stage 2 "recorded with the stage .*Stage01.tmq, not .*Stage02.tmq" --replay play.rec
    Stage02.tmq)

# Recordings no session can make are refused before anything runs; --frames bounds a replay.
file(READ ${_deep}/play.rec _rec)
string(REPLACE "\nF 100 " "\nM 99 2 0\nF 100 " _inactive "${_rec}")
file(WRITE ${_deep}/inactive.rec "${_inactive}")
run(window_left_inactive 2 "inconsistent recording: the window is inactive after frame 99, but frame 100 follows"
    --replay inactive.rec)
string(REGEX MATCH "\nF 50 ([0-9]+)" _f50 "${_rec}")
math(EXPR _early "${CMAKE_MATCH_1} + 10")
string(REGEX REPLACE "\nF 51 [0-9]+" "\nF 51 ${_early}" _slow "${_rec}")
file(WRITE ${_deep}/slow.rec "${_slow}")
run(frame_clock_too_slow 2 "inconsistent recording: frame 51 comes" --replay slow.rec)
run(frames_bound_a_replay 0 "frame 61 sound 18" --replay play.rec --trace --frames 100)
if(_last_out MATCHES "stage 1")
  set(_failures "${_failures}\n--frames 100 did not stop the replay:\n${_last_out}")
endif()

# Killed from outside once 50 frames are on disk, the recording and the trace keep every frame
# up to the last one (no record or line cut short).
file(WRITE ${_deep}/kill.sh [=[
"$1" --headless --trace --record killed.rec > killed.txt &
pid=$!
n=0
while [ $n -lt 1200 ]; do
  c=$(grep -c '^F' killed.rec 2>/dev/null)
  [ "${c:-0}" -ge 50 ] && break
  sleep 0.05
  n=$((n + 1))
done
kill -9 $pid
wait $pid 2>/dev/null
exit 0
]=])
execute_process(COMMAND sh kill.sh ${OLV2} WORKING_DIRECTORY ${_deep} RESULT_VARIABLE _rc)
file(READ ${_deep}/killed.rec _killed)
file(READ ${_deep}/killed.txt _trace)
string(REGEX MATCHALL "\nF [0-9]+ " _frames "${_killed}")
list(LENGTH _frames _count)
if(_count LESS 50 OR NOT _killed MATCHES "\n$" OR NOT _trace MATCHES "\n$")
  set(_failures "${_failures}\nkilled run: ${_count} frames recorded, the recording or trace ends mid-line")
endif()

file(REMOVE_RECURSE ${WORK})
if(_failures)
  message(FATAL_ERROR "${_failures}")
endif()
