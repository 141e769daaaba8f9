# Hostile numbers in data files, named pipes, killed saves, writers in shared folders, and a
# quit message during the opening (LeakSanitizer finds the film's frames under the sanitizer
# build when they are not released).
file(GLOB _hardening_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/hardening/*.cpp)
olv2_test(test_hardening ${_hardening_sources})
add_dependencies(test_hardening olv2 tmqtool rzptool)

add_test(NAME olv2_quit_message_in_the_opening
         COMMAND ${CMAKE_COMMAND} -DGAME=${OLV2_GAME_DIR} -DWORK=${CMAKE_CURRENT_BINARY_DIR}/quit-work
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/hardening/quit_message.cmake)
