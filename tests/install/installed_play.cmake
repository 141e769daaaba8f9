# The installed game, in its read-only prefix, plays Easy 1 to its goal headless (test play of
# the installed stage file with the stage's solution) for each way of naming the per-user
# folder; the player's files appear there (the first start's settings, all three on, in a
# folder of mode 0700) and nothing is written into the prefix. When the folder cannot be
# made, the game still plays, keeps nothing and says so once.
#   cmake -DPREFIX=<installed prefix> -DWORK=<scratch> -DSCRIPT=<Stage01.solution>
#         -DRUN_SOLUTION=<run_solution.cmake> -DMANIFEST=<manifest.txt> -P installed_play.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/manifest.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/home ${WORK}/xdg)
file(WRITE ${WORK}/not-a-folder "")
set(_stage ${PREFIX}/share/tarvelo2/Maps/Easy/Stage01.tmq)
# name | XDG_DATA_HOME | folder the files go to ("" nothing kept)
set(_cases
  "xdg|${WORK}/xdg|${WORK}/xdg/tarvelo2"
  "home|unset|${WORK}/home/.local/share/tarvelo2"
  "relative xdg ignored|relative/data|${WORK}/home/.local/share/tarvelo2"
  "cannot be made|${WORK}/not-a-folder/data|")
foreach(_case ${_cases})
  string(REPLACE "|" ";" _f "${_case}")
  list(GET _f 0 _name)
  list(GET _f 1 _xdg)
  list(GET _f 2 _folder)
  file(REMOVE_RECURSE ${WORK}/home/.local ${WORK}/xdg/tarvelo2)
  if(_xdg STREQUAL "unset")
    set(_env --unset=XDG_DATA_HOME)
  else()
    set(_env XDG_DATA_HOME=${_xdg})
  endif()
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env HOME=${WORK}/home ${_env}
      ${CMAKE_COMMAND} -DOLV2=${PREFIX}/bin/olv2 -DSTAGE=${_stage} -DSCRIPT=${SCRIPT} -P ${RUN_SOLUTION}
    WORKING_DIRECTORY ${WORK} RESULT_VARIABLE _rc OUTPUT_VARIABLE _out ERROR_VARIABLE _err)
  if(NOT _rc EQUAL 0)
    message(FATAL_ERROR "${_name}: the installed game did not reach the goal\n${_out}\n${_err}")
  endif()
  if(_folder)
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
    if(EXISTS ${WORK}/home/.local OR EXISTS ${WORK}/xdg/tarvelo2)
      message(FATAL_ERROR "${_name}: a per-user folder was made all the same")
    endif()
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
if(NOT _left STREQUAL "home;not-a-folder;xdg")
  message(FATAL_ERROR "files left in the working folder: ${_left}")
endif()
