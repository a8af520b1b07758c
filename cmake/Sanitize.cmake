# The sanitizer build (scripts/build-sanitize.sh, in build-sanitize/): every
# program and test under AddressSanitizer (with its leak check) and
# UndefinedBehaviorSanitizer, any report ending the program that made it
# with a failure. Each of Corvale's targets takes them (corvale_options).
add_library(corvale_sanitizers INTERFACE)
target_compile_options(corvale_sanitizers INTERFACE
  -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
target_link_options(corvale_sanitizers INTERFACE -fsanitize=address,undefined)

# The options every run takes, built into each program (SanitizerDefaults.cpp),
# so that they reach whatever starts it: CTest, its listing of the tests, a
# test program run again in real windows, the console a test starts.
add_library(corvale_sanitizer_defaults OBJECT ${CMAKE_CURRENT_LIST_DIR}/SanitizerDefaults.cpp)
target_compile_definitions(corvale_sanitizer_defaults PRIVATE
  CORVALE_LEAK_SUPPRESSIONS="${CMAKE_CURRENT_LIST_DIR}/sanitizer-leaks.supp")
target_link_libraries(corvale_sanitizer_defaults PRIVATE corvale_warnings corvale_sanitizers)

# Puts one target under the sanitizers. A program is linked at a fixed
# address too: the sanitizers' data holds a pointer for every check, and a
# program loaded anywhere has the loader fix each of them at every start, a
# fifth of a test program's start, which the sanitizer run pays once a test.
function(corvale_sanitize name)
  target_link_libraries(${name} PRIVATE corvale_sanitizers)
  get_target_property(type ${name} TYPE)
  if(type STREQUAL "EXECUTABLE")
    target_link_libraries(${name} PRIVATE corvale_sanitizer_defaults)
    target_link_options(${name} PRIVATE -no-pie)
  endif()
endfunction()
