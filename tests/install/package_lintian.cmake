# The built Debian package and its debug-symbol package pass lintian with no error and no
# warning (a games package in /usr/games, stripped, with its copyright file, changelog and
# compressed manual pages, no ldconfig for its private library). Skips without lintian.
#   cmake -DPACKAGES=<folder of the .deb> -P package_lintian.cmake
cmake_minimum_required(VERSION 3.25)
find_program(_lintian lintian)
if(NOT _lintian)
  message("SKIP: lintian is not installed (scripts/deps.sh installs it)")
  return()
endif()
file(GLOB _packages ${PACKAGES}/*.deb ${PACKAGES}/*.ddeb)
list(LENGTH _packages _count)
if(NOT _count EQUAL 2)
  message(FATAL_ERROR "expected the package and its debug package, found: ${_packages}")
endif()
execute_process(COMMAND ${_lintian} --fail-on error,warning ${_packages}
  RESULT_VARIABLE _rc OUTPUT_VARIABLE _out ERROR_VARIABLE _err)
string(REGEX MATCHALL "(^|\n)[EW]: [^\n]*" _tags "${_out}")
if(NOT _rc EQUAL 0 OR _tags)
  message(FATAL_ERROR "lintian (status ${_rc}):\n${_out}\n${_err}")
endif()
message(STATUS "lintian: nothing to say about ${_packages}\n${_out}")
