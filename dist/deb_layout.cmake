# Run by cpack in the Debian package's staging tree, before it is packed (CPACK_PRE_BUILD_SCRIPTS):
# the layout a distribution expects of a games package. The game's program goes to
# /usr/games with its tools, its private library to /usr/lib/games/tarvelo2 (no ldconfig for
# it: only the programs' own run path finds it), the manual pages and the changelog are
# compressed. Stripping, with the debug symbols in
# the separate tarvelo2-dbgsym package, is cpack's own (CPACK_DEBIAN_DEBUGINFO_PACKAGE).
cmake_minimum_required(VERSION 3.25)
file(GLOB _roots LIST_DIRECTORIES true ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr
  ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/usr)
foreach(_root ${_roots})
  foreach(_program olv2 rzptool tmqtool)
    if(EXISTS ${_root}/bin/${_program})
      file(MAKE_DIRECTORY ${_root}/games ${_root}/lib/games)
      file(RENAME ${_root}/bin/${_program} ${_root}/games/${_program})
    endif()
  endforeach()
  file(GLOB _left ${_root}/bin/*)
  if(NOT _left)
    file(REMOVE_RECURSE ${_root}/bin)
  endif()
  if(EXISTS ${_root}/lib/tarvelo2)
    file(RENAME ${_root}/lib/tarvelo2 ${_root}/lib/games/tarvelo2)
  endif()
  file(GLOB_RECURSE _pages ${_root}/share/man/*.[0-9])
  foreach(_page ${_pages})
    execute_process(COMMAND gzip -9n ${_page} RESULT_VARIABLE _rc)
    if(_rc)
      message(FATAL_ERROR "cannot compress ${_page}")
    endif()
  endforeach()
  if(EXISTS ${_root}/share/doc/tarvelo2/changelog)
    execute_process(COMMAND gzip -9n ${_root}/share/doc/tarvelo2/changelog RESULT_VARIABLE _rc)
    if(_rc)
      message(FATAL_ERROR "cannot compress the changelog")
    endif()
  endif()
endforeach()
