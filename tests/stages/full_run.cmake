# A complete run of the Easy level from the title to the staff roll and back to the title, by
# script: the title's first entry, the setup's three answers, then each stage won with the
# part of its own solution that follows the start signal ("wait step 3"), the tally left with
# Enter held, the name entry, the ending town and the staff roll.
#   cmake -DOLV2=<game>/olv2 -DGAME=<game folder> -DSTAGES=<assets/stages/Easy> -DWORK=<dir>
#         -P full_run.cmake
foreach(_v OLV2 GAME STAGES WORK)
  if(NOT DEFINED ${_v})
    message(FATAL_ERROR "full_run: ${_v} not given")
  endif()
endforeach()

# The run keeps its high scores and settings in a folder of its own.
include(${CMAKE_CURRENT_LIST_DIR}/../support/private_game_folder.cmake)
private_game_folder(${GAME} ${WORK})

# The title's first entry, then the setup's three answers: the first child, the level the
# cursor starts on (Easy), the normal speed.
set(_script "# generated from the level's stage solutions\nwait scene 1\n+150 press Enter\nwait scene 2\n")
string(APPEND _script "+60 press Enter\n+120 press Enter\n+180 press Enter\n")

set(_frames 0)
foreach(_n RANGE 1 15)
  if(_n LESS 10)
    set(_name Stage0${_n})
  else()
    set(_name Stage${_n})
  endif()
  set(_solution ${STAGES}/${_name}.solution)
  if(NOT EXISTS ${_solution})
    message(FATAL_ERROR "no solution ${_solution}")
  endif()
  file(STRINGS ${_solution} _lines)
  set(_started FALSE)
  string(APPEND _script "# ---- ${_name}\nwait stage ${_n}\n+0 up Enter\n+20 press Enter\nwait step 3\n")
  foreach(_line IN LISTS _lines)
    if(_started)
      string(APPEND _script "${_line}\n")
    elseif(_line MATCHES "^wait step 3")
      set(_started TRUE)
    endif()
  endforeach()
  # A solution without "wait step 3" has nothing to do once the stage runs.
  file(STRINGS ${_solution} _budget REGEX "^#[ \t]*frames[ \t]+[0-9]+")
  set(_b 6000)
  if(_budget)
    list(GET _budget 0 _l)
    string(REGEX REPLACE "^#[ \t]*frames[ \t]+([0-9]+).*" "\\1" _b "${_l}")
  endif()
  math(EXPR _frames "${_frames} + ${_b} + 1500")
  # The goal screen asks for Enter; the tally waits for Enter held, which stays down until the
  # next stage (or the name entry) has begun.
  string(APPEND _script "wait goal\n+100 press Enter\nwait scene 5\n+150 down Enter\n")
endforeach()
# The name entry takes four letters; the ending and the staff roll need no keys.
string(APPEND _script "wait scene 7\n+0 up Enter\n+120 press T\n+130 press A\n+140 press R\n+150 press O\n")
math(EXPR _frames "${_frames} + 12000")
file(WRITE ${WORK}/run.txt "${_script}")

execute_process(COMMAND ${WORK}/olv2 --headless --frames ${_frames} --trace --script ${WORK}/run.txt
                OUTPUT_VARIABLE _out ERROR_VARIABLE _err RESULT_VARIABLE _rc TIMEOUT 600)
file(WRITE ${WORK}/trace.txt "${_out}")
if(NOT _rc EQUAL 0)
  message(FATAL_ERROR "olv2 ended with ${_rc}\n${_err}")
endif()
# The stages' goals come before the name entry (the ending town ends on a goal of its own).
string(FIND "${_out}" " scene 7\n" _entry)
if(_entry LESS 0)
  set(_entry -1)
endif()
string(SUBSTRING "${_out}" 0 ${_entry} _stages)
string(REGEX MATCHALL "frame [0-9]+ goal" _goals "${_stages}")
list(LENGTH _goals _n_goals)
string(REGEX MATCHALL "frame [0-9]+ miss [a-z]+" _misses "${_out}")
if(_misses)
  message(FATAL_ERROR "misses in the run: ${_misses} (trace in ${WORK}/trace.txt)\n${_err}")
endif()
if(NOT _n_goals EQUAL 15)
  message(FATAL_ERROR "${_n_goals} goals instead of 15 (trace in ${WORK}/trace.txt)\n${_err}")
endif()
# Name entry, the ending, then back at the title with the opening tune.
foreach(_want "scene 7" "rank " "scene 9" "scene 1")
  string(FIND "${_out}" "${_want}" _pos)
  if(_pos LESS 0)
    message(FATAL_ERROR "the run never reached '${_want}' (trace in ${WORK}/trace.txt)\n${_err}")
  endif()
endforeach()
string(FIND "${_out}" "scene 9" _ending)
string(SUBSTRING "${_out}" ${_ending} -1 _after)
string(FIND "${_after}" " scene 1\n" _title)
string(FIND "${_after}" " music 2\n" _tune)
if(_title LESS 0 OR _tune LESS 0)
  message(FATAL_ERROR "after the ending the title did not come with the opening tune (trace in ${WORK}/trace.txt)")
endif()
# Every stage won is kept for practice: Easy's mask holds stages 1 to 15, the others none.
if(NOT EXISTS ${WORK}/Cleared.dat)
  message(FATAL_ERROR "the run kept no Cleared.dat")
endif()
file(READ ${WORK}/Cleared.dat _cleared HEX)
if(NOT _cleared STREQUAL "54564331feff00000000")
  message(FATAL_ERROR "Cleared.dat holds ${_cleared}, not stages 1 to 15 of Easy")
endif()
message(STATUS "15 goals, ending and staff roll, back at the title; the 15 stages kept for practice")
