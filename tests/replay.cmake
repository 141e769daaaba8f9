# A recorded session replays exactly (same trace, same last frame).
add_test(NAME olv2_record_replay
         COMMAND ${CMAKE_COMMAND} -DOLV2=$<TARGET_FILE:olv2> -DSCRIPT=${CMAKE_CURRENT_SOURCE_DIR}/replay/session.txt
                 -DWORK=${CMAKE_CURRENT_BINARY_DIR}/replay-work -P ${CMAKE_CURRENT_SOURCE_DIR}/replay/record_replay.cmake)
# A session that fast-forwards the running town replays exactly as well.
add_test(NAME olv2_record_replay_fast_forward
         COMMAND ${CMAKE_COMMAND} -DOLV2=$<TARGET_FILE:olv2>
                 -DSCRIPT=${CMAKE_CURRENT_SOURCE_DIR}/replay/fast_forward_session.txt -DFRAMES=1800
                 -DWORK=${CMAKE_CURRENT_BINARY_DIR}/replay-fast-forward-work
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/replay/record_replay.cmake)
