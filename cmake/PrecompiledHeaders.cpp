// Nothing of its own: the target that builds a set of precompiled headers
// (src/CMakeLists.txt, tests/support/CMakeLists.txt) with the same flags as
// the targets that take them.
