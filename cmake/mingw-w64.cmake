# Cross-compiles for 64-bit Windows with Debian's MinGW-w64 and runs what it builds under wine:
#   cmake -S . -B build-windows --toolchain cmake/mingw-w64.cmake
# The -posix compilers are the ones whose C++ library has std::mutex and std::thread, which
# GoogleTest needs.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Each .exe carries the MinGW runtime in itself, so that it runs on its own, under wine or
# from a zip on a Windows machine.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

# CTest, and GoogleTest's listing of the tests, run the .exe files under wine, quietly.
find_program(WINE wine REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR env WINEDEBUG=-all ${WINE})
