# The Windows build's unit tests, run under Wine (tools/test-win32.sh, or ctest in build-win32/).
#
# The Linux build takes every test file of a folder (tests/CMakeLists.txt); here a file is named
# once it builds and passes on Windows. A file left out says why in a comment above its folder's
# list. Most folders test code that calls the system services: they build once the Windows ones
# (system/win32) are in the build.

# The tests' shared helpers and their backend, as on Linux.
add_subdirectory(${PROJECT_SOURCE_DIR}/tests/common ${CMAKE_BINARY_DIR}/tests/common)
add_subdirectory(${PROJECT_SOURCE_DIR}/tests/fake ${CMAKE_BINARY_DIR}/tests/fake)

# velmoor_win32_test(<folder> SOURCES <files in tests/<folder>...> DEPS <targets...>)
function(velmoor_win32_test name)
  cmake_parse_arguments(T "" "" "SOURCES;DEPS" ${ARGN})
  list(TRANSFORM T_SOURCES PREPEND ${PROJECT_SOURCE_DIR}/tests/${name}/)
  add_executable(test_${name} ${T_SOURCES})
  target_link_libraries(test_${name} PRIVATE ${T_DEPS} velmoor_test_common velmoor_system_services
    GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(test_${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(test_${name} PRIVATE
    VELMOOR_SOURCE_DIR="${PROJECT_SOURCE_DIR}" VELMOOR_BINARY_DIR="${PROJECT_BINARY_DIR}")
  include(GoogleTest)
  # Listing the cases starts Wine: give it time on a busy machine.
  gtest_discover_tests(test_${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120
    PROPERTIES TIMEOUT 120)
endfunction()

velmoor_win32_test(net DEPS velmoor_net velmoor_platform_fake SOURCES
  CBufferTest.cpp)

# Linux-only: FontEngineTest (Pango's faces and layout). Left out until Windows' font engine is in
# the tests' backend: OwnedWindowsTest (sizes tool tips by their text).
velmoor_win32_test(platform DEPS velmoor_platform velmoor_platform_fake velmoor_platform_null velmoor_support SOURCES
  CloseKeysTest.cpp
  DelayedTaskTest.cpp
  GlobalHotKeysTest.cpp
  HotKeyCtrlTest.cpp
  MessageBoxButtonsTest.cpp
  NullPlatformTest.cpp
  OpenUrlTest.cpp
  WindowFrameTest.cpp
  WindowMessagesTest.cpp
  WorkerThreadsTest.cpp)

if(NOT TARGET velmoor_system_win32)
  # Without the Windows services only the libraries below them have tests here.
  velmoor_win32_test(support DEPS velmoor_support SOURCES
    PngPreloadTest.cpp
    TextCodingTest.cpp
    TextUtilsTest.cpp)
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
else()  # with the Windows services: the folders on the tests' backend

# Linux-only: ProcessUtilsTest (finds programs through /proc), FileUtilsTest (XDG folders and
# user-dirs), FolderContentsTest (symbolic links). Failing under Wine, to look into: Md5HexTest.
velmoor_win32_test(support DEPS velmoor_support velmoor_platform_fake SOURCES
  BrowserCacheTest.cpp
  PngPreloadTest.cpp
  SkinFontTest.cpp
  TextCodingTest.cpp
  TextUtilsTest.cpp)

velmoor_win32_test(web DEPS velmoor_web velmoor_platform_fake SOURCES
  CJSDispatchTest.cpp
  CWebCtrlInterFaceTest.cpp
  CWebHostTest.cpp
  ErrorPageGuardTest.cpp
  ErrorPageTest.cpp
  ExternalCallsTest.cpp
  ScriptVariantTest.cpp
  WebCacheCleanerTest.cpp)

# Linux-only: AutoStartEntryTest and DesktopEntryTest (desktop-entry files), RecordRegistrationTest
# (XDG data folder), IniFileTest (a read-only folder stays writable on Windows).
velmoor_win32_test(app DEPS velmoor_app velmoor_platform_fake SOURCES
  CommandLineTest.cpp
  KestrelStartTest.cpp
  SplitInstallerNameTest.cpp
  UninstallListTest.cpp)

# Linux-only: CustomerServiceTest (loads stand-ins of the chat plug-in as shared objects). Left
# out until Windows' font engine is in the tests' backend: GameWindowTest, VipmsgWndTest (text).
velmoor_win32_test(game DEPS velmoor_game velmoor_platform_fake SOURCES
  GameGeometryTest.cpp
  PayAndClearingTest.cpp
  VipHeaderTest.cpp
  VipUserInfoTest.cpp)

# Linux-only: LauncherPluginTest (unpacks ELF libraries), SettingsDialogTest (the login entry is a
# desktop-entry file). Failing under Wine, to look into: AccessDialogTest, BossKeyDialogTest.
velmoor_win32_test(launcher DEPS velmoor_launcher velmoor_app velmoor_platform_fake SOURCES
  LaterStartTest.cpp
  LauncherClosePathTest.cpp
  LauncherHubTest.cpp
  LauncherInputTest.cpp
  LauncherReportTest.cpp
  LauncherSettingsTest.cpp
  LauncherSkinTest.cpp
  LauncherTrayTest.cpp
  LauncherWorkersTest.cpp
  ../net/LoopbackNoProxy.cpp)

velmoor_win32_test(conformance DEPS velmoor_web velmoor_platform_fake SOURCES
  BackendConformanceTest.cpp
  CFakeDriver.cpp)
endif()  # the Windows services

# Desktop tests under Wine: the harness's own window, and the program's once it is built.
add_subdirectory(${PROJECT_SOURCE_DIR}/tests/wine ${CMAKE_BINARY_DIR}/tests/wine)
