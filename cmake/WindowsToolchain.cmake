# Cross-compiles for 64-bit Windows with Debian's MinGW-w64 (posix threads).
# Used for the minimal Qt of scripts/windows.sh and for Kvadrel itself:
#   cmake -DCMAKE_TOOLCHAIN_FILE=cmake/WindowsToolchain.cmake -DCMAKE_PREFIX_PATH=<Windows Qt> ...
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(KVADREL_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${KVADREL_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KVADREL_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${KVADREL_MINGW_TRIPLE}-windres)
set(CMAKE_STRIP ${KVADREL_MINGW_TRIPLE}-strip)

# Libraries and headers come from the MinGW sysroot and the prefixes given on
# the command line; programs (moc, uic, rcc, the host's tools) from the host.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${KVADREL_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
