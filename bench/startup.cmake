# The bare SDL program the start-up rows compare the game's start with (bench/bare/).
add_executable(olv2_bare_window ${CMAKE_CURRENT_SOURCE_DIR}/bare/bare_window.cpp)
target_link_libraries(olv2_bare_window PRIVATE PkgConfig::SDL2)
olv2_warnings(olv2_bare_window)
