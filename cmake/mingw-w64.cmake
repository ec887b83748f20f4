# Cross-compiling for 64-bit Windows with Debian's mingw-w64 (tools/build-win32.sh passes this).
# The -posix compilers: the default win32 thread model has no std::thread or std::mutex.
#
#   cmake -S . -B build-win32 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
#         -DVELMOOR_WIN32_PREFIX=<where tools/build-win32.sh installed the libraries>
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(VELMOOR_MINGW_HOST x86_64-w64-mingw32)
set(CMAKE_C_COMPILER   ${VELMOOR_MINGW_HOST}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VELMOOR_MINGW_HOST}-g++-posix)
set(CMAKE_RC_COMPILER  ${VELMOOR_MINGW_HOST}-windres)
set(CMAKE_AR           ${VELMOOR_MINGW_HOST}-ar CACHE FILEPATH "")
set(CMAKE_RANLIB       ${VELMOOR_MINGW_HOST}-ranlib CACHE FILEPATH "")

# The static libraries built from Debian's sources (cairo, pixman, libpng, curl, pugixml,
# minizip, googletest). try_compile projects get the value passed on.
set(VELMOOR_WIN32_PREFIX "$ENV{VELMOOR_WIN32_PREFIX}" CACHE PATH "prefix of the Windows libraries")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES VELMOOR_WIN32_PREFIX)

set(CMAKE_FIND_ROOT_PATH /usr/${VELMOOR_MINGW_HOST} ${VELMOOR_WIN32_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Static libraries only, so a find never settles on a DLL's import library.
set(CMAKE_FIND_LIBRARY_SUFFIXES .a)

# Everything linked in: a program needs no DLL of the compiler's runtime (libstdc++, libgcc,
# libwinpthread) beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
