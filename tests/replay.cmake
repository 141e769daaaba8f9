# A recorded session replays exactly (same trace, same last frame).
add_test(NAME olv2_record_replay
         COMMAND ${CMAKE_COMMAND} -DOLV2=$<TARGET_FILE:olv2> -DSCRIPT=${CMAKE_CURRENT_SOURCE_DIR}/replay/session.txt
                 -DWORK=${CMAKE_CURRENT_BINARY_DIR}/replay-work -P ${CMAKE_CURRENT_SOURCE_DIR}/replay/record_replay.cmake)

# A recording of the first format still replays exactly.
add_test(NAME olv2_replay_first_format
         COMMAND ${CMAKE_COMMAND} -DGAME=${OLV2_GAME_DIR} -DWORK=${CMAKE_CURRENT_BINARY_DIR}/replay-v1-work
                 -DRECORDING=${CMAKE_CURRENT_SOURCE_DIR}/replay/v1_bound_letters.rec
                 -DEXPECTED=${CMAKE_CURRENT_SOURCE_DIR}/replay/v1_bound_letters.trace
                 -DSCORES=9ffb8307798deec43e778cd14ea5a80df4dc3054dc49df53ea10b76cb93db1dc
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/replay/replay_v1.cmake)
