# Each source compiles on its own in the build the README gives, so that a
# file using a name of Corvale's that none of its includes declares, itself
# or through theirs, fails there and every file has its own command in
# compile_commands.json for an editor (which reads each file alone, so it
# also names a missing include of the standard library's or
# Qt's, whose common headers that build precompiles once for the UI
# libraries and the widget tests); each header of src/ compiles there
# alone too, without them (corvale_check_headers). CORVALE_UNITY_BUILD (the
# sanitizer build, where CI needs the time) compiles each library and test
# program as one source instead: the standard library's, GoogleTest's and
# Qt's headers are then read and their inline code generated once per
# target, which is most of the build's time. Names in a file's anonymous
# namespace must therefore differ across its folder, and each test file
# keeps its fixtures, tables and case types in a namespace named after it.
# The standard library's headers that the precompiled sets below share: one
# list for every set, so that the libraries and the tests take the same.
set(CORVALE_PRECOMPILED_STD_HEADERS
    <algorithm> <cstdint> <filesystem> <functional> <map> <memory> <optional> <set> <string> <string_view>
    <unordered_map> <utility> <vector>)

# Corvale's own compile options, given to each of its targets (never to a
# whole folder, so that a project building Corvale's folders keeps its own):
# the warnings, as errors too where CORVALE_WERROR asks (CI does; a user's
# build does not fail on a new compiler's warning unless they ask), and in
# the sanitizer build the sanitizers (cmake/Sanitize.cmake).
add_library(corvale_warnings INTERFACE)
target_compile_options(corvale_warnings INTERFACE -Wall -Wextra
  # Controls are declared with designated initializers that name only the
  # options they set; the rest keep their defaults on purpose.
  -Wno-missing-field-initializers)
if(CORVALE_WERROR)
  target_compile_options(corvale_warnings INTERFACE -Werror)
endif()

if(CORVALE_SANITIZE)
  include(${CMAKE_CURRENT_LIST_DIR}/Sanitize.cmake)
endif()

function(corvale_options name)
  target_link_libraries(${name} PRIVATE corvale_warnings)
  if(CORVALE_SANITIZE)
    corvale_sanitize(${name})
  endif()
endfunction()

function(corvale_unity name)
  if(CORVALE_UNITY_BUILD)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 0)
  endif()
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
  corvale_options(${name})
  get_target_property(links ${name} LINK_LIBRARIES)
  if(links MATCHES "Qt6::")
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
  endif()
  if(links MATCHES "Qt6::Widgets" AND TARGET corvale_widget_headers)
    target_precompile_headers(${name} REUSE_FROM corvale_widget_headers)
  elseif(NOT links MATCHES "Qt6::" AND TARGET corvale_std_headers)
    target_precompile_headers(${name} REUSE_FROM corvale_std_headers)
  endif()
  corvale_unity(${name})
  if(NOT CORVALE_UNITY_BUILD)
    set(headers ${sources})
    list(FILTER headers INCLUDE REGEX "\\.h$")
    corvale_check_headers(${name} ${headers})
  endif()
endfunction()

# Each header of a library compiles on its own: a source of one line that
# includes it, compiled without the precompiled headers and with only what
# the library gives the code that uses it (its public folders, definitions
# and links). A header that uses a name of the standard library's, Qt's or
# Corvale's that none of its includes declares, themselves or through
# theirs, fails there, however the library's own sources happen to include
# it; one that gets a name only through another header it includes still
# compiles. The build that compiles each file on its own checks them; the
# unity build leaves them to it.
function(corvale_check_headers name)
  set(checks)
  foreach(header IN LISTS ARGN)
    file(RELATIVE_PATH included ${PROJECT_SOURCE_DIR}/src ${header})
    set(check ${CMAKE_CURRENT_BINARY_DIR}/header_check/${included}.cpp)
    file(CONFIGURE OUTPUT ${check} CONTENT "#include \"${included}\"\n")
    list(APPEND checks ${check})
  endforeach()
  add_library(${name}_header_check OBJECT ${checks})
  target_link_libraries(${name}_header_check PRIVATE ${name})
  corvale_options(${name}_header_check)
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
  corvale_options(${name})
  corvale_unity(${name})
  if(ARG_QT)
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
    target_link_libraries(${name} PRIVATE corvale_test_support_qt)
    if(TARGET corvale_test_headers_qt)
      target_precompile_headers(${name} REUSE_FROM corvale_test_headers_qt)
    endif()
  else()
    target_link_libraries(${name} PRIVATE corvale_test_support)
    # Not for the tests of the layers on Qt Core, which Qt has compiled as
    # position-independent code: headers compiled without Qt do not fit them.
    if(TARGET corvale_test_headers AND NOT ARG_LINKS MATCHES "Qt6::|corvale_transport|corvale_connections")
      target_precompile_headers(${name} REUSE_FROM corvale_test_headers)
    endif()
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
  target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  if(TARGET corvale_test_headers_qt)
    target_precompile_headers(${name} REUSE_FROM corvale_test_headers_qt)
  endif()
  # xcb: a picture asks the X server whether the window manager has drawn
  # the window's frame active (tests/support/WindowPicture.h).
  target_link_libraries(${name} PRIVATE corvale_test_support_qt ${ARG_LINKS} xcb)
  corvale_options(${name})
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
  corvale_options(${name})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
endfunction()
