# The platform layer. test_platform: the display model's keyed copies, the window side of a
# frame, the playing time and channel events of MIDI files, the extension settings file, and
# the headless backend's input script (headless/).
file(GLOB _platform_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/platform/*.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/platform/headless/*.cpp)
olv2_test(test_platform ${_platform_sources})

# A recorded session replays exactly (same trace, same last frame).
add_test(NAME olv2_record_replay
         COMMAND ${CMAKE_COMMAND} -DOLV2=$<TARGET_FILE:olv2> -DSCRIPT=${CMAKE_CURRENT_SOURCE_DIR}/platform/headless/session.txt
                 -DWORK=${CMAKE_CURRENT_BINARY_DIR}/replay-work -P ${CMAKE_CURRENT_SOURCE_DIR}/platform/headless/record_replay.cmake)
# A session that fast-forwards the running town replays exactly as well.
add_test(NAME olv2_record_replay_fast_forward
         COMMAND ${CMAKE_COMMAND} -DOLV2=$<TARGET_FILE:olv2>
                 -DSCRIPT=${CMAKE_CURRENT_SOURCE_DIR}/platform/headless/fast_forward_session.txt -DFRAMES=1800
                 -DWORK=${CMAKE_CURRENT_BINARY_DIR}/replay-fast-forward-work
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/platform/headless/record_replay.cmake)

# A recording of the first format still replays exactly.
add_test(NAME olv2_replay_first_format
         COMMAND ${CMAKE_COMMAND} -DGAME=${OLV2_GAME_DIR} -DWORK=${CMAKE_CURRENT_BINARY_DIR}/replay-v1-work
                 -DRECORDING=${CMAKE_CURRENT_SOURCE_DIR}/platform/headless/v1_bound_letters.rec
                 -DEXPECTED=${CMAKE_CURRENT_SOURCE_DIR}/platform/headless/v1_bound_letters.trace
                 -DSCORES=9ffb8307798deec43e778cd14ea5a80df4dc3054dc49df53ea10b76cb93db1dc
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/platform/headless/replay_v1.cmake)

# The SDL2 backend (sdl2/): the real music and sound devices on SDL's disk driver, and the
# effects mixer on its own.
add_executable(test_music_device ${CMAKE_CURRENT_SOURCE_DIR}/platform/sdl2/music_device_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/platform/sdl2/sdl_sound_test.cpp ${CMAKE_CURRENT_SOURCE_DIR}/platform/sdl2/effect_mix_test.cpp)
target_link_libraries(test_music_device PRIVATE olv2core platform_sdl2 platform_headless olv2_test_folder GTest::gtest_main)
# The music device plays Ogg files the fixture encodes with the build's own encoder.
target_compile_definitions(test_music_device PRIVATE OLV2_OGGENC="${OLV2_OGGENC}" OLV2_GAME_DIR="${OLV2_GAME_DIR}")
olv2_warnings(test_music_device)
gtest_discover_tests(test_music_device DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=disk;SDL_DISKAUDIODELAY=2")

# The SDL backend's gamepads on SDL's virtual joystick, its window placement and its volume
# bar, with the dummy video and audio drivers (no display or sound device needed).
add_executable(test_sdl_pad ${CMAKE_CURRENT_SOURCE_DIR}/platform/sdl2/pad_test.cpp)
target_link_libraries(test_sdl_pad PRIVATE platform_sdl2 platform_headless GTest::gtest_main)
olv2_warnings(test_sdl_pad)
gtest_discover_tests(test_sdl_pad WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR} DISCOVERY_TIMEOUT 60)

# The real SDL window under a private Xvfb display (skipped when Xvfb, xdotool or ImageMagick
# is missing): the path it shows frames by, the picture in a resized window, Alt+Enter.
add_test(NAME olv2_window_resize
         COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/platform/sdl2/resize_test.sh ${OLV2_GAME_DIR}
                 ${CMAKE_CURRENT_BINARY_DIR}/window-work)
set_tests_properties(olv2_window_resize PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120 RESOURCE_LOCK xvfb)
# The logo voice after the logo tune, on the same frame as headless, with the music in real
# time (same skips).
add_test(NAME olv2_window_logo_voice
         COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/platform/sdl2/logo_voice_test.sh ${OLV2_GAME_DIR}
                 ${CMAKE_CURRENT_BINARY_DIR}/logo-voice-work)
set_tests_properties(olv2_window_logo_voice PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 60 RESOURCE_LOCK xvfb RUN_SERIAL TRUE)

# The X clipboard read through SDL in a real window (skipped without Xvfb, xdotool or xclip):
# Ctrl+V on the title refuses a text that is no link and opens a stage link in test play.
add_test(NAME olv2_window_paste
         COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/platform/sdl2/paste_test.sh ${OLV2_GAME_DIR}
                 ${CMAKE_CURRENT_BINARY_DIR}/window-paste-work $<TARGET_FILE:tmqtool>)
set_tests_properties(olv2_window_paste PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 90 RESOURCE_LOCK xvfb)

# The window's kept placement under a window manager (openbox on a private Xvfb display;
# skipped without them): it opens where it was left at every start, maximised when left so.
add_test(NAME olv2_window_position
         COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/platform/sdl2/window_position_test.sh ${OLV2_GAME_DIR}
                 ${CMAKE_CURRENT_BINARY_DIR}/window-position-work)
set_tests_properties(olv2_window_position PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120 RESOURCE_LOCK xvfb)

