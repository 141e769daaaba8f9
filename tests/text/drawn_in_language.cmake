# The game's texts are drawn in the current language: a text written with TX (or TX_LARGE) in
# game/, scenes/ or shell/ goes through DrawText, which puts the language's line at its place.
# DrawGlyphString of such a text (directly, through a name the file gives it, or through a
# function that hands out texts of the game, named "...Text": FamilyText, MissCauseText) draws
# the Japanese whatever the language; each such line is printed as "file:line: ..." and fails.
#   cmake -DROOT=<source tree> -P drawn_in_language.cmake
set(_broken 0)
foreach(_layer game scenes shell)
  file(GLOB _files ${ROOT}/${_layer}/*.cpp)
  foreach(_file ${_files})
    file(STRINGS ${_file} _lines)
    # Names the file gives its TX texts: "const char* const kName = TX(" or "kNames[3] = {TX(".
    set(_names "")
    foreach(_line IN LISTS _lines)
      if(_line MATCHES "const char\\* const (k[A-Za-z0-9_]+)(\\[[^]]*\\])? = {?TX")
        list(APPEND _names ${CMAKE_MATCH_1})
      endif()
    endforeach()
    set(_n 0)
    foreach(_line IN LISTS _lines)
      math(EXPR _n "${_n} + 1")
      if(NOT _line MATCHES "DrawGlyphString\\(([A-Za-z0-9_]+)")
        continue()
      endif()
      set(_first ${CMAKE_MATCH_1})
      list(FIND _names ${_first} _named)
      if(_first STREQUAL "TX" OR _first STREQUAL "TX_LARGE" OR _named GREATER -1 OR _first MATCHES "Text$")
        file(RELATIVE_PATH _rel ${ROOT} ${_file})
        message("${_rel}:${_n}: a text of the game drawn without its language (DrawText): ${_line}")
        math(EXPR _broken "${_broken} + 1")
      endif()
    endforeach()
  endforeach()
endforeach()
if(_broken GREATER 0)
  message(FATAL_ERROR "${_broken} texts drawn in Japanese only")
endif()
