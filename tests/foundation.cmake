# The shell, the display model, surfaces and data files; and the program's own command line.
file(GLOB _foundation_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/foundation/*.cpp)
olv2_test(test_foundation ${_foundation_sources})

add_test(NAME olv2_headless_100_frames COMMAND olv2 --headless --frames 100)
add_test(NAME olv2_unknown_option COMMAND olv2 --no-such-option)
set_tests_properties(olv2_unknown_option PROPERTIES WILL_FAIL TRUE)

add_test(NAME olv2_deep_folder
         COMMAND ${CMAKE_COMMAND} -DGAME=${OLV2_GAME_DIR} -DWORK=${CMAKE_CURRENT_BINARY_DIR}/deep-work
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/deep/deep_folder.cmake)

add_test(NAME olv2_command_line
         COMMAND ${CMAKE_COMMAND} -DGAME=${OLV2_GAME_DIR} -DWORK=${CMAKE_CURRENT_BINARY_DIR}/command-line-work
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/deep/command_line.cmake)
