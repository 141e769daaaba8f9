# rzptool: the command-line front end of librzp2 for people who prepare pictures.
file(GLOB RZPTOOL_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
# The destination rules of the library's writers are compiled in as well (pack places its
# container itself), and the game's reader of regular files (for setpal's colour source).
if(WIN32)
  set(_rzptool_system ${CMAKE_SOURCE_DIR}/rzp/src/destination_win.cpp ${CMAKE_SOURCE_DIR}/base/filesys_win.cpp)
else()
  set(_rzptool_system ${CMAKE_SOURCE_DIR}/rzp/src/destination_posix.cpp ${CMAKE_SOURCE_DIR}/base/filesys_posix.cpp)
endif()
add_executable(rzptool ${RZPTOOL_SOURCES} ${_rzptool_system} ${CMAKE_SOURCE_DIR}/base/regular_file.cpp)
target_include_directories(rzptool PRIVATE ${CMAKE_SOURCE_DIR}/rzp/src ${CMAKE_SOURCE_DIR})
target_link_libraries(rzptool PRIVATE rzp2)
set_target_properties(rzptool PROPERTIES BUILD_RPATH ${OLV2_GAME_DIR})
olv2_warnings(rzptool)
