#pragma once

#include <cstdint>

// The help context ids of the modules dialog; data/help/Map.ini maps each to
// its topic.
namespace corvale::help {

inline constexpr std::uint32_t kLoadModules = 252;  // also the dialog's own
inline constexpr std::uint32_t kAddModules = 255;

}  // namespace corvale::help
