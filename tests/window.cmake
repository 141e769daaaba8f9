# The real SDL window under a private Xvfb display (skipped when Xvfb, xdotool or ImageMagick
# is missing): the path it shows frames by, the picture in a resized window, Alt+Enter; the
# logo voice after the logo tune on the same frame as headless, with the music in real time.
add_test(NAME olv2_window_resize
         COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/window/resize_test.sh ${OLV2_GAME_DIR}
                 ${CMAKE_CURRENT_BINARY_DIR}/window-work)
set_tests_properties(olv2_window_resize PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120 RESOURCE_LOCK xvfb)
add_test(NAME olv2_window_logo_voice
         COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/window/logo_voice_test.sh ${OLV2_GAME_DIR}
                 ${CMAKE_CURRENT_BINARY_DIR}/logo-voice-work)
set_tests_properties(olv2_window_logo_voice PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 60 RESOURCE_LOCK xvfb)
