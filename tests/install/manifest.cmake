# prefix_manifest(DIR OUT): one line per file and folder under DIR: its path, type, size and
# modification time to the nanosecond, sorted, so that any write into DIR changes it (a file
# made and removed again still changes its folder's time).
function(prefix_manifest dir out)
  execute_process(COMMAND find ${dir} -printf "%P %y %s %T@\n" OUTPUT_VARIABLE _lines RESULT_VARIABLE _rc)
  if(NOT _rc EQUAL 0)
    message(FATAL_ERROR "cannot list ${dir}")
  endif()
  string(REPLACE "\n" ";" _lines "${_lines}")
  list(SORT _lines)
  string(REPLACE ";" "\n" _lines "${_lines}")
  set(${out} "${_lines}" PARENT_SCOPE)
endfunction()
