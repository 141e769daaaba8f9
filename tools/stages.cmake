# The stages: text stages under assets/stages/ compiled by tmqtool into the game folder.
#   assets/stages/<Level>/StageNN.txt  ->  <game>/Maps/<Level>/StageNN.tmq   (Level: Easy Normal Hard)
#   assets/stages/Ending.txt           ->  <game>/Dat/Ending.dat
# Shared legends (assets/stages/*.legend) feed every stage. A level without texts is skipped.
# Each stage is also checked (tmqtool check: form, persons, title glyphs, goal sound, a way
# from the child to a goal) against the game folder's tile attributes and glyph table; a
# fault stops the build, warnings are printed.
set(STAGES_SOURCE_DIR ${CMAKE_SOURCE_DIR}/assets/stages)
set(STAGES_LEVELS Easy Normal Hard)
file(GLOB STAGES_LEGENDS CONFIGURE_DEPENDS ${STAGES_SOURCE_DIR}/*.legend)

# The check reads Dat/MapDat.dat (town), Dat/KanaTbl.dat (glyphs) and the goal sounds (sounds).
set(_stages_tables)
foreach(_g town glyphs sounds)
  list(APPEND _stages_tables ${CMAKE_BINARY_DIR}/stamps/${_g}.stamp)
endforeach()

set(_stages_outputs)
# olv2_stage(TEXT OUT CHECKSTAMP)
function(olv2_stage text out stamp)
  get_filename_component(_dir ${out} DIRECTORY)
  file(RELATIVE_PATH _rel ${CMAKE_SOURCE_DIR} ${text})
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${_dir}
    COMMAND tmqtool build ${text} ${out}
    DEPENDS ${text} ${STAGES_LEGENDS} tmqtool
    COMMENT "stage ${_rel}"
    VERBATIM)
  add_custom_command(OUTPUT ${stamp}
    COMMAND tmqtool check --game ${OLV2_GAME_DIR} ${text}
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${text} ${STAGES_LEGENDS} tmqtool ${out} ${_stages_tables}
    COMMENT "check ${_rel}"
    VERBATIM)
endfunction()

foreach(_level ${STAGES_LEVELS})
  file(GLOB _texts CONFIGURE_DEPENDS ${STAGES_SOURCE_DIR}/${_level}/Stage[0-9][0-9].txt)
  foreach(_text ${_texts})
    get_filename_component(_name ${_text} NAME_WE)
    set(_out ${OLV2_GAME_DIR}/Maps/${_level}/${_name}.tmq)
    set(_stamp ${CMAKE_BINARY_DIR}/stamps/stages/${_level}/${_name}.check)
    olv2_stage(${_text} ${_out} ${_stamp})
    list(APPEND _stages_outputs ${_out} ${_stamp})
  endforeach()
endforeach()

file(GLOB _ending CONFIGURE_DEPENDS ${STAGES_SOURCE_DIR}/Ending.txt)
if(_ending)
  olv2_stage(${STAGES_SOURCE_DIR}/Ending.txt ${OLV2_GAME_DIR}/Dat/Ending.dat
    ${CMAKE_BINARY_DIR}/stamps/stages/Ending.check)
  list(APPEND _stages_outputs ${OLV2_GAME_DIR}/Dat/Ending.dat
    ${CMAKE_BINARY_DIR}/stamps/stages/Ending.check)
endif()

add_custom_target(stages ALL DEPENDS ${_stages_outputs})
add_dependencies(stages assets)
