# Front-end scenes (opening, title, setup, options, name entry), the high-score table and
# the shared scene helpers, run on the headless game in folders of their own.
olv2_test(test_scenes_a
  ${CMAKE_CURRENT_SOURCE_DIR}/scenes_a/fixture.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/scenes_a/common_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/scenes_a/highscores_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/scenes_a/scenes_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/scenes_a/pictures_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/scenes_a/program_test.cpp)
# The program test runs a copy of the built program.
target_compile_definitions(test_scenes_a PRIVATE OLV2_PROGRAM="$<TARGET_FILE:olv2>")
add_dependencies(test_scenes_a assets olv2)
