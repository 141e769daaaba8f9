# The screenshots the metainfo points at (docs/screenshots/ of the sources) are the ones this
# build makes: a change to what the title or the first stage shows fails here until
# `make screenshots` has copied the new ones and they are committed.
#   cmake -DBUILT=<build's screenshot folder> -DCOMMITTED=<docs/screenshots> -DMETAINFO=<file> -P screenshots_committed.cmake
cmake_minimum_required(VERSION 3.25)
file(READ ${METAINFO} _meta)
string(REGEX MATCHALL "<image>[^<]*</image>" _images "${_meta}")
list(LENGTH _images _count)
if(_count LESS 2)
  message(FATAL_ERROR "the metainfo names ${_count} screenshots")
endif()
foreach(_image ${_images})
  string(REGEX REPLACE "<image>.*/docs/screenshots/([^<]*)</image>" "\\1" _name "${_image}")
  if(_name STREQUAL _image)
    message(FATAL_ERROR "a screenshot address outside docs/screenshots/: ${_image}")
  endif()
  if(NOT EXISTS ${COMMITTED}/${_name})
    message(FATAL_ERROR "the metainfo names ${_name}, which docs/screenshots/ does not hold")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${BUILT}/${_name} ${COMMITTED}/${_name}
    RESULT_VARIABLE _differ)
  if(_differ)
    message(FATAL_ERROR "docs/screenshots/${_name} is not the build's ${BUILT}/${_name}: run make screenshots and commit it")
  endif()
  message(STATUS "${_name}: the committed screenshot is the build's")
endforeach()
