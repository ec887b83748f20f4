# velmoor_module(<target> [DIR <dir>] [DEPS <targets...>])
# One static library per folder: every .cpp directly in the folder belongs to it, so a new file
# needs no edit here. A folder without sources yet gives an interface library.
function(velmoor_module target)
  cmake_parse_arguments(M "" "DIR" "DEPS" ${ARGN})
  if(NOT M_DIR)
    set(M_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${M_DIR}/*.cpp ${M_DIR}/*.c)
  if(WIN32)
    # Not yet in the Windows build (cmake/Win32.cmake).
    foreach(pending ${VELMOOR_WIN32_PENDING})
      list(REMOVE_ITEM sources ${PROJECT_SOURCE_DIR}/${pending})
    endforeach()
  endif()
  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${M_DEPS})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${M_DEPS})
  endif()
endfunction()

# velmoor_test(<name> [DIR <dir>] DEPS <targets...>): one gtest program per test folder.
function(velmoor_test name)
  cmake_parse_arguments(T "" "DIR" "DEPS" ${ARGN})
  if(NOT T_DIR)
    set(T_DIR ${CMAKE_CURRENT_SOURCE_DIR}/${name})
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${T_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(test_${name} ${sources})
  target_link_libraries(test_${name} PRIVATE ${T_DEPS} velmoor_test_common GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(test_${name} PRIVATE ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  target_compile_definitions(test_${name} PRIVATE
    VELMOOR_SOURCE_DIR="${PROJECT_SOURCE_DIR}" VELMOOR_BINARY_DIR="${PROJECT_BINARY_DIR}")
  include(GoogleTest)
  gtest_discover_tests(test_${name} DISCOVERY_MODE PRE_TEST PROPERTIES TIMEOUT 120)
endfunction()

# velmoor_portal_sites(<target>): the built-in portal hosts, for the sources that compile the
# portal addresses in (the program's support library and the chat plug-in).
function(velmoor_portal_sites target)
  target_compile_definitions(${target} PRIVATE
  VELMOOR_PORTAL_WEB="${VELMOOR_PORTAL_WEB}"
  VELMOOR_MAIN_SITE="${VELMOOR_MAIN_SITE}"
  VELMOOR_REPORT_SITE="${VELMOOR_REPORT_SITE}"
  VELMOOR_PAY_SITE="${VELMOOR_PAY_SITE}"
  VELMOOR_OFFICIAL_SITE="${VELMOOR_OFFICIAL_SITE}"
  VELMOOR_SERVICE_SITE="${VELMOOR_SERVICE_SITE}"
  VELMOOR_FORUM_SITE="${VELMOOR_FORUM_SITE}"
  VELMOOR_HOME_SITE="${VELMOOR_HOME_SITE}")
endfunction()
