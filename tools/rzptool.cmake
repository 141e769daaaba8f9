include(${CMAKE_CURRENT_SOURCE_DIR}/rzptool/rzptool.cmake)
