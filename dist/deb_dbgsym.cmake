# Run by cpack after packing (CPACK_POST_BUILD_SCRIPTS): the debug-symbol package
# tarvelo2-dbgsym, as cpack 3.25 writes it, lists its files in DEBIAN/md5sums under the
# absolute staging path; it is repacked with paths relative to the root, as dpkg expects,
# and its documentation folder a link to that of the package it belongs to.
cmake_minimum_required(VERSION 3.25)
foreach(_ddeb ${CPACK_PACKAGE_FILES})
  if(NOT _ddeb MATCHES "-dbgsym_.*\\.ddeb$")
    continue()
  endif()
  get_filename_component(_dir ${_ddeb} DIRECTORY)
  set(_tree ${_dir}/_dbgsym_tree)
  file(REMOVE_RECURSE ${_tree})
  execute_process(COMMAND dpkg-deb -R ${_ddeb} ${_tree} RESULT_VARIABLE _rc)
  if(_rc)
    message(FATAL_ERROR "cannot unpack ${_ddeb}")
  endif()
  # Its documentation is the main package's, as Debian's own debug packages have it.
  file(MAKE_DIRECTORY ${_tree}/usr/share/doc)
  file(CREATE_LINK tarvelo2 ${_tree}/usr/share/doc/tarvelo2-dbgsym SYMBOLIC)
  # md5sums anew, relative to the root, for every file under usr/.
  file(GLOB_RECURSE _files RELATIVE ${_tree} ${_tree}/usr/lib/*)
  list(SORT _files)
  set(_sums "")
  foreach(_f ${_files})
    file(MD5 ${_tree}/${_f} _md5)
    string(APPEND _sums "${_md5}  ${_f}\n")
  endforeach()
  file(WRITE ${_tree}/DEBIAN/md5sums "${_sums}")
  execute_process(COMMAND dpkg-deb --root-owner-group -Zxz --build ${_tree} ${_ddeb}
    RESULT_VARIABLE _rc OUTPUT_QUIET)
  if(_rc)
    message(FATAL_ERROR "cannot pack ${_ddeb} again")
  endif()
  file(REMOVE_RECURSE ${_tree})
endforeach()
