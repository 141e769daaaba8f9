# The language chosen in the options: it takes effect at once and is kept in Olv2Ext.ini for
# the next start; a headless start without a choice is Japanese whatever the system's locale;
# a session recorded in English replays in English.
#   cmake -DGAME=<game folder> -DWORK=<scratch> -DSOLUTION=<Easy Stage01.solution> -P kept.cmake
include(${CMAKE_CURRENT_LIST_DIR}/../../support/private_game_folder.cmake)

# One headless run in the private folder: frames, PNG of the last frame, an optional script.
function(run name frames script)
  set(_args --headless --frames ${frames} --shot-every ${frames} --shot ${WORK}/${name} ${ARGN})
  if(script)
    file(WRITE ${WORK}/${name}.txt "${script}")
    list(APPEND _args --script ${WORK}/${name}.txt)
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E env LANG=en_US.UTF-8 LC_ALL= LC_MESSAGES= ${WORK}/game/olv2 ${_args}
                  RESULT_VARIABLE _rc ERROR_VARIABLE _err TIMEOUT 120)
  if(NOT _rc EQUAL 0)
    message(FATAL_ERROR "run ${name} ended with ${_rc}\n${_err}")
  endif()
  math(EXPR _n "${frames}")
  string(LENGTH "${_n}" _len)
  set(_zeros "000000")
  math(EXPR _pad "6 - ${_len}")
  string(SUBSTRING "${_zeros}" 0 ${_pad} _z)
  set(${name}_png ${WORK}/${name}/frame${_z}${_n}.png PARENT_SCOPE)
endfunction()

function(same a b what)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${a} ${b} RESULT_VARIABLE _rc)
  if(NOT _rc EQUAL 0)
    message(FATAL_ERROR "${what}: ${a} and ${b} differ")
  endif()
endfunction()
function(differ a b what)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${a} ${b} RESULT_VARIABLE _rc)
  if(_rc EQUAL 0)
    message(FATAL_ERROR "${what}: ${a} and ${b} are the same")
  endif()
endfunction()

private_game_folder(${GAME} ${WORK}/game)
set(_ini ${WORK}/game/Olv2Ext.ini)

# A first headless start with an English locale: Japanese, and no language written.
run(first 900 "")
file(READ ${_ini} _text)
if(_text MATCHES "language")
  message(FATAL_ERROR "a headless first start wrote a language:\n${_text}")
endif()
run(title_ja 900 "" --lang ja)
same(${first_png} ${title_ja_png} "a headless first start is Japanese")

# Into the options, up to the language line (the cursor wraps, over the two pages' lines),
# Enter: English at once.
set(_to_language "wait scene 1\n+150 press Down\n+160 press Enter\nwait scene 3\n+200 press Up\n+204 press Up\n+208 press Up\n")
run(switched 1300 "${_to_language}+220 press Enter\n")
run(options_en 1300 "${_to_language}" --lang en)
same(${switched_png} ${options_en_png} "the options right after the switch")
file(READ ${_ini} _text)
if(NOT _text MATCHES "\\[game\\]\nlanguage = en\n")
  message(FATAL_ERROR "the switch was not kept in Olv2Ext.ini:\n${_text}")
endif()

# The next start, without --lang: English, as --lang en shows it.
run(next 900 "")
run(title_en 900 "" --lang en)
same(${next_png} ${title_en_png} "the start after the switch")
differ(${next_png} ${title_ja_png} "the start after the switch")
# --lang is for one run: it changes nothing kept.
file(READ ${_ini} _text)
if(NOT _text MATCHES "language = en\n")
  message(FATAL_ERROR "--lang ja changed the kept language:\n${_text}")
endif()
# A session recorded in English (the setup's captions draw other random numbers than the
# Japanese ones: another voice is heard) replays as it was, in a folder whose kept language
# is Japanese.
file(WRITE ${_ini} "[game]\nlanguage = ja\n")
set(_stage Maps/Easy/Stage01.tmq)
foreach(_l ja en)
  execute_process(COMMAND ${WORK}/game/olv2 --headless --lang ${_l} --frames 400 --trace --script ${SOLUTION}
                          --record ${WORK}/${_l}.rec ${_stage}
                  WORKING_DIRECTORY ${WORK}/game OUTPUT_VARIABLE _rec_${_l} RESULT_VARIABLE _rc)
  execute_process(COMMAND ${WORK}/game/olv2 --replay ${WORK}/${_l}.rec --trace
                  WORKING_DIRECTORY ${WORK}/game OUTPUT_VARIABLE _rep_${_l} RESULT_VARIABLE _rc2)
  if(NOT _rc EQUAL 0 OR NOT _rc2 EQUAL 0 OR NOT _rec_${_l} STREQUAL _rep_${_l})
    message(FATAL_ERROR "the ${_l} session replays otherwise (${_rc}, ${_rc2}):\n${_rec_${_l}}\n--\n${_rep_${_l}}")
  endif()
endforeach()
if(_rec_ja STREQUAL _rec_en)
  message(FATAL_ERROR "the sessions in both languages trace alike: the replay test shows nothing")
endif()
message(STATUS "switched at once, kept for the next start, replayed in the session's language")
