# The installed game: `cmake --install` into a prefix of the tests' own (moved after
# installing, then read-only), the game played from there with its saves in a per-user folder
# of the tests, the installed files checked, the window's identity under a virtual X server;
# and the Debian package, built once and run extracted. Tools that are missing skip their
# test with a message ("SKIP:").
set(_inst ${CMAKE_CURRENT_SOURCE_DIR}/install)
set(_inst_work ${CMAKE_CURRENT_BINARY_DIR}/installed)
set(_inst_prefix ${_inst_work}/prefix)
set(_solution ${CMAKE_SOURCE_DIR}/assets/stages/Easy/Stage01.solution)
set(_run_solution ${CMAKE_CURRENT_SOURCE_DIR}/stages/run_solution.cmake)

add_test(NAME install_prefix
  COMMAND ${CMAKE_COMMAND} -DBUILD=${CMAKE_BINARY_DIR} -DWORK=${_inst_work} -P ${_inst}/install_prefix.cmake)
set_tests_properties(install_prefix PROPERTIES FIXTURES_SETUP olv2_installed LABELS install)

add_test(NAME installed_play
  COMMAND ${CMAKE_COMMAND} -DPREFIX=${_inst_prefix} -DWORK=${_inst_work}/play -DSCRIPT=${_solution}
    -DRUN_SOLUTION=${_run_solution} -DMANIFEST=${_inst_work}/manifest.txt -P ${_inst}/installed_play.cmake)
add_test(NAME installed_files
  COMMAND ${CMAKE_COMMAND} -DPREFIX=${_inst_prefix} -DAPP_ID=${OLV2_APP_ID} -DVERSION=${PROJECT_VERSION}
    -P ${_inst}/installed_files.cmake)
add_test(NAME installed_window
  COMMAND sh ${_inst}/window_identity.sh ${_inst_prefix} ${_inst_work}/window ${OLV2_APP_ID})
set_tests_properties(installed_play installed_files installed_window PROPERTIES
  FIXTURES_REQUIRED olv2_installed LABELS install SKIP_REGULAR_EXPRESSION "SKIP:" TIMEOUT 120)

# The package comes from the normal build only (the sanitizer build runs the installed-tree
# tests above; packing its instrumented programs again would only cost time).
if(NOT OLV2_SANITIZE)
  set(_packages ${CMAKE_CURRENT_BINARY_DIR}/deb)
  add_test(NAME package_deb
    COMMAND ${CMAKE_COMMAND} -DBUILD=${CMAKE_BINARY_DIR} -DWORK=${_packages} -P ${_inst}/package_deb.cmake)
  set_tests_properties(package_deb PROPERTIES FIXTURES_SETUP olv2_deb LABELS install
    SKIP_REGULAR_EXPRESSION "SKIP:" TIMEOUT 300)
  add_test(NAME package_deb_run
    COMMAND ${CMAKE_COMMAND} -DPACKAGES=${_packages} -DWORK=${CMAKE_CURRENT_BINARY_DIR}/deb-run
      -DSCRIPT=${_solution} -DRUN_SOLUTION=${_run_solution} -DAPP_ID=${OLV2_APP_ID} -P ${_inst}/package_run.cmake)
  set_tests_properties(package_deb_run PROPERTIES FIXTURES_REQUIRED olv2_deb LABELS install
    SKIP_REGULAR_EXPRESSION "SKIP:" TIMEOUT 120)
  add_test(NAME package_lintian
    COMMAND ${CMAKE_COMMAND} -DPACKAGES=${_packages} -P ${_inst}/package_lintian.cmake)
  set_tests_properties(package_lintian PROPERTIES FIXTURES_REQUIRED olv2_deb LABELS install
    SKIP_REGULAR_EXPRESSION "SKIP:" TIMEOUT 300)
endif()

# The committed screenshots are the build's (the metainfo's addresses point at them).
add_test(NAME screenshots_committed
  COMMAND ${CMAKE_COMMAND} -DBUILT=${CMAKE_BINARY_DIR}/dist/screenshots -DCOMMITTED=${CMAKE_SOURCE_DIR}/docs/screenshots
    -DMETAINFO=${CMAKE_BINARY_DIR}/dist/${OLV2_APP_ID}.metainfo.xml -P ${_inst}/screenshots_committed.cmake)
set_tests_properties(screenshots_committed PROPERTIES LABELS install)
