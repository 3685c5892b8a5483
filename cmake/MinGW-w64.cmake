# Cross build for 64-bit Windows with Debian's MinGW-w64 GCC (g++-mingw-w64-x86-64-posix: the
# POSIX thread model, which std::thread and std::async need).
#
#   cmake -B build-windows -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/MinGW-w64.cmake -DSERVO_CORE_ONLY=ON
#
# Programs are linked statically, so they need no MinGW DLLs beside them (only KERNEL32 and
# msvcrt) and run as they are under Wine or on Windows. Qt, hidapi and OpenSSL for MinGW are not
# in Debian, so here only the core builds (SERVO_CORE_ONLY); scripts/windows-test.sh runs its
# tests under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(SERVO_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${SERVO_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${SERVO_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${SERVO_MINGW_TRIPLE}-windres)

# Libraries and packages come from the MinGW tree only, never from the build machine's.
set(CMAKE_FIND_ROOT_PATH /usr/${SERVO_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Test programs run through Wine where CMake or CTest needs to run them.
if(EXISTS /usr/lib/wine/wine64)
    set(CMAKE_CROSSCOMPILING_EMULATOR /usr/lib/wine/wine64)
endif()
