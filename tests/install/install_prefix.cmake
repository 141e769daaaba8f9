# Installs the build into a prefix of its own for the installed-tree tests: installed first
# elsewhere and then moved, so that only relative paths can find the library and the data;
# then made read-only, with a manifest of every file (size and time) to compare afterwards.
#   cmake -DBUILD=<build tree> -DWORK=<scratch folder> -P install_prefix.cmake
cmake_minimum_required(VERSION 3.25)
if(EXISTS ${WORK})
  execute_process(COMMAND chmod -R u+w ${WORK})  # the last run's read-only prefix
endif()
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${WORK}/staged
                RESULT_VARIABLE _rc OUTPUT_VARIABLE _out ERROR_VARIABLE _err)
if(NOT _rc EQUAL 0)
  message(FATAL_ERROR "install failed (${_rc})\n${_out}\n${_err}")
endif()
file(RENAME ${WORK}/staged ${WORK}/prefix)
include(${CMAKE_CURRENT_LIST_DIR}/manifest.cmake)
prefix_manifest(${WORK}/prefix _manifest)
file(WRITE ${WORK}/manifest.txt "${_manifest}")
execute_process(COMMAND chmod -R a-w ${WORK}/prefix RESULT_VARIABLE _rc)
if(NOT _rc EQUAL 0)
  message(FATAL_ERROR "cannot make ${WORK}/prefix read-only")
endif()
