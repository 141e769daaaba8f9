# The game layer, in one suite: persons and their animation, the father's control, the child,
# trucks and abductors, the field and its view, the goal and miss reports (small towns made by
# the tests, town.h); the stage file and its loader's checks, the loaded Stage, the tile
# attribute and item sprite tables, cell objects and triggers (stage_fixture.h); the status
# panel, the cheat words, the field's shortcuts and the extended controls on the headless game
# with the data set, in test play (play_fixture.h); and a small town of the real data set
# played frame by frame (gameplay_frames_test.cpp, PNG frames with OLV2_GAMEPLAY_FRAMES=DIR).
file(GLOB _game_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/game/*.cpp)
olv2_test(test_game ${_game_sources})
target_link_libraries(test_game PRIVATE tmq_text)
target_compile_definitions(test_game PRIVATE OLV2_SOURCE_DIR="${PROJECT_SOURCE_DIR}" OLV2_CMAKE="${CMAKE_COMMAND}")
add_dependencies(test_game olv2)
add_dependencies(test_game assets)
