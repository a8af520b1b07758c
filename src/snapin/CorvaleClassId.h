#pragma once

namespace corvale {

// The class id under which Corvale's snap-in registers, and the file name of
// the shared library that holds it (beside the corvale executable).
inline constexpr const char* kCorvaleClassId = "Corvale.Corvale";
inline constexpr const char* kCorvaleLibraryName = "libcorvale_snapin.so";

}  // namespace corvale
