#pragma once

#include <cstdint>

// The help context ids of the server pages and the Documents page's dialogs;
// data/help/Map.ini maps each to its topic. The HTTP Headers page takes its
// ids from dialogs/headers_logs/HelpIds.h, beside its editors'.
namespace corvale::help {

inline constexpr std::uint32_t kIndexIgnore = 131;
inline constexpr std::uint32_t kIndexOptions = 132;
inline constexpr std::uint32_t kIndexOrderDefault = 133;
inline constexpr std::uint32_t kReadmeName = 134;
inline constexpr std::uint32_t kHeaderName = 135;
inline constexpr std::uint32_t kDirectoryIndex = 140;
inline constexpr std::uint32_t kGlobalPropertiesBasic = 202;
inline constexpr std::uint32_t kServerRoot = 203;
inline constexpr std::uint32_t kTimeout = 204;
inline constexpr std::uint32_t kCoreDumpDirectory = 205;
inline constexpr std::uint32_t kGlobalPropertiesAdvanced = 206;
inline constexpr std::uint32_t kScoreBoardFile = 207;
inline constexpr std::uint32_t kServerSettings = 208;
inline constexpr std::uint32_t kServerAlias = 210;
inline constexpr std::uint32_t kServerAdmin = 211;
inline constexpr std::uint32_t kIndexOption = 219;
inline constexpr std::uint32_t kLockFile = 223;
inline constexpr std::uint32_t kListen = 224;
inline constexpr std::uint32_t kVirtualHost = 256;

}  // namespace corvale::help
