# The program finds its data from a folder whose path is far longer than 256 characters,
# started from another folder. Run with -DGAME=<game folder> -DWORK=<scratch folder>.
set(_deep ${WORK})
foreach(_i RANGE 1 12)
  set(_deep "${_deep}/a-rather-long-folder-name-${_i}")
endforeach()
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${_deep})
foreach(_f olv2 librzp2.so Olv2Cfg.ini)
  file(COPY ${GAME}/${_f} DESTINATION ${_deep})
endforeach()
foreach(_d Bmp Dat Maps Midi Wav)
  file(CREATE_LINK ${GAME}/${_d} ${_deep}/${_d} SYMBOLIC)
endforeach()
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
