# Builds the Debian package once for the package tests (cpack -G DEB, the configuration of
# `make package`) into WORK/. Skips with a message when dpkg-deb or dpkg-shlibdeps is missing.
#   cmake -DBUILD=<build tree> -DWORK=<scratch folder> -P package_deb.cmake
cmake_minimum_required(VERSION 3.25)
foreach(_tool dpkg-deb dpkg-shlibdeps)
  find_program(_exe ${_tool})
  if(NOT _exe)
    message("SKIP: ${_tool} is not installed (package dpkg-dev)")
    return()
  endif()
  unset(_exe CACHE)
  unset(_exe)
endforeach()
file(REMOVE_RECURSE ${WORK})
execute_process(COMMAND cpack -G DEB --config ${BUILD}/CPackConfig.cmake -B ${WORK}
                RESULT_VARIABLE _rc OUTPUT_VARIABLE _out ERROR_VARIABLE _err)
file(GLOB _debs ${WORK}/*.deb)
list(LENGTH _debs _count)
if(NOT _rc EQUAL 0 OR NOT _count EQUAL 1)
  message(FATAL_ERROR "cpack ended with ${_rc}, ${_count} packages\n${_out}\n${_err}")
endif()
file(REMOVE_RECURSE ${WORK}/_CPack_Packages)
