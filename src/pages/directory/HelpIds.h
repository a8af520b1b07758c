#pragma once

#include <cstdint>

// The help context ids of the directory pages and their dialogs;
// data/help/Map.ini maps each to its topic.
namespace corvale::help {

// Directory Security: the page and its Allow box, then its other values.
inline constexpr std::uint32_t kDirectorySecurity = 101;
inline constexpr std::uint32_t kSecurityDeny = 102;
inline constexpr std::uint32_t kSecurityOrder = 103;
inline constexpr std::uint32_t kSecurityAuthAuthoritative = 118;
inline constexpr std::uint32_t kSecurityAuthGroupFile = 119;
inline constexpr std::uint32_t kSecurityAuthUserFile = 120;
// Require, and the handler set beside it.
inline constexpr std::uint32_t kSecurityRequire = 217;
inline constexpr std::uint32_t kSecuritySatisfy = 218;
inline constexpr std::uint32_t kSecurityAllowOverride = 220;
// The Options editor, its entry and the page's buttons that open them.
inline constexpr std::uint32_t kDirectoryOptions = 219;

// Home Directory: the page and its DocumentRoot, then its other values.
inline constexpr std::uint32_t kHomeDirectory = 209;
inline constexpr std::uint32_t kHomeUserDir = 200;
inline constexpr std::uint32_t kHomeUser = 225;
inline constexpr std::uint32_t kHomeGroup = 226;
// A redirect's status, URL path and target, and its regular expression.
inline constexpr std::uint32_t kHomeRedirect = 110;
inline constexpr std::uint32_t kHomeRedirectMatch = 111;

// Custom Errors: the page, its list and its entry's document.
inline constexpr std::uint32_t kCustomErrors = 221;

// ISAPI Extensions: the page and its files, then its other values.
inline constexpr std::uint32_t kIsapiFiles = 159;
inline constexpr std::uint32_t kIsapiFakeAsync = 160;
inline constexpr std::uint32_t kIsapiLogNotSupported = 161;
inline constexpr std::uint32_t kIsapiReadAheadBuffer = 162;
inline constexpr std::uint32_t kIsapiAppendLogToQuery = 158;
inline constexpr std::uint32_t kIsapiAppendLogToErrors = 157;

}  // namespace corvale::help
