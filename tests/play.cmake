# The play scene, its status panel and the cheat words, on the headless game with the data
# set; the stages are written by the tests themselves and played in test play.
file(GLOB _play_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/play/*.cpp)
olv2_test(test_play ${_play_sources})
if(TARGET assets)
  add_dependencies(test_play assets)
endif()
