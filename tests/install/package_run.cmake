# The built Debian package: its dependencies name the libraries the program links and
# nothing of the music synthesizer (the music is rendered into the data set); its files lie under /usr in the installed layout; extracted (dpkg-deb -x), the
# program in it plays Easy 1 to its goal headless and keeps its files in the per-user folder.
#   cmake -DPACKAGES=<folder of the .deb> -DWORK=<scratch> -DSCRIPT=<Stage01.solution>
#         -DRUN_SOLUTION=<run_solution.cmake> -DAPP_ID=<id> -P package_run.cmake
cmake_minimum_required(VERSION 3.25)
file(GLOB _debs ${PACKAGES}/*.deb)
if(NOT _debs)
  message("SKIP: no package was built (dpkg-dev missing)")
  return()
endif()
list(GET _debs 0 _deb)
execute_process(COMMAND dpkg-deb -f ${_deb} Depends OUTPUT_VARIABLE _depends RESULT_VARIABLE _rc)
foreach(_need libsdl2-2.0-0 libsdl2-mixer-2.0-0 libpng16-16 libc6 libstdc\\+\\+6)
  if(NOT _rc EQUAL 0 OR NOT _depends MATCHES "(^|, )${_need}( |,|\n|$)")
    message(FATAL_ERROR "the package does not depend on ${_need}: ${_depends}")
  endif()
endforeach()
foreach(_not timgm6mb-soundfont libfluidsynth)
  if(_depends MATCHES "(^|, )${_not}")
    message(FATAL_ERROR "the package still depends on ${_not}: ${_depends}")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/root ${WORK}/home)
execute_process(COMMAND dpkg-deb -x ${_deb} ${WORK}/root RESULT_VARIABLE _rc)
if(NOT _rc EQUAL 0)
  message(FATAL_ERROR "dpkg-deb -x failed")
endif()
foreach(_f bin/olv2 bin/rzptool bin/tmqtool lib/tarvelo2/librzp2.so share/tarvelo2/Dat/MapDat.dat
    share/applications/${APP_ID}.desktop share/metainfo/${APP_ID}.metainfo.xml share/man/man6/olv2.6
    share/icons/hicolor/16x16/apps/${APP_ID}.png share/icons/hicolor/256x256/apps/${APP_ID}.png)
  if(NOT EXISTS ${WORK}/root/usr/${_f})
    message(FATAL_ERROR "the package has no /usr/${_f}")
  endif()
endforeach()
file(GLOB_RECURSE _build_files ${WORK}/root/*portable ${WORK}/root/*Olv2Cfg.ini)
if(_build_files)
  message(FATAL_ERROR "the package holds the build's own files: ${_build_files}")
endif()
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env HOME=${WORK}/home --unset=XDG_DATA_HOME
    ${CMAKE_COMMAND} -DOLV2=${WORK}/root/usr/bin/olv2 -DSTAGE=${WORK}/root/usr/share/tarvelo2/Maps/Easy/Stage01.tmq
    -DSCRIPT=${SCRIPT} -P ${RUN_SOLUTION}
  WORKING_DIRECTORY ${WORK} RESULT_VARIABLE _rc OUTPUT_VARIABLE _out ERROR_VARIABLE _err)
if(NOT _rc EQUAL 0)
  message(FATAL_ERROR "the packaged game did not reach the goal\n${_out}\n${_err}")
endif()
if(NOT EXISTS ${WORK}/home/.local/share/tarvelo2/Olv2Cfg.ini)
  message(FATAL_ERROR "the packaged game kept no settings in the per-user folder")
endif()
file(GLOB_RECURSE _written ${WORK}/root/*Olv2Cfg.ini)
if(_written)
  message(FATAL_ERROR "the packaged game wrote into its own tree: ${_written}")
endif()
file(REMOVE_RECURSE ${WORK})
