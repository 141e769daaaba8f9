# The program's exit statuses (tests/exit_status/exit_status.cmake: a table of cases).
add_test(NAME olv2_exit_statuses
  COMMAND ${CMAKE_COMMAND} -DOLV2=$<TARGET_FILE:olv2> -DWORK=${CMAKE_CURRENT_BINARY_DIR}/exit-status
    -P ${CMAKE_CURRENT_SOURCE_DIR}/exit_status/exit_status.cmake)
