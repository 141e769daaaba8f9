# The installed game, in its read-only prefix, plays Easy 1 to its goal headless (test play of
# the installed stage file with the stage's solution). Without --save-dir the run keeps its
# files in a temporary folder of its own, removed at its end: the player's folder and its
# Score.dat stay as they were (a headless run once wrote the player's real scores). With
# --save-dir the files appear there (the first start's settings, all three on, in a folder
# of mode 0700); when that folder cannot be made, the game still plays, keeps nothing and
# says so once. Nothing is written into the prefix.
#   cmake -DPREFIX=<installed prefix> -DWORK=<scratch> -DSCRIPT=<Stage01.solution>
#         -DRUN_SOLUTION=<run_solution.cmake> -DMANIFEST=<manifest.txt> -P installed_play.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/manifest.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/home ${WORK}/xdg/tarvelo2 ${WORK}/tmp)
file(WRITE ${WORK}/not-a-folder "")
set(_players_scores "the player's own scores\n")
file(WRITE ${WORK}/xdg/tarvelo2/Score.dat "${_players_scores}")
set(_stage ${PREFIX}/share/tarvelo2/Maps/Easy/Stage01.tmq)
# name | --save-dir | folder the files go to ("" nothing kept, "temporary" a folder of its own)
set(_cases
  "no save folder named|none|temporary"
  "save folder named|${WORK}/saves/here|${WORK}/saves/here"
  "save folder cannot be made|${WORK}/not-a-folder/data|")
foreach(_case ${_cases})
  string(REPLACE "|" ";" _f "${_case}")
  list(GET _f 0 _name)
  list(GET _f 1 _dir)
  list(GET _f 2 _folder)
  set(_save)
  if(NOT _dir STREQUAL "none")
    set(_save -DSAVE_DIR=${_dir})
  endif()
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env HOME=${WORK}/home XDG_DATA_HOME=${WORK}/xdg TMPDIR=${WORK}/tmp
      ${CMAKE_COMMAND} -DOLV2=${PREFIX}/bin/olv2 -DSTAGE=${_stage} -DSCRIPT=${SCRIPT} ${_save} -P ${RUN_SOLUTION}
    WORKING_DIRECTORY ${WORK} RESULT_VARIABLE _rc OUTPUT_VARIABLE _out ERROR_VARIABLE _err)
  if(NOT _rc EQUAL 0)
    message(FATAL_ERROR "${_name}: the installed game did not reach the goal\n${_out}\n${_err}")
  endif()
  # The player's folder is never touched by a headless run.
  file(GLOB _players RELATIVE ${WORK}/xdg/tarvelo2 ${WORK}/xdg/tarvelo2/*)
  file(READ ${WORK}/xdg/tarvelo2/Score.dat _scores)
  if(NOT _players STREQUAL "Score.dat" OR NOT _scores STREQUAL _players_scores OR EXISTS ${WORK}/home/.local)
    message(FATAL_ERROR "${_name}: the headless run wrote into the player's folder: ${_players}")
  endif()
  file(GLOB _temporary ${WORK}/tmp/*)
  if(_temporary)
    message(FATAL_ERROR "${_name}: left in the temporary folder: ${_temporary}")
  endif()
  if(_folder STREQUAL "temporary")
    if("${_err}" MATCHES "nothing will be saved")
      message(FATAL_ERROR "${_name}: the temporary folder could not be used\n${_err}")
    endif()
  elseif(_folder)
    set(_ini ${_folder}/Olv2Cfg.ini)
    if(NOT EXISTS ${_ini})
      message(FATAL_ERROR "${_name}: no settings in ${_folder}")
    endif()
    file(READ ${_ini} _text HEX)
    if(NOT _text STREQUAL "42474d20202020203d20310d0a53452020202020203d20310d0a476f616c536e64203d20310d0a")
      message(FATAL_ERROR "${_name}: the first start's settings are not all on: ${_text}")
    endif()
    execute_process(COMMAND stat -c %a ${_folder} OUTPUT_VARIABLE _mode OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT _mode STREQUAL "700")
      message(FATAL_ERROR "${_name}: ${_folder} has mode ${_mode}, not 700")
    endif()
  else()
    string(REGEX MATCHALL "nothing will be saved" _said "${_err}")
    list(LENGTH _said _times)
    if(NOT _times EQUAL 1)
      message(FATAL_ERROR "${_name}: 'nothing will be saved' said ${_times} times\n${_err}")
    endif()
  endif()
  message(STATUS "${_name}: goal reached, files in '${_folder}'")
endforeach()
# Nothing in the prefix changed, and nothing was left in the working folder but our own.
prefix_manifest(${PREFIX} _after)
file(READ ${MANIFEST} _before)
if(NOT _after STREQUAL _before)
  file(WRITE ${WORK}/manifest-after.txt "${_after}")
  execute_process(COMMAND diff ${MANIFEST} ${WORK}/manifest-after.txt OUTPUT_VARIABLE _diff)
  message(FATAL_ERROR "the game wrote into its installation:\n${_diff}")
endif()
file(GLOB _left RELATIVE ${WORK} ${WORK}/*)
list(SORT _left)
if(NOT _left STREQUAL "home;not-a-folder;saves;tmp;xdg")
  message(FATAL_ERROR "files left in the working folder: ${_left}")
endif()
