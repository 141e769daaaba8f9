# A complete run of the Easy level, title to staff roll, once all fifteen solutions and the
# ending town exist.
set(_easy_src ${CMAKE_SOURCE_DIR}/assets/stages)
file(GLOB _easy_solutions CONFIGURE_DEPENDS ${_easy_src}/Easy/Stage[0-9][0-9].solution)
list(LENGTH _easy_solutions _easy_count)
if(_easy_count EQUAL 15 AND EXISTS ${_easy_src}/Ending.txt)
  add_test(NAME stages_easy_complete_run
    COMMAND ${CMAKE_COMMAND} -DOLV2=$<TARGET_FILE:olv2> -DGAME=${OLV2_GAME_DIR} -DSTAGES=${_easy_src}/Easy
      -DWORK=${CMAKE_CURRENT_BINARY_DIR}/easy-run -P ${CMAKE_CURRENT_SOURCE_DIR}/stages/full_run.cmake)
  set_tests_properties(stages_easy_complete_run PROPERTIES LABELS stages TIMEOUT 900)
endif()
