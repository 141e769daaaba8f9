# Cross-compiling for 64-bit Windows with Debian's mingw-w64 (the POSIX-threads flavour, for
# std::thread): `cmake -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake`. The dependencies cross-built
# by scripts/win-deps.sh are found under OLV2_WIN_DEPS (its prefix); nothing of the Linux system
# is searched for libraries or headers.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(_triplet x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${_triplet}-gcc-posix)
set(CMAKE_CXX_COMPILER ${_triplet}-g++-posix)
set(CMAKE_RC_COMPILER ${_triplet}-windres)
set(CMAKE_AR ${_triplet}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${_triplet}-gcc-ranlib-posix CACHE FILEPATH "")
set(CMAKE_FIND_ROOT_PATH /usr/${_triplet})
if(OLV2_WIN_DEPS)
  list(APPEND CMAKE_FIND_ROOT_PATH ${OLV2_WIN_DEPS})
  list(APPEND CMAKE_PREFIX_PATH ${OLV2_WIN_DEPS})
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Wine runs the test programs (and try_run's), headless.
set(CMAKE_CROSSCOMPILING_EMULATOR /usr/lib/wine/wine64)
