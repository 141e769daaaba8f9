# Sound effects and WAV reading (headless), the sound settings file, and what the natural end
# of each track does. (The music and sound devices of the SDL2 backend: tests/platform/sdl2.)
file(GLOB _audio_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/audio/*.cpp)
olv2_test(test_audio ${_audio_sources})
