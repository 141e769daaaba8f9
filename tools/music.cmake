# The rendered music: every MIDI track the music group writes (Midi/<name>.mid) becomes
# Music/<name>.ogg in the game folder, rendered by FluidSynth with the General MIDI soundfont
# (44.1 kHz, gain 0.5, reverb, no chorus) and encoded as Ogg Vorbis with its loop point (the
# MIDI length) in the LOOPSTART/LOOPLENGTH comments. The desktop and Windows builds play these
# files, the browser build serves them; FluidSynth and the soundfont are needed here only.
find_program(OLV2_FLUIDSYNTH fluidsynth REQUIRED)
find_program(OLV2_OGGENC oggenc REQUIRED)
set(OLV2_SOUNDFONT /usr/share/sounds/sf2/TimGM6mb.sf2 CACHE FILEPATH
  "the General MIDI soundfont the music is rendered with (package timgm6mb-soundfont)")
if(NOT EXISTS ${OLV2_SOUNDFONT})
  message(FATAL_ERROR "no soundfont ${OLV2_SOUNDFONT} to render the music with (package timgm6mb-soundfont)")
endif()

add_executable(midilen ${CMAKE_CURRENT_SOURCE_DIR}/midilen/main.cpp)
target_link_libraries(midilen PRIVATE olv2_platform)
olv2_warnings(midilen)

file(GLOB _scores CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/music/*.score)
set(_rendered)
foreach(_score ${_scores})
  get_filename_component(_name ${_score} NAME_WE)
  set(_ogg ${OLV2_GAME_DIR}/Music/${_name}.ogg)
  add_custom_command(OUTPUT ${_ogg}
    COMMAND sh ${CMAKE_SOURCE_DIR}/scripts/render-track.sh $<TARGET_FILE:midilen> ${OLV2_FLUIDSYNTH} ${OLV2_OGGENC}
      ${OLV2_SOUNDFONT} ${OLV2_GAME_DIR}/Midi/${_name}.mid ${OLV2_GAME_DIR}/Music ${CMAKE_BINARY_DIR}/music-render
    DEPENDS ${CMAKE_BINARY_DIR}/stamps/music.stamp midilen ${CMAKE_SOURCE_DIR}/scripts/render-track.sh
    COMMENT "music ${_name}.ogg"
    VERBATIM)
  list(APPEND _rendered ${_ogg})
endforeach()
add_custom_target(music_rendered ALL DEPENDS ${_rendered})
