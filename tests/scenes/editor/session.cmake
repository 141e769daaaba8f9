# The stage editor as a player uses it, headless, in a private game folder:
#   cmake -DGAME=<game folder> -DTMQTOOL=<tmqtool> -DSOURCE=<this folder> -DWORK=<scratch> -P session.cmake
# A stage is built from empty by the editor session (build_and_win.txt) and won in its test
# play; the stage saved is the one expected.txt describes, byte for byte; the solution
# recorded holds the keys as the session pressed them, counted from the town's start; the
# link made of it opens the same stage and is won by that solution alone; a damaged link is
# refused with its reason; the link pasted on the title opens its test play, won by the same
# solution, and that session replays from its recording; other texts pasted are refused; the
# saved stage is played from the title's practice menu and won there by the solution's moves,
# back to the title with nothing counted; the editor's slack measure (G) of the stage opened
# from its slot gives the figure of tests/stages/slack.cmake.
include(${CMAKE_CURRENT_LIST_DIR}/../../support/private_game_folder.cmake)
set(_game ${WORK}/game)
private_game_folder(${GAME} ${_game})

function(run out rc)
  execute_process(COMMAND ${_game}/olv2 --headless --trace ${ARGN} WORKING_DIRECTORY ${WORK}
                  OUTPUT_VARIABLE _o ERROR_VARIABLE _e RESULT_VARIABLE _rc TIMEOUT 150)
  set(${out} "${_o}${_e}" PARENT_SCOPE)
  set(${rc} "${_rc}" PARENT_SCOPE)
endfunction()

# The goal is in the trace, and no miss before it.
function(expect_goal text what)
  string(REGEX MATCH "frame [0-9]+ goal" _goal "${text}")
  if(NOT _goal)
    message(FATAL_ERROR "${what}: no goal\n${text}")
  endif()
  string(FIND "${text}" "${_goal}" _at)
  string(SUBSTRING "${text}" 0 ${_at} _before)
  if(_before MATCHES "frame [0-9]+ miss")
    message(FATAL_ERROR "${what}: a miss before the goal\n${text}")
  endif()
endfunction()

run(out rc --frames 2200 --script ${SOURCE}/build_and_win.txt)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the editor session ended with ${rc}\n${out}")
endif()
expect_goal("${out}" "the session's test play")
foreach(_f MyStage01.tmq MyStage01.solution MyStageLink.txt)
  if(NOT EXISTS ${_game}/${_f})
    message(FATAL_ERROR "the session left no ${_f}\n${out}")
  endif()
endforeach()

# The stage, byte for byte.
execute_process(COMMAND ${TMQTOOL} build ${SOURCE}/expected.txt ${WORK}/expected.tmq RESULT_VARIABLE _rc)
file(SHA256 ${WORK}/expected.tmq _want)
file(SHA256 ${_game}/MyStage01.tmq _got)
if(NOT _rc EQUAL 0 OR NOT _want STREQUAL _got)
  execute_process(COMMAND ${TMQTOOL} dump ${_game}/MyStage01.tmq OUTPUT_VARIABLE _dump)
  message(FATAL_ERROR "the saved stage is not the expected one:\n${_dump}")
endif()

# The solution: the setup's answers, then the father's step as the session pressed it.
file(READ ${_game}/MyStage01.solution _solution)
foreach(_line "wait scene 2\n+60 press Enter" "wait step 3\n+10 down Right\n+40 up Right\n")
  string(FIND "${_solution}" "${_line}" _at)
  if(_at LESS 0)
    message(FATAL_ERROR "the recorded solution lacks '${_line}':\n${_solution}")
  endif()
endforeach()

# The link holds the stage and the solution, and is won by that solution from the command line.
file(STRINGS ${_game}/MyStageLink.txt _link LIMIT_COUNT 1)
execute_process(COMMAND ${TMQTOOL} unlink ${_link} ${WORK}/linked.tmq ${WORK}/linked.solution RESULT_VARIABLE _rc)
file(SHA256 ${WORK}/linked.tmq _linked)
file(READ ${WORK}/linked.solution _linkedSolution)
if(NOT _rc EQUAL 0 OR NOT _linked STREQUAL _want OR NOT _linkedSolution STREQUAL _solution)
  message(FATAL_ERROR "the link does not hold the saved stage and solution")
endif()
run(out rc --frames 1000 --script ${_game}/MyStage01.solution --stage-link ${_link})
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the link's replay ended with ${rc}\n${out}")
endif()
expect_goal("${out}" "the link's replay")

# A damaged link: refused before anything starts, with its reason and status 2.
string(SUBSTRING "${_link}" 0 20 _head)
string(SUBSTRING "${_link}" 21 -1 _tail)
string(SUBSTRING "${_link}" 20 1 _c)
if(_c STREQUAL "A")
  set(_c B)
else()
  set(_c A)
endif()
run(out rc --frames 10 --stage-link ${_head}${_c}${_tail})
if(NOT rc EQUAL 2 OR NOT out MATCHES "--stage-link: the link is damaged")
  message(FATAL_ERROR "a damaged link gave ${rc}:\n${out}")
endif()
run(out rc --frames 10 --stage-link)
if(NOT rc EQUAL 2)
  message(FATAL_ERROR "--stage-link without its link gave ${rc}:\n${out}")
endif()

# The link pasted on the title (Ctrl+V): its test play starts and is won by its solution; the
# session recorded replays the same, the clipboard's text read from the recording.
file(READ ${_game}/MyStage01.solution _solution)
file(WRITE ${WORK}/paste.txt
  "wait scene 1\n+60 clipboard https://example.org/tarvelo2/#s=${_link}\n+62 down Ctrl\n+64 press V\n+64 up Ctrl\n"
  "${_solution}")
file(REMOVE ${WORK}/paste.rec)
run(out rc --frames 2000 --script ${WORK}/paste.txt --record ${WORK}/paste.rec)
if(NOT rc EQUAL 0 OR NOT out MATCHES "stage link [0-9]+ bytes crc [0-9a-f]+ with a solution")
  message(FATAL_ERROR "the pasted link did not open (${rc}):\n${out}")
endif()
expect_goal("${out}" "the pasted link's test play")
run(replayed rc --replay ${WORK}/paste.rec)
if(NOT rc EQUAL 0 OR NOT replayed STREQUAL out)
  message(FATAL_ERROR "the paste session replays differently (${rc}):\n${replayed}")
endif()

# Texts that are no playable link, pasted on the title and in the editor: each refused with
# its reason, the scene kept (no test play), the program going on to its last frame.
file(WRITE ${WORK}/refused.txt
  "wait scene 1\n+60 clipboard hello, world\n+62 down Ctrl\n+64 press V\n+66 up Ctrl\n"
  "+80 press E\nwait scene 11\n+60 clipboard ${_head}${_c}${_tail}\n+62 down Ctrl\n+64 press V\n+66 up Ctrl\n")
run(out rc --frames 1200 --script ${WORK}/refused.txt)
if(NOT rc EQUAL 0 OR NOT out MATCHES "paste refused: Bad[A-Za-z]+.*scene 11.*paste refused: Bad(Checksum|Compression)"
   OR out MATCHES "scene 2\n")
  message(FATAL_ERROR "the refused pastes gave ${rc}:\n${out}")
endif()

# The saved stage from the practice menu: R on the title opens it on the player's stages (no
# stage of the game is cleared in this folder), Enter plays slot 1; the solution's moves from
# the town's start win it; the goal goes back to the title, not to the tally, and no stage is
# counted as cleared.
string(FIND "${_solution}" "wait step 3\n" _at)
string(SUBSTRING "${_solution}" ${_at} -1 _route)
file(WRITE ${WORK}/practice_own.txt
  "wait scene 1\n+120 press R     # the practice menu\n+160 press Enter # slot 1\n"
  "wait scene 4\n+20 press Enter\n${_route}wait goal\n+100 press Enter\nwait scene 1\n")
file(REMOVE ${_game}/Cleared.dat)
run(out rc --frames 1500 --script ${WORK}/practice_own.txt)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the practice of the saved stage ended with ${rc}\n${out}")
endif()
expect_goal("${out}" "the practice of the saved stage")
string(REGEX MATCH "goal\n(.*)" _after "${out}")
string(REGEX MATCH "frame [0-9]+ scene [0-9]+" _next "${_after}")
if(NOT _next MATCHES "scene 1$")
  message(FATAL_ERROR "the practice's goal led to '${_next}', not to the title\n${out}")
endif()
if(EXISTS ${_game}/Cleared.dat)
  message(FATAL_ERROR "the practice of a player's stage counted a stage of the game as cleared")
endif()

# The slack, measured in the editor on the stage opened from slot 1 (O, down to the player's
# first slot past the 45 shipped stages, Enter), and by the scripted runs.
set(_open "wait scene 1\n+120 press E\nwait scene 11\n+40 press O\n")
foreach(_i RANGE 1 45)
  math(EXPR _f "40 + ${_i} * 2")
  string(APPEND _open "+${_f} press Down\n")
endforeach()
file(WRITE ${WORK}/slack_in_editor.txt "${_open}+150 press Enter\n+170 press G\n")
run(out rc --frames 1400 --script ${WORK}/slack_in_editor.txt)
string(REGEX MATCH "editor slack (-?[0-9]+)(\\+?)" _line "${out}")
if(NOT _line)
  message(FATAL_ERROR "the editor measured no slack\n${out}")
endif()
set(_editor ${CMAKE_MATCH_1})
execute_process(COMMAND ${CMAKE_COMMAND} -DOLV2=./olv2 -DSTAGE=${_game}/MyStage01.tmq -DSCRIPT=${_game}/MyStage01.solution
                  -DMEASURE=40 -DWORK=${WORK} -P ${SOURCE}/../../stages/slack.cmake
                WORKING_DIRECTORY ${_game} OUTPUT_VARIABLE _o ERROR_VARIABLE _e)
string(REGEX MATCH "slack (-?[0-9]+)" _scripted "${_o}${_e}")
if(NOT _scripted OR NOT CMAKE_MATCH_1 STREQUAL _editor)
  message(FATAL_ERROR "the editor's slack ${_editor} is not the scripted runs' '${_scripted}'\n${_o}${_e}")
endif()

# The stage's text, exported from the editor (E on the stage opened from slot 1): the file
# beside the slot is what `tmqtool dump` writes of the saved stage, and `tmqtool build` of it
# gives the saved bytes; the same text, left on the clipboard and pasted back (Ctrl+V), is
# imported as the same stage; a damaged text pasted is refused with its fault's line.
file(REMOVE ${_game}/MyStage01.txt)
file(WRITE ${WORK}/text_out.txt
  "${_open}+150 press Enter\n+170 press E\n+180 down Ctrl\n+182 press V\n+184 up Ctrl\n"
  "+200 clipboard title Broken\n+202 down Ctrl\n+204 press V\n+206 up Ctrl\n")
run(out rc --frames 1400 --script ${WORK}/text_out.txt)
if(NOT rc EQUAL 0 OR NOT EXISTS ${_game}/MyStage01.txt)
  message(FATAL_ERROR "the editor's export ended with ${rc}, and left no MyStage01.txt\n${out}")
endif()
execute_process(COMMAND ${TMQTOOL} dump ${_game}/MyStage01.tmq OUTPUT_VARIABLE _dump RESULT_VARIABLE _rc)
file(READ ${_game}/MyStage01.txt _exported)
if(NOT _rc EQUAL 0 OR NOT _dump STREQUAL _exported)
  message(FATAL_ERROR "the exported text is not tmqtool's dump:\n${_exported}\n---\n${_dump}")
endif()
execute_process(COMMAND ${TMQTOOL} build ${_game}/MyStage01.txt ${WORK}/exported.tmq RESULT_VARIABLE _rc)
file(SHA256 ${WORK}/exported.tmq _rebuilt)
if(NOT _rc EQUAL 0 OR NOT _rebuilt STREQUAL _want)
  message(FATAL_ERROR "tmqtool build of the exported text is not the saved stage")
endif()
file(SIZE ${_game}/MyStage01.tmq _size)
string(LENGTH "${_exported}" _length)
if(NOT out MATCHES "clipboard written ${_length} bytes.*stage text imported ${_size} bytes.*stage text refused: line [0-9]+")
  message(FATAL_ERROR "the exported text pasted back, then a damaged one, gave:\n${out}")
endif()
