// The sanitizers' options in every program of the sanitizer build
// (cmake/Sanitize.cmake). Any report fails the run: the first error ends
// the program, and so does a leak at its end. Options in the environment
// (ASAN_OPTIONS and the like) are read after these.

#define CORVALE_SANITIZER_DEFAULT extern "C" __attribute__((visibility("default"), used)) const char*

CORVALE_SANITIZER_DEFAULT __asan_default_options()
{
    // Stack frames outlive their function for a while, so that a view or a
    // reference into a local that has returned is caught when used. A
    // snap-in library holds a copy of the console's library and binds to
    // the program's copy of it, as meant: a global defined twice is
    // reported only where the two differ.
    return "halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:"
           "strict_init_order=1:detect_odr_violation=1";
}

CORVALE_SANITIZER_DEFAULT __ubsan_default_options()
{
    return "halt_on_error=1:print_stacktrace=1";
}

// Leaks of the system's and Qt's own libraries only: never Corvale's.
CORVALE_SANITIZER_DEFAULT __lsan_default_options()
{
    return "suppressions=" CORVALE_LEAK_SUPPRESSIONS;
}
