# The sanitizer build (scripts/build-sanitize.sh, in build-sanitize/): every
# program and test under AddressSanitizer (with its leak check) and
# UndefinedBehaviorSanitizer, any report ending the program that made it
# with a failure. -O1 builds quickly and keeps the reports' frames; the line
# tables (-g1) give each frame its line.
set(CMAKE_CXX_FLAGS_RELEASE "-O1 -g1 -DNDEBUG")
add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
add_link_options(-fsanitize=address,undefined)

# The options every run takes, built into each program (SanitizerDefaults.cpp),
# so that they reach whatever starts it: CTest, its listing of the tests, a
# test program run again in real windows, the console a test starts.
add_library(corvale_sanitizer_defaults OBJECT ${CMAKE_CURRENT_LIST_DIR}/SanitizerDefaults.cpp)
target_compile_definitions(corvale_sanitizer_defaults PRIVATE
  CORVALE_LEAK_SUPPRESSIONS="${CMAKE_CURRENT_LIST_DIR}/sanitizer-leaks.supp")

# Gives every program of `dir` and its subfolders the options above; called
# once all are declared. The programs are linked at a fixed address: the
# sanitizers' data holds a pointer for every check, and a program loaded
# anywhere has the loader fix each of them at every start, a fifth of a test
# program's start, which the sanitizer run pays once a test.
function(corvale_sanitize_programs dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
      target_link_libraries(${target} PRIVATE corvale_sanitizer_defaults)
      target_link_options(${target} PRIVATE -no-pie)
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    corvale_sanitize_programs(${subdir})
  endforeach()
endfunction()
