# rzptool: the command-line front end of librzp2 for people who prepare pictures.
file(GLOB RZPTOOL_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
add_executable(rzptool ${RZPTOOL_SOURCES})
target_link_libraries(rzptool PRIVATE rzp2)
set_target_properties(rzptool PROPERTIES BUILD_RPATH ${OLV2_GAME_DIR})
olv2_warnings(rzptool)
