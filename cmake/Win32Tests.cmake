# The Windows build's unit tests, run under Wine (tools/test-win32.sh, or ctest in build-win32/).
#
# The Linux build takes every test file of a folder (tests/CMakeLists.txt); here a file is named
# once it builds and passes on Windows. A file left out says why in a comment above its folder's
# list. Folders of Linux's alone: gtk (the GTK backend), system (the Linux system services; Windows'
# are systemwin's), package (ELF libraries, POSIX mode bits and links in the plug-in's package).

# The tests' shared helpers and their backend, as on Linux.
add_subdirectory(${PROJECT_SOURCE_DIR}/tests/common ${CMAKE_BINARY_DIR}/tests/common)
add_subdirectory(${PROJECT_SOURCE_DIR}/tests/fake ${CMAKE_BINARY_DIR}/tests/fake)

# velmoor_win32_test(<folder> SOURCES <files in tests/<folder>...> DEPS <targets...>
#                    [PROPERTIES <ctest properties of every case...>])
function(velmoor_win32_test name)
  cmake_parse_arguments(T "" "" "SOURCES;DEPS;PROPERTIES" ${ARGN})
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
    PROPERTIES TIMEOUT 120 ${T_PROPERTIES})
endfunction()

# Linux-only: CHttpClientTest (a server in a forked process), UsageReportTest (a digest checked
# with python3).
velmoor_win32_test(net DEPS velmoor_net velmoor_platform_fake SOURCES
  CBufferTest.cpp
  CProxyLookupTest.cpp
  LoopbackNoProxy.cpp
  MacAddressTest.cpp
  MachineAddresses.cpp)

# Linux-only: FontEngineTest (Pango's faces and layout).
velmoor_win32_test(platform DEPS velmoor_platform velmoor_platform_fake velmoor_platform_null velmoor_support SOURCES
  CloseKeysTest.cpp
  DelayedTaskTest.cpp
  GlobalHotKeysTest.cpp
  HotKeyCtrlTest.cpp
  MessageBoxButtonsTest.cpp
  NullPlatformTest.cpp
  OpenUrlTest.cpp
  OwnedWindowsTest.cpp
  WindowFrameTest.cpp
  WindowMessagesTest.cpp
  WorkerThreadsTest.cpp)

# Linux-only: ProcessUtilsTest (finds programs through /proc), FileUtilsTest (XDG folders and
# user-dirs), FolderContentsTest (symbolic links), Md5HexLocaleTest (the narrow code page follows
# the C library's locale there; on Windows it is the ANSI code page).
velmoor_win32_test(support DEPS velmoor_support velmoor_platform_fake SOURCES
  BrowserCacheTest.cpp
  Md5HexTest.cpp
  PathTextTest.cpp
  PngPreloadTest.cpp
  ProgramFolderTest.cpp
  ProgramResourcesTest.cpp
  SkinFontTest.cpp
  TextCodingTest.cpp
  TextUtilsTest.cpp)
# The program's resources, as the program carries them (cmake/Embed.cmake).
target_sources(test_support PRIVATE $<TARGET_OBJECTS:velmoor_res_win32>)

velmoor_win32_test(web DEPS velmoor_web velmoor_platform_fake SOURCES
  CJSDispatchTest.cpp
  CWebCtrlInterFaceTest.cpp
  CWebHostTest.cpp
  ErrorPageGuardTest.cpp
  ErrorPageTest.cpp
  ExternalCallsTest.cpp
  ScriptVariantTest.cpp
  WebCacheCleanerTest.cpp)
target_sources(test_web PRIVATE $<TARGET_OBJECTS:velmoor_res_win32>)

# Linux-only: AutoStartEntryTest and DesktopEntryTest (desktop-entry files), RecordRegistrationTest
# (XDG data folder), IniFileTest (a read-only folder stays writable on Windows).
velmoor_win32_test(app DEPS velmoor_app velmoor_platform_fake SOURCES
  CommandLineTest.cpp
  InstallLayoutTest.cpp
  KestrelStartTest.cpp
  SplitInstallerNameTest.cpp
  UninstallListTest.cpp)

# The installation and the uninstaller's removal in a scratch folder (the Linux ones are
# tests/install, which run the built programs under a throw-away user), with the uninstaller's
# own sources and the program's resources, the uninstaller among them.
# Its cases share the user's one uninstall entry in the registry: one at a time.
velmoor_win32_test(installwin DEPS velmoor_app SOURCES
  InstallRoundTripTest.cpp
  UninstallerProgramTest.cpp
  PROPERTIES RESOURCE_LOCK win32_uninstall_entry)
target_sources(test_installwin PRIVATE
  ${PROJECT_SOURCE_DIR}/app/unists/CUninstaller.cpp
  ${PROJECT_SOURCE_DIR}/tests/systemwin/WinScratch.cpp
  $<TARGET_OBJECTS:velmoor_res_win32>)
# The built uninstaller, run on a fake installation.
target_compile_definitions(test_installwin PRIVATE UNISTS_PROGRAM="${VELMOOR_UNISTS_PATH}")
add_dependencies(test_installwin unists)

# Linux-only: CustomerServiceTest (loads stand-ins of the chat plug-in as shared objects).
velmoor_win32_test(game DEPS velmoor_game velmoor_platform_fake SOURCES
  GameGeometryTest.cpp
  GameWindowTest.cpp
  PayAndClearingTest.cpp
  VipHeaderTest.cpp
  VipUserInfoTest.cpp
  VipmsgWndTest.cpp)
target_sources(test_game PRIVATE $<TARGET_OBJECTS:velmoor_res_win32>)

# Linux-only: LauncherPluginTest (unpacks ELF libraries), SettingsDialogTest (the login entry is a
# desktop-entry file).
velmoor_win32_test(launcher DEPS velmoor_launcher velmoor_app velmoor_platform_fake SOURCES
  AccessDialogTest.cpp
  BossKeyDialogTest.cpp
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
target_sources(test_launcher PRIVATE $<TARGET_OBJECTS:velmoor_res_win32>)

# The backend conformance suite on the tests' backend and on the Windows backend, under Wine on
# the tests' own display.
velmoor_win32_test(conformance DEPS velmoor_web velmoor_platform_fake velmoor_platform_win32 velmoor_system_services SOURCES
  BackendConformanceTest.cpp
  CFakeDriver.cpp
  win32/CWin32Driver.cpp)

# The Windows web engine: values between VARIANTs and script, window.external driven by the
# system's JScript, the control's events, and the browser control itself in a hidden window.
velmoor_win32_test(win32web DEPS velmoor_win32_web velmoor_web velmoor_platform_fake SOURCES
  BrowserControlTest.cpp
  CBrowserEventSinkTest.cpp
  CBrowserSiteTest.cpp
  CExternalDispatchTest.cpp
  NavigateErrorStatusTest.cpp
  VariantScriptTest.cpp)
target_link_libraries(test_win32web PRIVATE ws2_32)

# The Windows system services, in a temporary folder, registry keys and values of their own.
velmoor_win32_test(systemwin DEPS velmoor_system_win32 SOURCES
  FilesTest.cpp
  ProcessesTest.cpp
  RegistryTest.cpp
  SingleInstanceTest.cpp
  TextTest.cpp
  WinScratch.cpp)

# The program files: each imports only Windows' own DLLs and stays below the size limit
# (tools/check-win32-imports.sh), for those this build has (the program, the uninstaller and the
# plug-in come with the window backend and the system services).
set(program_files "")
foreach(target velmoor unists supportchat supportutil)
  if(TARGET ${target})
    list(APPEND program_files $<TARGET_FILE:${target}>)
  endif()
endforeach()
if(program_files)
  add_test(NAME win32_program_files
    COMMAND bash ${PROJECT_SOURCE_DIR}/tools/check-win32-imports.sh ${program_files})
endif()

# The chat plug-in's text helpers, from its SupportUtil.dll beside the test. Linux-only:
# SupportChatTest (runs stand-in chat services in processes of their own).
if(TARGET supportutil)
  velmoor_win32_test(supportchat DEPS supportutil SOURCES
    ChatTextTest.cpp)
  target_include_directories(test_supportchat PRIVATE ${PROJECT_SOURCE_DIR}/plugin/supportchat)
  target_compile_definitions(test_supportchat PRIVATE VELMOOR_SERVICE_SITE="${VELMOOR_SERVICE_SITE}")
endif()

# The chat plug-in's DLL loaded as the game window loads it.
if(TARGET supportchat)
  velmoor_win32_test(programfiles DEPS velmoor_system_services SOURCES
    SupportChatDllTest.cpp)
  target_compile_definitions(test_programfiles PRIVATE SUPPORTCHAT_LIBRARY="$<TARGET_FILE:supportchat>")
  add_dependencies(test_programfiles supportchat)
endif()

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

# Desktop tests under Wine: the harness's own window, and the program's once it is built.
add_subdirectory(${PROJECT_SOURCE_DIR}/tests/wine ${CMAKE_BINARY_DIR}/tests/wine)
