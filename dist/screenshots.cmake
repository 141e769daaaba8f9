# The metainfo's screenshots, made by the headless runner: the title menu, and a stage in
# play. Each run saves one frame only (--shot-every equal to --frames), which becomes the file.
# The game folder is portable (the build marks it), so the runs keep their files there.
#   cmake -DOLV2=<program> -DGAME=<game folder> -DSTAGE=<stage.tmq> -DOUT=<folder> -P screenshots.cmake
foreach(_v OLV2 GAME STAGE OUT)
  if(NOT DEFINED ${_v})
    message(FATAL_ERROR "screenshots: ${_v} not given")
  endif()
endforeach()
set(_work ${OUT}/work)
file(REMOVE_RECURSE ${_work})
file(MAKE_DIRECTORY ${_work})
# name | frames | script | stage (or none)
set(_title_script "20 down Enter\nwait scene 1\n+2 up Enter\n")
set(_play_script "wait scene 2\n+60 press Enter\n+120 press Enter\nwait scene 4\n+20 press Enter\n")
foreach(_shot title play)
  if(_shot STREQUAL "title")
    set(_frames 120)
    set(_stage)
  else()
    set(_frames 300)
    set(_stage ${STAGE})
  endif()
  file(WRITE ${_work}/${_shot}.txt "${_${_shot}_script}")
  # A save folder of the shot's own: what earlier runs saved beside the build's game (settings,
  # language, cleared stages) changes nothing in the pictures.
  file(REMOVE_RECURSE ${_work}/${_shot}-saves)
  execute_process(
    COMMAND ${OLV2} --headless --save-dir ${_work}/${_shot}-saves --frames ${_frames} --shot-every ${_frames}
      --shot ${_work}/${_shot} --script ${_work}/${_shot}.txt ${_stage}
    WORKING_DIRECTORY ${GAME} RESULT_VARIABLE _rc ERROR_VARIABLE _err)
  set(_frame ${_work}/${_shot}/frame000${_frames}.png)
  if(NOT _rc EQUAL 0 OR NOT EXISTS ${_frame})
    message(FATAL_ERROR "screenshot ${_shot}: olv2 ended with ${_rc}, no ${_frame}\n${_err}")
  endif()
  file(COPY_FILE ${_frame} ${OUT}/${_shot}.png)
endforeach()
file(REMOVE_RECURSE ${_work})
