# Cross build for 32-bit Windows with Debian's MinGW-w64 (posix threads, so
# the portable code may use the standard thread library; the runtimes are
# linked statically). The win32 thread model of GCC 12 has no std::thread
# nor std::mutex; the posix one's runtime (winpthreads) imports one function
# that Windows XP lacks, GetTickCount64, which runtime/ gives every image
# instead (cmake/PansetRuntime.cmake).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_C_COMPILER i686-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER i686-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER i686-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/i686-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
