# Headers that most sources of a kind include, compiled once per kind and
# shared by every target of that kind (REUSE_FROM). Parsing the standard
# library, Qt and GoogleTest headers over and over was most of the build's
# time. A kind never holds headers its targets may not use: the model and
# the helpers without UI see only the standard library, Qt Core targets no
# Widgets.
set(CORVALE_PCH_STD
    <algorithm> <cstdint> <filesystem> <functional> <map> <memory> <optional>
    <string> <string_view> <system_error> <vector>)
set(CORVALE_PCH_QT_CORE ${CORVALE_PCH_STD}
    <QObject> <QPointer> <QString> <QTimer>)
set(CORVALE_PCH_QT_WIDGETS ${CORVALE_PCH_QT_CORE}
    <QApplication> <QComboBox> <QDialog> <QHBoxLayout> <QLabel> <QLineEdit>
    <QPushButton> <QTreeWidget> <QVBoxLayout> <QWidget>)
set(CORVALE_PCH_TEST ${CORVALE_PCH_STD} <gtest/gtest.h>)
set(CORVALE_PCH_TEST_QT ${CORVALE_PCH_QT_WIDGETS} <gtest/gtest.h>)

# Gives `target` the precompiled headers of `kind`, compiled once by a host
# target of their own that nothing waits on but the headers: reusing them
# from a real library or test would hold every later target of the kind
# until that one was built. A compiled header is only used by sources
# compiled alike; every target here is built as position-independent code
# (the static libraries as libraries, the tests because Qt asks it of
# whatever links it), and so are the hosts.
function(corvale_precompile target kind)
  set(host corvale_pch_${kind})
  string(TOLOWER ${host} host)
  if(NOT TARGET ${host})
    set(stub ${CMAKE_BINARY_DIR}/corvale_pch/${host}.cpp)
    # Written only when it differs, so that configuring again (as every
    # build by scripts/build.sh does) leaves the hosts built.
    file(CONFIGURE OUTPUT ${stub} CONTENT "// Hosts the precompiled headers of its kind.\n")
    add_library(${host} OBJECT ${stub})
    target_precompile_headers(${host} PRIVATE ${CORVALE_PCH_${kind}})
    set_target_properties(${host} PROPERTIES POSITION_INDEPENDENT_CODE ON)
    if(kind MATCHES "QT_WIDGETS|TEST_QT")
      target_link_libraries(${host} PRIVATE Qt6::Widgets)
    elseif(kind STREQUAL "QT_CORE")
      target_link_libraries(${host} PRIVATE Qt6::Core)
    endif()
    if(kind MATCHES "^TEST")
      target_link_libraries(${host} PRIVATE GTest::gtest)
    endif()
  endif()
  target_precompile_headers(${target} REUSE_FROM ${host})
endfunction()

# One static library per source folder. Sources are picked up from the
# folder itself (not its subfolders, which are libraries of their own).
function(corvale_library name)
  cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_LINKS})
  get_target_property(links ${name} LINK_LIBRARIES)
  if(links MATCHES "Qt6::")
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
  endif()
  # Compiled a few sources at a time, headers are read and inline code
  # generated once per batch. Names in a file's anonymous namespace must
  # therefore differ across its folder.
  set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 6)
  if(links MATCHES "Qt6::Widgets")
    corvale_precompile(${name} QT_WIDGETS)
  elseif(links MATCHES "Qt6::")
    corvale_precompile(${name} QT_CORE)
  else()
    corvale_precompile(${name} STD)
  endif()
endfunction()

# One GoogleTest executable per test folder; each test case is its own CTest
# entry so a failure names the case. The test mains set the environment
# (offscreen platform, source and stage folders) themselves. A widget test
# that skips offscreen runs again in real windows, and only that run's skip
# counts; a test that could not be given them ends the run with a line of its
# own, which CTest counts as skipped too (tests/support/TestRun.h).
#
# COST ranks a folder's cases before the others when CTest has no times of
# its own yet (a fresh clone): its long cases start first instead of last.
function(corvale_test name)
  cmake_parse_arguments(ARG "QT" "COST" "LINKS" ${ARGN})
  if(NOT DEFINED ARG_COST)
    set(ARG_COST 0)
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_executable(${name} ${sources})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  # Compiled as the shared headers are (see corvale_precompile).
  target_compile_options(${name} PRIVATE ${CMAKE_CXX_COMPILE_OPTIONS_PIC})
  # Compiled a few sources at a time, as the libraries are: the headers,
  # GoogleTest's and Qt's templates and the kits' inline code were most of
  # each test file's time, and a batch compiles them once. Each test file
  # keeps its fixtures, tables and case types in a namespace named after it,
  # so that short names never meet across a batch.
  set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 6)
  if(ARG_QT)
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
    target_link_libraries(${name} PRIVATE corvale_test_support_qt)
    corvale_precompile(${name} TEST_QT)
  else()
    target_link_libraries(${name} PRIVATE corvale_test_support)
    corvale_precompile(${name} TEST)
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_LINKS})
  # A window test starts an X server, a window manager and its program
  # again (tests/support/in_real_windows.sh): on a machine loaded far past
  # its cores that takes minutes.
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    TEST_PREFIX "${name}."
    PROPERTIES TIMEOUT 300 COST ${ARG_COST} SKIP_REGULAR_EXPRESSION "\\[ NOT RUN  \\]")
endfunction()

# Pictures of forms for people to look at (scripts/screenshots.sh): a
# GoogleTest program on the widget tests' main and kits, built from a test
# folder's pictures/ sources. CTest does not run it: a picture saved proves
# nothing a test would.
function(corvale_pictures name)
  if(NOT CORVALE_BUILD_PICTURES)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/pictures/*.cpp)
  add_executable(${name} ${sources})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests AUTOMOC ON)
  target_compile_options(${name} PRIVATE ${CMAKE_CXX_COMPILE_OPTIONS_PIC})
  target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  # xcb: a picture asks the X server whether the window manager has drawn
  # the window's frame active (tests/support/WindowPicture.h).
  target_link_libraries(${name} PRIVATE corvale_test_support_qt ${ARG_LINKS} xcb)
  corvale_precompile(${name} TEST_QT)
endfunction()

# A program that draws a window into a PNG for people to look at (the
# screenshot.sh scripts); no test runs it.
function(corvale_screenshot name)
  if(NOT CORVALE_BUILD_PICTURES)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LINKS} xcb)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
endfunction()
