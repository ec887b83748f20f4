# The Windows build's unit tests, run under Wine (tools/test-win32.sh, or ctest in build-win32/).
#
# The Linux build takes every test file of a folder (tests/CMakeLists.txt); here a file is named
# once it builds and passes on Windows. Left out so far: tests on the headless backend (a Linux
# backend), tests of system services (no Windows ones yet), and test files that still use Linux
# calls themselves (GLib's scratch folders, fork/wait, sockets, dlopen). The lists grow as those
# move behind the system services.

# velmoor_win32_test(<folder> SOURCES <files in tests/<folder>...> DEPS <targets...>)
function(velmoor_win32_test name)
  cmake_parse_arguments(T "" "" "SOURCES;DEPS" ${ARGN})
  list(TRANSFORM T_SOURCES PREPEND ${PROJECT_SOURCE_DIR}/tests/${name}/)
  add_executable(test_${name} ${T_SOURCES})
  target_link_libraries(test_${name} PRIVATE ${T_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(test_${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(test_${name} PRIVATE
    VELMOOR_SOURCE_DIR="${PROJECT_SOURCE_DIR}" VELMOOR_BINARY_DIR="${PROJECT_BINARY_DIR}")
  include(GoogleTest)
  # Listing the cases starts Wine: give it time on a busy machine.
  gtest_discover_tests(test_${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120
    PROPERTIES TIMEOUT 120)
endfunction()

velmoor_win32_test(support DEPS velmoor_support SOURCES
  PngPreloadTest.cpp
  TextCodingTest.cpp
  TextUtilsTest.cpp)

velmoor_win32_test(net DEPS velmoor_net SOURCES
  CBufferTest.cpp)

velmoor_win32_test(web DEPS velmoor_web SOURCES
  CJSDispatchTest.cpp
  CWebCtrlInterFaceTest.cpp
  ErrorPageTest.cpp)

velmoor_win32_test(app DEPS velmoor_app SOURCES
  CommandLineTest.cpp
  SplitInstallerNameTest.cpp)

velmoor_win32_test(game DEPS velmoor_game SOURCES
  GameGeometryTest.cpp
  VipHeaderTest.cpp
  VipUserInfoTest.cpp)

# The backend conformance suite on the Windows backend, under Wine on the tests' own display.
velmoor_win32_test(conformance DEPS velmoor_web velmoor_platform_win32 SOURCES
  BackendConformanceTest.cpp
  win32/CWin32Driver.cpp
  win32/SystemServicesMissing.cpp)

# A look at the Windows backend by eye (not a test): tests/win32/BackendLook.cpp.
add_executable(win32_backend_look ${PROJECT_SOURCE_DIR}/tests/win32/BackendLook.cpp)
target_link_libraries(win32_backend_look PRIVATE velmoor_platform_win32)
target_link_options(win32_backend_look PRIVATE -mwindows)

# The Windows backend's own cases (input, pictures, message boxes, fonts, icons).
velmoor_win32_test(win32 DEPS velmoor_platform_win32 SOURCES
  CWin32BackendTest.cpp
  CWin32FontEngineTest.cpp
  MessageBoxStyleTest.cpp
  PngIconTest.cpp
  TextLinesTest.cpp)
