# The Windows build (cross-compiled with cmake/mingw-w64.cmake; `make windows`):
#   OLV2_WIN_DEPS  the prefix scripts/win-deps.sh fills (SDL2, SDL2_mixer, libpng, GoogleTest)
#   OLV2_DATA_DIR  the Linux build's game folder, whose data set the Windows game folder copies
# The C++ runtime, libgcc and winpthread are linked in statically, so the program, the tools
# and librzp2.dll need no DLL of the compiler; SDL2.dll and SDL2_mixer.dll lie beside them.
if(NOT OLV2_WIN_DEPS OR NOT EXISTS ${OLV2_WIN_DEPS}/lib/libSDL2.dll.a)
  message(FATAL_ERROR "OLV2_WIN_DEPS must name the prefix of scripts/win-deps.sh")
endif()
if(NOT OLV2_DATA_DIR OR NOT EXISTS ${OLV2_DATA_DIR}/Dat/MapDat.dat)
  message(FATAL_ERROR "OLV2_DATA_DIR must name the Linux build's game folder (make build first)")
endif()

add_compile_definitions(_FILE_OFFSET_BITS=64 WIN32_LEAN_AND_MEAN NOMINMAX UNICODE _UNICODE)
add_link_options(-static)
# The system's random source (base/filesys_win.cpp, rzp's new names) for every target.
link_libraries(bcrypt)
# GCC 12's -Wrestrict misreads std::string's inlined copies at -O2 and above (a known false
# alarm of that compiler, seen only with mingw's headers here).
add_compile_options(-Wno-restrict)

find_package(SDL2 CONFIG REQUIRED PATHS ${OLV2_WIN_DEPS} NO_DEFAULT_PATH)
find_package(SDL2_mixer CONFIG REQUIRED PATHS ${OLV2_WIN_DEPS} NO_DEFAULT_PATH)
set(ZLIB_LIBRARY /usr/x86_64-w64-mingw32/lib/libz.a CACHE FILEPATH "zlib, linked in statically")
set(PNG_ROOT ${OLV2_WIN_DEPS})
find_package(PNG REQUIRED)
# The names the Linux build's pkg-config targets have, so the backends link the same way.
add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
target_link_libraries(PkgConfig::SDL2 INTERFACE SDL2::SDL2)
target_compile_definitions(PkgConfig::SDL2 INTERFACE SDL_MAIN_HANDLED)
add_library(PkgConfig::SDL2_MIXER INTERFACE IMPORTED)
target_link_libraries(PkgConfig::SDL2_MIXER INTERFACE SDL2_mixer::SDL2_mixer)
# GoogleTest of the prefix (the library's tests).
set(GTest_DIR ${OLV2_WIN_DEPS}/lib/cmake/GTest)

# The program's icon (every size of the data set's Icons/, PNG-compressed in one .ico) and
# its version resource.
set(_icons)
foreach(_s 16 32 48 64 128 256)
  list(APPEND _icons ${OLV2_DATA_DIR}/Icons/${_s}.png)
endforeach()
set(OLV2_WIN_ICON ${CMAKE_BINARY_DIR}/olv2.ico)
add_custom_command(OUTPUT ${OLV2_WIN_ICON}
  COMMAND sh ${CMAKE_SOURCE_DIR}/scripts/make-ico.sh ${OLV2_WIN_ICON} ${_icons}
  DEPENDS ${_icons} ${CMAKE_SOURCE_DIR}/scripts/make-ico.sh
  COMMENT "olv2.ico from the data set's icons" VERBATIM)
string(REPLACE "." "," OLV2_VERSION_COMMAS "${PROJECT_VERSION}")
configure_file(${CMAKE_SOURCE_DIR}/shell/olv2.rc.in ${CMAKE_BINARY_DIR}/olv2.rc @ONLY)
set_source_files_properties(${CMAKE_BINARY_DIR}/olv2.rc PROPERTIES OBJECT_DEPENDS ${OLV2_WIN_ICON})

# olv2_windows_program(TARGET): the game as a GUI program (no console window) with its
# resources, the game folder beside it: the SDL DLLs, the data set and the portable marker's
# absence (the zip keeps the saves in %APPDATA%\Tarvelo2).
function(olv2_windows_program target)
  target_sources(${target} PRIVATE ${CMAKE_BINARY_DIR}/olv2.rc)
  set_target_properties(${target} PROPERTIES WIN32_EXECUTABLE ON)
  set(_dlls ${OLV2_WIN_DEPS}/bin/SDL2.dll ${OLV2_WIN_DEPS}/bin/SDL2_mixer.dll)
  set(_stamp ${CMAKE_BINARY_DIR}/stamps/game-data.stamp)
  add_custom_command(OUTPUT ${_stamp}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${_dlls} ${OLV2_GAME_DIR}
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${OLV2_DATA_DIR}/Bmp ${OLV2_GAME_DIR}/Bmp
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${OLV2_DATA_DIR}/Dat ${OLV2_GAME_DIR}/Dat
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${OLV2_DATA_DIR}/Maps ${OLV2_GAME_DIR}/Maps
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${OLV2_DATA_DIR}/Midi ${OLV2_GAME_DIR}/Midi
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${OLV2_DATA_DIR}/Wav ${OLV2_GAME_DIR}/Wav
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${OLV2_DATA_DIR}/Icons ${OLV2_GAME_DIR}/Icons
    COMMAND ${CMAKE_COMMAND} -E touch ${_stamp}
    DEPENDS ${_dlls} ${OLV2_DATA_DIR}/Dat/MapDat.dat
    COMMENT "the Windows game folder: DLLs and the data set" VERBATIM)
  add_custom_target(game_data ALL DEPENDS ${_stamp})
  foreach(_tool rzptool tmqtool)
    set_target_properties(${_tool} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${OLV2_GAME_DIR})
  endforeach()
endfunction()
