# libFuzzer targets for every reader of outside data other than the container library: one
# source each under fuzz/readers/ (what it reads and the promises it checks are written at
# its top). They link the game's layers and the headless backend, as the tests do; those
# that also run the stage tool's readers link its text library.
set(FUZZ_READERS
  stage:tmq_text
  stage_text:tmq_text
  stage_link
  wav
  midi_length
  glyphs:tmq_text
  person_animations
  item_animations
  tile_attributes:tmq_text
  blend
  highscores
  settings
  record
  script
  ext_config
  midi_events
  stage_play)
foreach(_entry ${FUZZ_READERS})
  string(REPLACE ":" ";" _parts ${_entry})
  list(POP_FRONT _parts _name)
  olv2_fuzz_target(fuzz_${_name} SOURCES ${CMAKE_CURRENT_LIST_DIR}/readers/${_name}.cpp
    LIBS ${_parts} olv2core platform_headless)
endforeach()

# rzptool's colour-file reader, compiled in from the tool's sources.
olv2_fuzz_target(fuzz_colour_file SOURCES ${CMAKE_CURRENT_LIST_DIR}/readers/colour_file.cpp
  ${CMAKE_SOURCE_DIR}/tools/rzptool/palette_source.cpp)
