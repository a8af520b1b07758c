#pragma once

#include <cstdint>

// The help context ids of the HTTP Headers page, its editors and the log
// and server alias dialogs; data/help/Map.ini maps each to its topic.
namespace corvale::help {

inline constexpr std::uint32_t kHeadersPage = 701;
inline constexpr std::uint32_t kExpiry = 702;
inline constexpr std::uint32_t kMimeMap = 703;
inline constexpr std::uint32_t kHeaderEditor = 704;
inline constexpr std::uint32_t kHeaderEntry = 705;
inline constexpr std::uint32_t kExpiryEditor = 706;
inline constexpr std::uint32_t kExpiryEntry = 707;
inline constexpr std::uint32_t kServerAliases = 708;
inline constexpr std::uint32_t kAddServerAlias = 709;
inline constexpr std::uint32_t kTransferLog = 710;
inline constexpr std::uint32_t kCookieLog = 711;
inline constexpr std::uint32_t kErrorLog = 712;
inline constexpr std::uint32_t kCustomLog = 715;

}  // namespace corvale::help
