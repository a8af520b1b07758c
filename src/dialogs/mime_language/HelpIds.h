#pragma once

#include <cstdint>

// The help context ids of the MIME, language and icon dialogs, their entry
// dialogs and the action and script entries; data/help/Map.ini maps each to
// its topic.
namespace corvale::help {

inline constexpr std::uint32_t kScriptEntry = 105;
inline constexpr std::uint32_t kActionEntry = 106;

inline constexpr std::uint32_t kIconDescriptions = 125;  // also the icon dialog's own
inline constexpr std::uint32_t kIcons = 126;
inline constexpr std::uint32_t kIconsByEncoding = 127;
inline constexpr std::uint32_t kIconsByType = 128;
inline constexpr std::uint32_t kDefaultIcon = 129;

inline constexpr std::uint32_t kMimeConfiguration = 171;  // also its Encoding list
inline constexpr std::uint32_t kMimeHandlers = 172;
inline constexpr std::uint32_t kInputFilters = 173;
inline constexpr std::uint32_t kOutputFilters = 175;
inline constexpr std::uint32_t kMimeTypes = 176;
inline constexpr std::uint32_t kMimeUsePathInfo = 178;
inline constexpr std::uint32_t kMultiviewsMatch = 179;
inline constexpr std::uint32_t kTypesConfig = 187;

inline constexpr std::uint32_t kLanguages = 190;  // also the language dialog's own
inline constexpr std::uint32_t kLanguagePriority = 191;
inline constexpr std::uint32_t kCharsets = 192;
inline constexpr std::uint32_t kForceLanguagePriority = 193;
inline constexpr std::uint32_t kCacheNegotiatedDocs = 194;
inline constexpr std::uint32_t kDefaultLanguage = 195;
inline constexpr std::uint32_t kDefaultCharset = 196;

}  // namespace corvale::help
