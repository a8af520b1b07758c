# The flags of a Release build, as CMake takes them when it first configures
# a build folder (CMakeLists.txt names this file before project()); a value
# the user gives, -DCMAKE_CXX_FLAGS_RELEASE=..., is kept. -O2 builds a fifth
# faster than -O3 or -O2 -g, which matters on small CI machines. The
# sanitizer build (cmake/Sanitize.cmake) takes -O1, which builds quickly and
# keeps the reports' frames, and line tables (-g1), which give each frame
# its line.
if(CORVALE_SANITIZE)
  set(CMAKE_CXX_FLAGS_RELEASE_INIT "-O1 -g1 -DNDEBUG")
else()
  set(CMAKE_CXX_FLAGS_RELEASE_INIT "-O2 -DNDEBUG")
endif()
