# The scenes, one file each (opening, title, setup, options, play, name entry, stage clear,
# continue, ranking, ending), the high-score table, the shared scene helpers, the pictures
# the front-end scenes show and the program run as a whole, on the headless game in folders
# of their own. scene_fixture boots the game and runs it from the opening; after_play_fixture
# enters a scene from outside, with an ending town made by the stage tool's text library; the
# play scene's test plays stages the tests write, on the game suite's play_fixture.
file(GLOB _scenes_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/scenes/*.cpp)
olv2_test(test_scenes ${_scenes_sources} ${CMAKE_CURRENT_SOURCE_DIR}/game/play_fixture.cpp)
target_link_libraries(test_scenes PRIVATE tmq_text)
# The program test runs a copy of the built program.
target_compile_definitions(test_scenes PRIVATE OLV2_PROGRAM="$<TARGET_FILE:olv2>")
add_dependencies(test_scenes assets olv2)

# The stage editor as a player uses it (editor/session.cmake): a stage built from empty and
# won in test play, saved, shared as a link, the link replayed by the recorded solution.
add_test(NAME editor_session
  COMMAND ${CMAKE_COMMAND} -DGAME=${OLV2_GAME_DIR} -DTMQTOOL=$<TARGET_FILE:tmqtool>
    -DSOURCE=${CMAKE_CURRENT_SOURCE_DIR}/scenes/editor -DWORK=${CMAKE_CURRENT_BINARY_DIR}/editor-session
    -P ${CMAKE_CURRENT_SOURCE_DIR}/scenes/editor/session.cmake)
set_tests_properties(editor_session PROPERTIES TIMEOUT 300)
