# The Windows build (cross-compiled with cmake/mingw-w64.cmake; tools/build-win32.sh drives it).
#
# The libraries are the static ones tools/build-win32.sh builds from Debian's sources into
# VELMOOR_WIN32_PREFIX. They get the target names the Linux build's pkg-config modules give, so
# that a module names one dependency for both systems.

if(NOT VELMOOR_WIN32_PREFIX OR NOT EXISTS ${VELMOOR_WIN32_PREFIX}/include/cairo/cairo.h)
  message(FATAL_ERROR "VELMOOR_WIN32_PREFIX (${VELMOOR_WIN32_PREFIX}) holds no Windows libraries: "
    "run tools/build-win32.sh, which builds them and configures this build")
endif()

# velmoor_win32_library(<target> LIBS <static libs...> [INCLUDES <dirs...>] [DEFINES <defs...>]
#                       [SYSTEM <Windows import libraries...>])
function(velmoor_win32_library target)
  cmake_parse_arguments(L "" "" "LIBS;INCLUDES;DEFINES;SYSTEM" ${ARGN})
  set(paths "")
  foreach(name ${L_LIBS})
    # By file name: the search would take zlib's DLL import library before its static one.
    find_library(VELMOOR_WIN32_LIB_${name} NAMES lib${name}.a REQUIRED)
    list(APPEND paths ${VELMOOR_WIN32_LIB_${name}})
  endforeach()
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${L_INCLUDES}"
    INTERFACE_COMPILE_DEFINITIONS "${L_DEFINES}"
    INTERFACE_LINK_LIBRARIES "${paths};${L_SYSTEM}")
endfunction()

set(_inc ${VELMOOR_WIN32_PREFIX}/include)
# cairo with its Win32 surface and fonts and PNG; built with stack protection (-lssp). Its .pc
# file leaves out the Windows libraries it calls.
velmoor_win32_library(PkgConfig::CAIRO LIBS cairo pixman-1 png16 z
  INCLUDES ${_inc}/cairo SYSTEM gdi32 msimg32 user32 ssp Threads::Threads)
# libcurl with Schannel for TLS.
velmoor_win32_library(PkgConfig::CURL LIBS curl z INCLUDES ${_inc} DEFINES CURL_STATICLIB
  SYSTEM bcrypt advapi32 crypt32 ws2_32)
# zlib's contrib/minizip, included as <unzip.h> and <zip.h> as on Linux.
velmoor_win32_library(PkgConfig::MINIZIP LIBS minizip z INCLUDES ${_inc}/minizip)
velmoor_win32_library(pugixml::pugixml LIBS pugixml INCLUDES ${_inc})
unset(_inc)

# The Windows headers the vocabulary (platform/WinTypes.h) takes its definitions from: Windows 10.
add_compile_definitions(_WIN32_WINNT=0x0A00)
# Windows' MSG has two members more than the Linux vocabulary's (time, pt); a message written as
# {hwnd, message, wParam, lParam} leaves them zero on purpose. (A full compile warns about it, the
# syntax-only check does not.)
add_compile_options(-Wno-missing-field-initializers)

# Programs and DLLs import nothing but Windows' own DLLs: the compiler's run-time libraries
# (libgcc, libstdc++, winpthread) are linked in (tools/check-win32-imports.sh checks it).
add_link_options(-static -static-libgcc -static-libstdc++)

# The program's resources (res/) are Windows resources, compiled with windres.
enable_language(RC)

# Platform-free sources that still call the OS directly and are being moved behind system
# services (tools/check-windows-compile.sh lists them). They stay out of the Windows build until
# they compile there: this list only shrinks. (The uninstaller app/unists and the chat plug-in
# plugin/supportchat are left out as a whole.)
set(VELMOOR_WIN32_PENDING)

# Tests run through Wine, in a Wine prefix and home of the build's own (tools/wine-run.sh).
set(CMAKE_CROSSCOMPILING_EMULATOR ${PROJECT_SOURCE_DIR}/tools/wine-run.sh ${CMAKE_BINARY_DIR}/wine)
