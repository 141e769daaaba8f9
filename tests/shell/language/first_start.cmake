# A windowed first start takes the system's language: the first of LC_ALL, LC_MESSAGES and
# LANG that is set, Japanese for a Japanese locale and English for any other, and keeps it in
# Olv2Ext.ini; the next start keeps that choice whatever the locale says then. The window is
# SDL's dummy driver; each run is stopped after a second (the choice is made at start).
#   cmake -DGAME=<game folder> -DWORK=<scratch> -P first_start.cmake
include(${CMAKE_CURRENT_LIST_DIR}/../../support/private_game_folder.cmake)

function(start lc_all lc_messages lang)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY SDL_VIDEODRIVER=dummy
                          SDL_AUDIODRIVER=dummy LC_ALL=${lc_all} LC_MESSAGES=${lc_messages} LANG=${lang}
                          ${WORK}/olv2 TIMEOUT 1 RESULT_VARIABLE _rc OUTPUT_QUIET ERROR_QUIET)
endfunction()

# LC_ALL | LC_MESSAGES | LANG | the language kept ("-": not set)
set(_cases
  "-|-|ja_JP.UTF-8|ja"
  "-|-|en_US.UTF-8|en"
  "-|-|de_DE.UTF-8|en"
  "-|-|-|en"
  "ja_JP.UTF-8|-|en_GB.UTF-8|ja"
  "-|en_GB.UTF-8|ja_JP.UTF-8|en"
  "-|ja_JP.eucJP|C|ja")
foreach(_case IN LISTS _cases)
  string(REPLACE "|" ";" _f "${_case}")
  list(GET _f 0 _all)
  list(GET _f 1 _messages)
  list(GET _f 2 _lang)
  list(GET _f 3 _want)
  foreach(_v _all _messages _lang)
    if(${_v} STREQUAL "-")
      set(${_v} "")
    endif()
  endforeach()
  private_game_folder(${GAME} ${WORK})
  start("${_all}" "${_messages}" "${_lang}")
  file(READ ${WORK}/Olv2Ext.ini _text)
  if(NOT _text MATCHES "\\[game\\]\nlanguage = ${_want}\n")
    message(FATAL_ERROR "LC_ALL=${_all} LC_MESSAGES=${_messages} LANG=${_lang}: expected language ${_want}:\n${_text}")
  endif()
endforeach()

# The next start in another locale keeps the first choice.
start("" "" "en_US.UTF-8")
file(READ ${WORK}/Olv2Ext.ini _text)
if(NOT _text MATCHES "language = ja\n" OR _text MATCHES "language = en")
  message(FATAL_ERROR "the second start did not keep the first start's language:\n${_text}")
endif()
message(STATUS "the first start's language from the locale, kept after it")
