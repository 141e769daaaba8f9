# The player's files on disk: the atomic writer's temporaries and their clean-up, saves
# through links, filesystems without locks or permission bits, read-change-write under the
# folder's lock by several processes at once.
file(GLOB _saves_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/saves/*.cpp)
olv2_test(test_saves ${_saves_sources})
