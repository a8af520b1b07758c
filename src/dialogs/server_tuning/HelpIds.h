#pragma once

#include <cstdint>

// The help context ids of the server tuning dialogs (advanced settings,
// performance, environment variables, aliases); data/help/Map.ini maps each
// to its topic.
namespace corvale::help {

// Advanced Server Settings: the dialog's own id is its image map base's.
inline constexpr std::uint32_t kImapBase = 146;
inline constexpr std::uint32_t kImapDefault = 147;
inline constexpr std::uint32_t kImapMenu = 148;
inline constexpr std::uint32_t kScripts = 105;
inline constexpr std::uint32_t kActions = 106;
inline constexpr std::uint32_t kSsiEndTag = 150;
inline constexpr std::uint32_t kSsiErrorMsg = 151;
inline constexpr std::uint32_t kSsiStartTag = 152;
inline constexpr std::uint32_t kSsiTimeFormat = 153;
inline constexpr std::uint32_t kSsiUndefinedEcho = 154;
inline constexpr std::uint32_t kXBitHack = 155;
inline constexpr std::uint32_t kDeflateBufferSize = 236;
inline constexpr std::uint32_t kDeflateCompressionLevel = 237;
inline constexpr std::uint32_t kDeflateFilterNote = 238;
inline constexpr std::uint32_t kDeflateMemLevel = 239;
inline constexpr std::uint32_t kDeflateWindowSize = 240;
inline constexpr std::uint32_t kKeepAlive = 212;
inline constexpr std::uint32_t kKeepAliveTimeout = 213;
inline constexpr std::uint32_t kMaxKeepAliveRequests = 214;

// Performance Settings: the dialog's own id is its level's and
// ExtendedStatus's.
inline constexpr std::uint32_t kPerformance = 198;
inline constexpr std::uint32_t kCacheRoot = 242;
inline constexpr std::uint32_t kCacheMaxExpire = 232;
inline constexpr std::uint32_t kCacheSize = 243;
inline constexpr std::uint32_t kMaxRequestsPerChild = 227;
inline constexpr std::uint32_t kThreadsPerChild = 228;
inline constexpr std::uint32_t kStartServers = 229;
inline constexpr std::uint32_t kMaxClients = 230;
inline constexpr std::uint32_t kMinSpareServers = 253;
inline constexpr std::uint32_t kMaxSpareServers = 254;

// Environment Variables: the dialog's own id is PassEnv's.
inline constexpr std::uint32_t kEnvironment = 142;
inline constexpr std::uint32_t kSetEnv = 143;
inline constexpr std::uint32_t kUnsetEnv = 144;

inline constexpr std::uint32_t kAliases = 713;
inline constexpr std::uint32_t kAliasEntry = 714;

}  // namespace corvale::help
