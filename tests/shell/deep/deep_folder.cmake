# The program finds its data from a folder whose path is far longer than 256 characters,
# started from another folder. Run with -DGAME=<game folder> -DWORK=<scratch folder>.
set(_deep ${WORK})
foreach(_i RANGE 1 12)
  set(_deep "${_deep}/a-rather-long-folder-name-${_i}")
endforeach()
include(${CMAKE_CURRENT_LIST_DIR}/../../support/private_game_folder.cmake)
file(REMOVE_RECURSE ${WORK})
private_game_folder(${GAME} ${_deep})
execute_process(COMMAND ${_deep}/olv2 --headless --frames 400 --trace WORKING_DIRECTORY ${WORK}
                OUTPUT_VARIABLE _out RESULT_VARIABLE _rc)
file(REMOVE_RECURSE ${WORK})
if(NOT _rc EQUAL 0)
  message(FATAL_ERROR "olv2 ended with ${_rc}")
endif()
# With its data found, the opening plays the logo tune and then the film's.
if(NOT _out MATCHES "music 2")
  message(FATAL_ERROR "the opening did not get to its film: the data was not found\n${_out}")
endif()
