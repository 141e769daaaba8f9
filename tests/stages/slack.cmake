# A stage's slack: how late the father may start and still win. The solution is replayed with
# its whole route started D frames late (every key line after the start signal, `wait step 3`,
# and after each later wait, D frames later: the father does everything D frames behind); the
# slack is the largest D for which every delay from 0 to D wins (goal, no miss before it).
#
# Check (a test): every delay from 0 to MIN wins, else the run fails naming the first delay that
# loses and how:
#   cmake -DOLV2=... -DSTAGE=...StageNN.tmq -DSCRIPT=...StageNN.solution [-DCHILD=1] -DMIN=25
#         -P slack.cmake
# Measure: MEASURE=N scans the delays from 0 up to N and prints "slack D (late D+1: CAUSE)":
#   cmake -DOLV2=... -DSTAGE=... -DSCRIPT=... [-DCHILD=1] -DMEASURE=120 -P slack.cmake
# With CHILD=1 the run plays the girl (a Right press on the child question, 40 frames after
# "wait scene 2"). Runs in a scratch folder given as WORK (default: the current folder).
foreach(_v OLV2 STAGE SCRIPT)
  if(NOT DEFINED ${_v})
    message(FATAL_ERROR "slack: ${_v} not given")
  endif()
endforeach()
if(NOT DEFINED WORK)
  set(WORK ${CMAKE_CURRENT_BINARY_DIR})
endif()
get_filename_component(_name ${SCRIPT} NAME_WE)
get_filename_component(_level_dir ${STAGE} DIRECTORY)
get_filename_component(_level ${_level_dir} NAME)
set(_tag "${_level}-${_name}")
if(CHILD EQUAL 1)
  set(_tag "${_tag}-girl")
endif()

set(_frames 6000)
file(STRINGS ${SCRIPT} _budget REGEX "^#[ \t]*frames[ \t]+[0-9]+")
if(_budget)
  list(GET _budget 0 _line)
  string(REGEX REPLACE "^#[ \t]*frames[ \t]+([0-9]+).*" "\\1" _frames "${_line}")
endif()

# The script's lines, comments dropped (a `;` in a comment would split the list).
file(READ ${SCRIPT} _text)
string(REGEX REPLACE "#[^\n]*" "" _text "${_text}")
string(REPLACE ";" "" _text "${_text}")
string(REPLACE "\n" ";" _lines "${_text}")

# Writes the script delayed by DELAY frames into ${WORK}/slack-${_tag}.txt.
function(_write_delayed delay out)
  set(_body "")
  set(_started FALSE)
  set(_girl_done FALSE)
  foreach(_l IN LISTS _lines)
    string(STRIP "${_l}" _l)
    if(_l STREQUAL "")
      continue()
    endif()
    if(_started AND _l MATCHES "^\\+([0-9]+)[ \t]+(.*)$")
      math(EXPR _n "${CMAKE_MATCH_1} + ${delay}")
      set(_l "+${_n} ${CMAKE_MATCH_2}")
    endif()
    string(APPEND _body "${_l}\n")
    if(_l STREQUAL "wait step 3")
      set(_started TRUE)
    endif()
    if(CHILD EQUAL 1 AND NOT _girl_done AND _l STREQUAL "wait scene 2")
      string(APPEND _body "+40 press Right\n")
      set(_girl_done TRUE)
    endif()
  endforeach()
  if(NOT _started)
    message(FATAL_ERROR "${SCRIPT}: no 'wait step 3' line to start the route after")
  endif()
  if(CHILD EQUAL 1 AND NOT _girl_done)
    message(FATAL_ERROR "${SCRIPT}: no 'wait scene 2' line to choose the child after")
  endif()
  file(WRITE ${out} "${_body}")
endfunction()

# Plays the stage with the route DELAY frames late; sets OUTCOME to "win" or how it lost.
function(_play delay outcome)
  set(_script ${WORK}/slack-${_tag}.txt)
  _write_delayed(${delay} ${_script})
  math(EXPR _f "${_frames} + ${delay}")
  execute_process(
    COMMAND ${OLV2} --headless --frames ${_f} --trace --script ${_script} ${STAGE}
    OUTPUT_VARIABLE _out ERROR_VARIABLE _err RESULT_VARIABLE _rc TIMEOUT 120)
  if(_rc EQUAL 3)
    # The script stuck on a wait: the father was still busy with his earlier moves when the
    # child passed the cell he was to act on next.
    string(STRIP "${_err}" _err)
    set(${outcome} "${_err}" PARENT_SCOPE)
    return()
  elseif(NOT _rc EQUAL 0)
    message(FATAL_ERROR "olv2 ended with ${_rc} (delay ${delay})\n${_err}")
  endif()
  string(REGEX MATCH "frame [0-9]+ (goal|miss [a-z]+)" _first "${_out}")
  if(_first MATCHES "goal$")
    # A goal and a miss in the same frame end as a miss.
    string(REGEX REPLACE "frame ([0-9]+) goal" "\\1" _g "${_first}")
    string(REGEX MATCH "frame ${_g} miss [a-z]+" _same "${_out}")
    if(_same)
      string(REGEX REPLACE "frame [0-9]+ " "" _same "${_same}")
      set(${outcome} "${_same}" PARENT_SCOPE)
    else()
      set(${outcome} win PARENT_SCOPE)
    endif()
  elseif(_first)
    string(REGEX REPLACE "frame [0-9]+ " "" _first "${_first}")
    set(${outcome} "${_first}" PARENT_SCOPE)
  else()
    set(${outcome} "no goal in ${_f} frames" PARENT_SCOPE)
  endif()
endfunction()

if(DEFINED MEASURE)
  set(_slack -1)
  set(_how "")
  foreach(_d RANGE 0 ${MEASURE})
    _play(${_d} _o)
    if(NOT _o STREQUAL "win")
      set(_how " (late ${_d}: ${_o})")
      break()
    endif()
    set(_slack ${_d})
  endforeach()
  if(_how STREQUAL "")
    set(_how " (or more)")
  endif()
  message("${_tag} slack ${_slack}${_how}")
elseif(DEFINED MIN)
  foreach(_d RANGE 0 ${MIN})
    _play(${_d} _o)
    if(NOT _o STREQUAL "win")
      message(FATAL_ERROR "${_tag}: the route started ${_d} frames late loses (${_o}); "
                          "the level asks for ${MIN}")
    endif()
  endforeach()
  message(STATUS "${_tag}: wins with the route up to ${MIN} frames late")
else()
  message(FATAL_ERROR "slack: give MIN (check) or MEASURE (scan)")
endif()
