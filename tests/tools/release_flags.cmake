# The sources where gcc 12 warns falsely at -O3 (-Wrestrict on "literal" + std::string,
# -Wstringop-overread on a set of byte vectors) compile with the Release build's flags and
# -Werror: a Release build stopped on them. (Every build type is built in full by hand before
# a release; this keeps the known places from coming back within the normal suite.)
#   cmake -DCXX=<compiler> -DSOURCE=<source tree> -DSDL_INCLUDE=<dir> -P release_flags.cmake
cmake_minimum_required(VERSION 3.25)
set(_files tests/audio/wav_sound_test.cpp tools/mkassets/glyphs/glyphs.cpp tools/mkassets/sounds/speech.cpp
  game/stage_text.cpp tests/assets/screens_test.cpp tests/tools/stage_text_test.cpp)
set(_failed "")
foreach(_f ${_files})
  execute_process(COMMAND ${CXX} -std=c++20 -O3 -DNDEBUG -fPIE -fno-semantic-interposition -Wall -Wextra -Wshadow
      -Werror -I${SOURCE} -I${SOURCE}/rzp/include -I${SOURCE}/tools/mkassets -isystem ${SDL_INCLUDE}
      "-DOLV2_GAME_DIR=\"g\"" "-DOLV2_ASSETS_DIR=\"a\"" "-DOLV2_PROGRAM=\"p\"" "-DTMQTOOL_PATH=\"t\""
      -c ${SOURCE}/${_f} -o /dev/null
    RESULT_VARIABLE _rc ERROR_VARIABLE _err)
  if(NOT _rc EQUAL 0)
    string(APPEND _failed "${_f}:\n${_err}\n")
  endif()
endforeach()
if(_failed)
  message(FATAL_ERROR "with the Release flags:\n${_failed}")
endif()
