# The stages: every stage text passes `tmqtool check` (form, glyphs, goal sound, a way from the
# child to a goal), and every stage with a solution script (assets/stages/<Level>/StageNN.solution)
# is won by it: played headless from the setup scene at normal speed, the trace shows the goal
# and no miss before it. A change to the game or a stage that breaks a stage fails here.
set(_stage_src ${CMAKE_SOURCE_DIR}/assets/stages)
set(_stage_texts)
set(STAGES_GIRL_LEVELS Easy)
foreach(_level Easy Normal Hard)
  file(GLOB _t CONFIGURE_DEPENDS ${_stage_src}/${_level}/Stage[0-9][0-9].txt)
  list(APPEND _stage_texts ${_t})
  file(GLOB _solutions CONFIGURE_DEPENDS ${_stage_src}/${_level}/Stage[0-9][0-9].solution)
  foreach(_s ${_solutions})
    get_filename_component(_name ${_s} NAME_WE)
    add_test(NAME stage_${_level}_${_name}
      COMMAND ${CMAKE_COMMAND} -DOLV2=$<TARGET_FILE:olv2>
        -DSTAGE=${OLV2_GAME_DIR}/Maps/${_level}/${_name}.tmq -DSCRIPT=${_s}
        -P ${CMAKE_CURRENT_SOURCE_DIR}/stages/run_solution.cmake
      WORKING_DIRECTORY ${OLV2_GAME_DIR})
    set_tests_properties(stage_${_level}_${_name} PROPERTIES LABELS stages TIMEOUT 180)
    # Levels whose solutions also win with the second child (the girl sees four cells ahead
    # and two to each side).
    if(_level IN_LIST STAGES_GIRL_LEVELS)
      add_test(NAME stage_${_level}_${_name}_girl
        COMMAND ${CMAKE_COMMAND} -DOLV2=$<TARGET_FILE:olv2>
          -DSTAGE=${OLV2_GAME_DIR}/Maps/${_level}/${_name}.tmq -DSCRIPT=${_s} -DCHILD=1
          -P ${CMAKE_CURRENT_SOURCE_DIR}/stages/run_solution.cmake
        WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
      set_tests_properties(stage_${_level}_${_name}_girl PROPERTIES LABELS stages TIMEOUT 180)
    endif()
  endforeach()
endforeach()
file(GLOB _ending CONFIGURE_DEPENDS ${_stage_src}/Ending.txt)
list(APPEND _stage_texts ${_ending})
# The ending town, reached with the ending cheat word from a stage: the walk home must reach
# its doorstep.
file(GLOB _ending_script CONFIGURE_DEPENDS ${_stage_src}/Ending.solution)
if(_ending AND _ending_script)
  add_test(NAME stage_Ending
    COMMAND ${CMAKE_COMMAND} -DOLV2=$<TARGET_FILE:olv2>
      -DSTAGE=${OLV2_GAME_DIR}/Maps/Easy/Stage01.tmq -DSCRIPT=${_ending_script}
      -DEXPECT_SCENE=9
      -P ${CMAKE_CURRENT_SOURCE_DIR}/stages/run_solution.cmake
    WORKING_DIRECTORY ${OLV2_GAME_DIR})
  set_tests_properties(stage_Ending PROPERTIES LABELS stages TIMEOUT 180)
endif()
if(_stage_texts)
  add_test(NAME stages_check
    COMMAND tmqtool check --game ${OLV2_GAME_DIR} ${_stage_texts}
    WORKING_DIRECTORY ${OLV2_GAME_DIR})
  set_tests_properties(stages_check PROPERTIES LABELS stages)
endif()

include(${CMAKE_CURRENT_LIST_DIR}/full_run_test.cmake)
