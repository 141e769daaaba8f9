# The text subsystem: glyph tables and lookup, captions and their motion, glyph strings and
# numbers, the caption set, every drawn text against the built glyph tables, and captions
# shown through the headless display.
file(GLOB _text_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/text/*.cpp)
olv2_test(test_text ${_text_sources})
add_dependencies(test_text assets)
# The language tests read the stage sources' titles.
target_compile_definitions(test_text PRIVATE OLV2_ASSETS_DIR="${CMAKE_SOURCE_DIR}/assets")
# Every TX text of game/, scenes/ and shell/ is drawn through DrawText (in the language).
add_test(NAME texts_drawn_in_language
         COMMAND ${CMAKE_COMMAND} -DROOT=${CMAKE_SOURCE_DIR} -P ${CMAKE_CURRENT_SOURCE_DIR}/text/drawn_in_language.cmake)
