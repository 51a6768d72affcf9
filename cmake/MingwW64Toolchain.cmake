# Cross-building the Windows runner on Linux with mingw-w64 (the POSIX thread model) and its windres:
#   cmake --preset windows && cmake --build --preset windows
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(TALVARIS_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TALVARIS_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TALVARIS_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${TALVARIS_MINGW_PREFIX}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${TALVARIS_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
