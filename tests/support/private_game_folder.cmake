# private_game_folder(GAME DIR): a game folder of a test run's own at DIR (emptied first), so
# the run keeps its high scores, password and settings to itself. The program and library are
# copied (the program moves to its own folder, so a link would take it back to GAME), the
# data folders are linked.
function(private_game_folder game dir)
  file(REMOVE_RECURSE ${dir})
  file(MAKE_DIRECTORY ${dir})
  foreach(_f olv2 librzp2.so Olv2Cfg.ini portable)
    # The settings exist once the game has started there (its first start writes them).
    if(EXISTS ${game}/${_f} OR NOT _f STREQUAL "Olv2Cfg.ini")
      file(COPY ${game}/${_f} DESTINATION ${dir})
    endif()
  endforeach()
  foreach(_d Bmp Dat Maps Midi Music Wav)
    file(CREATE_LINK ${game}/${_d} ${dir}/${_d} SYMBOLIC)
  endforeach()
endfunction()
