# Sound effects and WAV reading (headless), the sound settings file, the music's timing (the
# track clock both real backends count a track's end on), and the real music and sound
# devices on SDL's disk driver.
olv2_test(test_audio ${CMAKE_CURRENT_SOURCE_DIR}/audio/wav_sound_test.cpp ${CMAKE_CURRENT_SOURCE_DIR}/audio/settings_test.cpp
          ${CMAKE_CURRENT_SOURCE_DIR}/audio/music_end_test.cpp ${CMAKE_CURRENT_SOURCE_DIR}/audio/midi_events_test.cpp
          ${CMAKE_CURRENT_SOURCE_DIR}/audio/track_clock_test.cpp)

# The music device plays Ogg files the fixture encodes with the build's own encoder.
add_executable(test_music_device ${CMAKE_CURRENT_SOURCE_DIR}/audio/music_device_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/audio/sdl_sound_test.cpp)
target_link_libraries(test_music_device PRIVATE olv2core platform_sdl2 platform_headless GTest::gtest_main)
target_compile_definitions(test_music_device PRIVATE OLV2_OGGENC="${OLV2_OGGENC}" OLV2_GAME_DIR="${OLV2_GAME_DIR}")
olv2_warnings(test_music_device)
gtest_discover_tests(test_music_device DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=disk;SDL_DISKAUDIODELAY=2")
