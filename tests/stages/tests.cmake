# The stages: every stage text passes `tmqtool check` (form, glyphs, goal sound, a way from the
# child to a goal), and every stage with a solution script (assets/stages/<Level>/StageNN.solution)
# is won by it: played headless from the setup scene at normal speed, the trace shows the goal
# and no miss before it. A change to the game or a stage that breaks a stage fails here.
set(_stage_src ${CMAKE_SOURCE_DIR}/assets/stages)
set(_stage_texts)
# The slack each level asks of its stages: the solution must still win with the father's whole
# route started up to this many frames late (tests/stages/slack.cmake), with either child.
set(STAGES_SLACK_Easy 25)
set(STAGES_SLACK_Normal 15)
set(STAGES_SLACK_Hard 10)
foreach(_level Easy Normal Hard)
  file(GLOB _t CONFIGURE_DEPENDS ${_stage_src}/${_level}/Stage[0-9][0-9].txt)
  list(APPEND _stage_texts ${_t})
  file(GLOB _solutions CONFIGURE_DEPENDS ${_stage_src}/${_level}/Stage[0-9][0-9].solution)
  foreach(_s ${_solutions})
    get_filename_component(_name ${_s} NAME_WE)
    set(_tmq ${OLV2_GAME_DIR}/Maps/${_level}/${_name}.tmq)
    add_test(NAME stage_${_level}_${_name}
      COMMAND ${CMAKE_COMMAND} -DOLV2=$<TARGET_FILE:olv2> -DSTAGE=${_tmq} -DSCRIPT=${_s}
        -P ${CMAKE_CURRENT_SOURCE_DIR}/stages/run_solution.cmake
      WORKING_DIRECTORY ${OLV2_GAME_DIR})
    set_tests_properties(stage_${_level}_${_name} PROPERTIES LABELS stages TIMEOUT 180)
    # The second child (the girl sees four cells ahead and two to each side) plays the stage's
    # own route for her where the boy's does not serve her.
    set(_girl ${_stage_src}/${_level}/${_name}.girl.solution)
    if(NOT EXISTS ${_girl})
      set(_girl ${_s})
    endif()
    add_test(NAME stage_${_level}_${_name}_girl
      COMMAND ${CMAKE_COMMAND} -DOLV2=$<TARGET_FILE:olv2> -DSTAGE=${_tmq} -DSCRIPT=${_girl}
        -DCHILD=1 -P ${CMAKE_CURRENT_SOURCE_DIR}/stages/run_solution.cmake
      WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    set_tests_properties(stage_${_level}_${_name}_girl PROPERTIES LABELS stages TIMEOUT 180)
    # Fair to a person: both routes still win when the father starts late.
    foreach(_child 0 1)
      set(_test stage_slack_${_level}_${_name})
      set(_script ${_s})
      if(_child EQUAL 1)
        set(_test ${_test}_girl)
        set(_script ${_girl})
      endif()
      set(_work ${CMAKE_CURRENT_BINARY_DIR}/slack/${_level}-${_name}-${_child})
      file(MAKE_DIRECTORY ${_work})
      add_test(NAME ${_test}
        COMMAND ${CMAKE_COMMAND} -DOLV2=$<TARGET_FILE:olv2> -DSTAGE=${_tmq} -DSCRIPT=${_script}
          -DCHILD=${_child} -DMIN=${STAGES_SLACK_${_level}} -DWORK=${_work}
          -P ${CMAKE_CURRENT_SOURCE_DIR}/stages/slack.cmake
        WORKING_DIRECTORY ${OLV2_GAME_DIR})
      set_tests_properties(${_test} PROPERTIES LABELS "stages;slack" TIMEOUT 300)
    endforeach()
  endforeach()
endforeach()
# Fast-forward: the same trace, on a stage timed by the winged shoe (Easy 6, where the frames
# shown are counted too) and one by the potion (Hard 8), both effects timed in milliseconds.
foreach(_s Easy/Stage06 Hard/Stage08)
  string(REPLACE "/" "_" _n ${_s})
  set(_count 0)
  if(_s STREQUAL "Easy/Stage06")
    set(_count 1)
  endif()
  if(EXISTS ${_stage_src}/${_s}.solution)
    add_test(NAME stage_fast_forward_${_n}
      COMMAND ${CMAKE_COMMAND} -DOLV2=$<TARGET_FILE:olv2> -DSTAGE=${OLV2_GAME_DIR}/Maps/${_s}.tmq
        -DSCRIPT=${_stage_src}/${_s}.solution -DWORK=${CMAKE_CURRENT_BINARY_DIR}/fast_forward/${_n}
        -DCOUNT_SHOWN=${_count} -P ${CMAKE_CURRENT_SOURCE_DIR}/stages/fast_forward.cmake
      WORKING_DIRECTORY ${OLV2_GAME_DIR})
    set_tests_properties(stage_fast_forward_${_n} PROPERTIES LABELS stages TIMEOUT 180)
  endif()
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
