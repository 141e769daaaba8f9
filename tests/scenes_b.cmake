# Front-end scenes after play: the stage-clear tally, the continue offer, the ranking display
# and the ending with its staff roll, run on the headless game in folders of their own (the
# ending town is made by the tests with the stage tool's text library).
olv2_test(test_scenes_b
  ${CMAKE_CURRENT_SOURCE_DIR}/scenes_b/fixture.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/scenes_b/stageclear_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/scenes_b/continue_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/scenes_b/ranking_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/scenes_b/ending_test.cpp)
target_link_libraries(test_scenes_b PRIVATE tmq_text)
add_dependencies(test_scenes_b assets)
