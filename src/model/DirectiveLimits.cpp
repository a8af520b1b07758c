#include "model/DirectiveLimits.h"

#include "model/HeaderLimits.h"
#include "model/LogFormatLimits.h"
#include "model/RegularExpressionLimits.h"
#include "model/ModelDetail.h"
#include "platform/TextUtil.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdint>
#include <map>
#include <optional>

namespace corvale {

using detail::StartsNoCase;

namespace {

// The word a refusal names, and why the server's Apache refuses it.
struct Refusal {
    std::string word;
    std::string why;
};
using Words = std::vector<std::string>;
using Verdict = std::optional<Refusal>;
using Check = Verdict (*)(const Words& words, ApacheLine line);

bool IsOneOf(std::string_view word, std::initializer_list<std::string_view> keywords)
{
    return std::any_of(keywords.begin(), keywords.end(),
                       [word](std::string_view keyword) { return EqualsNoCase(word, keyword); });
}

bool IsDigits(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), IsAsciiDigit);
}

bool IsDigitsAndDots(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return c == '.' || IsAsciiDigit(c); });
}

// A whole number of decimal digits, held at `limit` when it is larger.
long long DigitsValue(std::string_view digits, long long limit)
{
    long long value = 0;
    for (const char c : digits) {
        value = value * 10 + (c - '0');
        if (value > limit)
            return limit;
    }
    return value;
}

// Where the digits atoi reads begin: past white space and one sign,
// `negative` when that is a minus.
std::size_t AtoiDigitsStart(std::string_view text, bool& negative)
{
    std::size_t at = 0;
    while (at < text.size() && IsConfigSpace(text[at]))
        ++at;
    negative = at < text.size() && text[at] == '-';
    if (at < text.size() && (text[at] == '-' || text[at] == '+'))
        ++at;
    return at;
}

// The digits there, as many as there are.
std::string_view AtoiDigits(std::string_view text, bool& negative)
{
    const std::string_view digits = text.substr(AtoiDigitsStart(text, negative));
    std::size_t end = 0;
    while (end < digits.size() && IsAsciiDigit(digits[end]))
        ++end;
    return digits.substr(0, end);
}
std::string_view AtoiDigits(TemporaryString auto&& text, bool& negative) = delete;

// --- Keywords -------------------------------------------------------------

// A directive of one word that takes one of `keywords` only.
Verdict OneKeyword(const Words& words, std::initializer_list<std::string_view> keywords, const char* why)
{
    if (words.size() == 1 && !IsOneOf(words[0], keywords))
        return Refusal{words[0], why};
    return std::nullopt;
}

// Apache's FLAG.
Verdict OnOrOff(const Words& words, ApacheLine)
{
    return OneKeyword(words, {"On", "Off"}, "it takes On or Off only");
}

Verdict CacheNegotiatedDocs(const Words& words, ApacheLine line)
{
    if (line == ApacheLine::Apache13 && !words.empty())
        return Refusal{words[0], "Apache 1.3 takes CacheNegotiatedDocs alone, without a word after it"};
    return line == ApacheLine::Apache20 ? OnOrOff(words, line) : std::nullopt;
}

Verdict Order(const Words& words, ApacheLine)
{
    return OneKeyword(words, {"Allow,Deny", "Deny,Allow", "Mutual-failure"},
                      "the order is Allow,Deny, Deny,Allow or Mutual-failure, one word without blanks");
}

Verdict Satisfy(const Words& words, ApacheLine)
{
    return OneKeyword(words, {"any", "all"}, "it takes any or all");
}

Verdict XBitHack(const Words& words, ApacheLine)
{
    return OneKeyword(words, {"On", "Off", "Full"}, "it takes On, Off or Full");
}

Verdict ServerType(const Words& words, ApacheLine)
{
    return OneKeyword(words, {"standalone", "inetd"}, "it takes standalone or inetd");
}

Verdict LogLevel(const Words& words, ApacheLine)
{
    return OneKeyword(words, {"emerg", "alert", "crit", "error", "warn", "notice", "info", "debug"},
                      "the levels are emerg, alert, crit, error, warn, notice, info and debug");
}

Verdict IndexOrderDefault(const Words& words, ApacheLine)
{
    if (words.size() != 2)
        return std::nullopt;
    if (!IsOneOf(words[0], {"Ascending", "Descending"}))
        return Refusal{words[0], "the first word is Ascending or Descending"};
    if (!IsOneOf(words[1], {"Name", "Date", "Size", "Description"}))
        return Refusal{words[1], "the second word is Name, Date, Size or Description"};
    return std::nullopt;
}

Verdict ForceLanguagePriority(const Words& words, ApacheLine)
{
    bool none = false;
    bool other = false;
    for (const std::string& word : words) {
        if (!IsOneOf(word, {"None", "Prefer", "Fallback"}))
            return Refusal{word, "it takes Prefer, Fallback or None"};
        const bool isNone = EqualsNoCase(word, "None");
        if ((isNone && other) || (!isNone && none))
            return Refusal{word, "None stands alone, without Prefer or Fallback"};
        (isNone ? none : other) = true;
    }
    return std::nullopt;
}

Verdict DeflateFilterNote(const Words& words, ApacheLine)
{
    if (words.size() == 2 && !IsOneOf(words[0], {"Input", "Output", "Ratio"}))
        return Refusal{words[0], "the note's type is Input, Output or Ratio"};
    return std::nullopt;
}

// Each word a keyword of `keywords`, with a + or - before it where `merges`.
Verdict KeywordList(const Words& words, std::initializer_list<std::string_view> keywords, bool merges,
                    const std::string& why)
{
    for (const std::string& word : words) {
        std::string_view keyword = word;
        if (merges && !keyword.empty() && (keyword[0] == '+' || keyword[0] == '-'))
            keyword.remove_prefix(1);
        if (!IsOneOf(keyword, keywords))
            return Refusal{word, why};
    }
    return std::nullopt;
}

Verdict Options(const Words& words, ApacheLine)
{
    return KeywordList(words,
                       {"None", "All", "Indexes", "Includes", "IncludesNOEXEC", "FollowSymLinks",
                        "SymLinksIfOwnerMatch", "ExecCGI", "MultiViews"},
                       true,
                       "the options are None, All, Indexes, Includes, IncludesNOEXEC, FollowSymLinks, "
                       "SymLinksIfOwnerMatch, ExecCGI and MultiViews, each with + or - before it or not");
}

Verdict AllowOverride(const Words& words, ApacheLine)
{
    return KeywordList(words, {"All", "None", "AuthConfig", "FileInfo", "Indexes", "Limit", "Options"}, false,
                       "the groups are All, None, AuthConfig, FileInfo, Indexes, Limit and Options");
}

// --- IndexOptions -----------------------------------------------------------

// The keywords that set an option of their own.
bool IsIndexOption(std::string_view word, ApacheLine line)
{
    if (IsOneOf(word, {"FancyIndexing", "IconsAreLinks", "ScanHTMLTitles", "SuppressLastModified", "SuppressSize",
                       "SuppressDescription", "SuppressHTMLPreamble", "SuppressColumnSorting", "FoldersFirst",
                       "TrackModified", "IgnoreCase"}))
        return true;
    return line == ApacheLine::Apache20 &&
           IsOneOf(word, {"HTMLTable", "IgnoreClient", "SuppressIcon", "SuppressRules", "VersionSort", "XHTML"});
}

// A width after "NameWidth=" or "DescriptionWidth=": * or a number Apache
// reads as at least `least` (2.0 also takes one it reads as 0).
std::string WidthRefusal(std::string_view width, int least, std::string_view keyword, ApacheLine line)
{
    if (!width.empty() && width[0] == '*')
        return {};
    const int value = AtoiOf(width);
    if (value < least && (line == ApacheLine::Apache13 || value != 0))
        return std::string(keyword) + " is * or a number of characters from " + std::to_string(least) + " up";
    return {};
}

Verdict IndexOptions(const Words& words, ApacheLine line)
{
    // A None followed, without + or -, by an option that sets one.
    bool none = false;
    for (const std::string& word : words) {
        std::string_view option = word;
        const char merge = !option.empty() && (option[0] == '+' || option[0] == '-') ? option[0] : '\0';
        if (merge)
            option.remove_prefix(1);
        std::string why;
        if (IsIndexOption(option, line)) {
            if (!merge && none)
                why = "None stands alone: no other option without + or - after it";
        } else if (EqualsNoCase(option, "None")) {
            if (merge)
                why = "None takes no + or - before it";
            none = true;
        } else if (EqualsNoCase(option, "IconWidth") || EqualsNoCase(option, "IconHeight")) {
        } else if (StartsNoCase(option, "IconWidth=") || StartsNoCase(option, "IconHeight=")) {
            if (merge == '-')
                why = "a width or height after = takes no - before it";
        } else if (EqualsNoCase(option, "NameWidth") || EqualsNoCase(option, "DescriptionWidth")) {
            if (merge != '-')
                why = std::string(option) + " without a width stands only as -" + std::string(option);
        } else if (StartsNoCase(option, "NameWidth=") || StartsNoCase(option, "DescriptionWidth=")) {
            const bool name = StartsNoCase(option, "NameWidth=");
            const std::size_t equals = option.find('=');
            if (merge == '-')
                why = "a width after = takes no - before it";
            else
                why = WidthRefusal(option.substr(equals + 1), name ? 5 : 12, option.substr(0, equals), line);
        } else if (line == ApacheLine::Apache20 && (StartsNoCase(option, "Type=") || StartsNoCase(option, "Charset="))) {
        } else {
            why = std::string(ApacheName(line)) + " knows no index option " + word;
        }
        if (!why.empty())
            return Refusal{word, why};
    }
    return std::nullopt;
}

// --- Words of their own -------------------------------------------------------

Verdict UserDir(const Words& words, ApacheLine)
{
    if (words.size() == 1 && EqualsNoCase(words[0], "enabled"))
        return Refusal{words[0], "enabled is followed by the names of the users whose folders it enables"};
    return std::nullopt;
}

Verdict Script(const Words& words, ApacheLine)
{
    if (!words.empty() && words[0] == "TRACE")
        return Refusal{words[0], "no script may answer the TRACE method"};
    return std::nullopt;
}

// --- Numbers --------------------------------------------------------------------

// A number Apache reads with atoi, in `least`..`most`.
Verdict AtoiInRange(const Words& words, int least, int most)
{
    if (words.size() != 1)
        return std::nullopt;
    const int value = AtoiOf(words[0]);
    if (value < least || value > most)
        return Refusal{words[0], "it takes a number from " + std::to_string(least) +
                                     (most == INT_MAX ? " up" : " to " + std::to_string(most))};
    return std::nullopt;
}

Verdict DeflateBufferSize(const Words& words, ApacheLine)
{
    return AtoiInRange(words, 1, INT_MAX);
}
Verdict DeflateCompressionLevel(const Words& words, ApacheLine)
{
    return AtoiInRange(words, 1, 9);
}
Verdict DeflateMemLevel(const Words& words, ApacheLine)
{
    return AtoiInRange(words, 1, 9);
}
Verdict DeflateWindowSize(const Words& words, ApacheLine)
{
    return AtoiInRange(words, 1, 15);
}

// Read whole with strtol: digits after an optional sign, all of the word,
// above 0.
Verdict IsapiReadAheadBuffer(const Words& words, ApacheLine)
{
    if (words.size() != 1)
        return std::nullopt;
    std::string_view number = words[0];
    if (!number.empty() && number[0] == '+')
        number.remove_prefix(1);
    if (!IsDigits(number) || DigitsValue(number, 1) == 0)
        return Refusal{words[0], "it takes a number of bytes from 1 up"};
    return std::nullopt;
}

// --- Addresses and ports ------------------------------------------------------------

// An address of digits and dots is read as C's inet_aton reads it; a name
// is looked up on the server's own machine, which Corvale leaves to it.
std::string DottedAddressRefusal(const std::string& address)
{
    in_addr read{};
    if (!address.empty() && IsDigitsAndDots(address) && ::inet_aton(address.c_str(), &read) == 0)
        return "the address " + address + " is no address: up to four numbers separated by dots, each from 0 to 255";
    return {};
}

bool IsIpv6(const std::string& address)
{
    in6_addr read{};
    return ::inet_pton(AF_INET6, address.c_str(), &read) == 1;
}

// An address and port as Apache 2.0 takes them apart (apr_parse_addr_port):
// the digits at the word's end after a colon are the port, from 1 to
// 65535; a word of digits alone is a port; an address in brackets is an
// IPv6 address. `address` gets what stands before the port, which a
// virtual host only looks up (one it cannot find it passes by).
std::string ParsedAddressRefusal(const std::string& word, std::string& address, bool& hasPort)
{
    std::size_t digits = word.size();
    while (digits > 0 && IsAsciiDigit(word[digits - 1]))
        --digits;
    hasPort = false;
    address = word;
    const std::string portRange = "a port is a number from 1 to 65535";
    if (digits == 0) {
        hasPort = true;
        address.clear();
        return DigitsValue(word, 65536) < 1 || DigitsValue(word, 65536) > 65535 ? portRange : std::string();
    }
    if (word[digits - 1] == ':' && digits < word.size()) {
        if (digits == 1)
            return "an address stands before the colon";
        const long long port = DigitsValue(std::string_view(word).substr(digits), 65536);
        if (port < 1 || port > 65535)
            return portRange;
        hasPort = true;
        address = word.substr(0, digits - 1);
    }
    if (!address.empty() && address[0] == '[' &&
        (address.back() != ']' || !IsIpv6(address.substr(1, address.size() - 2))))
        return "an address in brackets is an IPv6 address, closed by ]";
    return {};
}

Verdict VirtualHost(const Words& words, ApacheLine line)
{
    for (const std::string& word : words) {
        std::string why;
        if (line == ApacheLine::Apache13) {
            // The port after the first colon, unless *, must read as a
            // number other than 0.
            const std::size_t colon = word.find(':');
            if (colon != std::string::npos && word.substr(colon + 1) != "*" && AtoiOf(word.substr(colon + 1)) == 0)
                why = "Apache 1.3 reads the port after the first colon, and needs a number there";
        } else {
            std::string candidate = word;
            if (candidate.size() > 2 && candidate.ends_with(":*"))
                candidate.resize(candidate.size() - 2);
            std::string address;
            bool hasPort = false;
            why = ParsedAddressRefusal(candidate, address, hasPort);
            if (why.empty() && address.empty())
                why = "a virtual host needs an address, * or _default_ before its port";
        }
        if (!why.empty())
            return Refusal{word, why};
    }
    return std::nullopt;
}

Verdict Listen(const Words& words, ApacheLine line)
{
    if (words.size() != 1)
        return std::nullopt;
    const std::string& word = words[0];
    std::string why;
    if (line == ApacheLine::Apache13) {
        // The address before the first colon, the port after it.
        const std::size_t colon = word.find(':');
        const std::string address = colon == std::string::npos ? std::string() : word.substr(0, colon);
        std::string_view port = colon == std::string::npos ? std::string_view(word)
                                                           : std::string_view(word).substr(colon + 1);
        if (!port.empty() && port[0] == '+')
            port.remove_prefix(1);
        if (colon == 0)
            why = "an address stands before the colon";
        else if (!IsDigits(port) || DigitsValue(port, 65536) < 1 || DigitsValue(port, 65536) > 65535)
            why = "a port is a number from 1 to 65535";
        else if (address.starts_with("["))
            why = "Apache 1.3 reads no IPv6 address";
        else
            why = DottedAddressRefusal(address);
    } else {
        std::string address;
        bool hasPort = false;
        why = ParsedAddressRefusal(word, address, hasPort);
        if (why.empty() && !hasPort)
            why = "a port ends the word, after a colon when an address stands before it";
        if (why.empty())
            why = DottedAddressRefusal(address);
    }
    if (!why.empty())
        return Refusal{word, why};
    return std::nullopt;
}

// ServerName: 1.3 takes any name. 2.0 reads the text after the first colon
// as a port, the number atoi reads there, and refuses a port outside 1 to
// 65535: none at all, 0, a number too large (one past its range is refused
// even where 2.0 on 64-bit longs would cut it to a port: 2.0 on 32-bit
// longs reads it as none), or an IPv6 address, whose first colon lies
// inside it.
std::string ServerNameRefusal(const std::string& name, ApacheLine line)
{
    if (line == ApacheLine::Apache13)
        return {};
    const std::size_t colon = name.find(':');
    if (colon == std::string::npos)
        return {};
    bool negative = false;
    const long long port = DigitsValue(AtoiDigits(std::string_view(name).substr(colon + 1), negative), 65536);
    if (!negative && port >= 1 && port <= 65535)
        return {};
    // An IPv6 address: in brackets, or hexadecimal groups, one of them
    // empty maybe, before colons.
    const bool address =
        name.starts_with('[') || (name.find(':', colon + 1) != std::string::npos &&
                                  std::all_of(name.begin(), name.begin() + static_cast<std::ptrdiff_t>(colon),
                                              [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); }));
    return name + " cannot be written: Apache 2.0 reads what follows the first colon of a ServerName as its port, " +
           (address ? std::string("so it cannot read an IPv6 address there, ")
                    : "and takes only a port from 1 to 65535, ") +
           "and would refuse it. Give a host name, or one followed by :port";
}

// --- Regular expressions -------------------------------------------------------------

Verdict RegularExpression(const std::string& expression, ApacheLine line)
{
    const std::string why = RegularExpressionRefusal(expression, line);
    if (!why.empty())
        return Refusal{expression, why};
    return std::nullopt;
}

Verdict FirstWordExpression(const Words& words, ApacheLine line)
{
    return words.empty() ? std::nullopt : RegularExpression(words[0], line);
}

Verdict RedirectMatch(const Words& words, ApacheLine line)
{
    if (words.empty())
        return std::nullopt;
    const bool status =
        IsOneOf(words[0], {"gone", "permanent", "temp", "seeother"}) || IsAsciiDigit(words[0].front());
    const std::size_t at = status ? 1 : 0;
    return at < words.size() ? RegularExpression(words[at], line) : std::nullopt;
}

// SetEnvIf: an attribute, an expression and at least one variable.
Verdict SetEnvIf(const Words& words, ApacheLine line)
{
    if (words.empty())
        return std::nullopt;
    if (words.size() == 1)
        return Refusal{words[0], "the regular expression is missing after it"};
    if (Verdict refused = RegularExpression(words[1], line))
        return refused;
    if (words.size() == 2)
        return Refusal{words[1], "the variable to set is missing after the regular expression"};
    return std::nullopt;
}

// BrowserMatch: an expression and at least one variable.
Verdict BrowserMatch(const Words& words, ApacheLine line)
{
    if (words.empty())
        return std::nullopt;
    if (Verdict refused = RegularExpression(words[0], line))
        return refused;
    if (words.size() == 1)
        return Refusal{words[0], "the variable to set is missing after the regular expression"};
    return std::nullopt;
}

// The directives with a check, by their names in upper case.
const std::map<std::string, Check>& Checks()
{
    static const std::map<std::string, Check> checks = {
        {"ALIASMATCH", FirstWordExpression},
        {"ALLOWOVERRIDE", AllowOverride},
        {"AUTHAUTHORITATIVE", OnOrOff},
        {"BROWSERMATCH", BrowserMatch},
        {"BROWSERMATCHNOCASE", BrowserMatch},
        {"CACHENEGOTIATEDDOCS", CacheNegotiatedDocs},
        {"DEFLATEBUFFERSIZE", DeflateBufferSize},
        {"DEFLATECOMPRESSIONLEVEL", DeflateCompressionLevel},
        {"DEFLATEFILTERNOTE", DeflateFilterNote},
        {"DEFLATEMEMLEVEL", DeflateMemLevel},
        {"DEFLATEWINDOWSIZE", DeflateWindowSize},
        {"EXTENDEDSTATUS", OnOrOff},
        {"FORCELANGUAGEPRIORITY", ForceLanguagePriority},
        {"INDEXOPTIONS", IndexOptions},
        {"INDEXORDERDEFAULT", IndexOrderDefault},
        {"ISAPIAPPENDLOGTOERRORS", OnOrOff},
        {"ISAPIAPPENDLOGTOQUERY", OnOrOff},
        {"ISAPIFAKEASYNC", OnOrOff},
        {"ISAPILOGNOTSUPPORTED", OnOrOff},
        {"ISAPIREADAHEADBUFFER", IsapiReadAheadBuffer},
        {"LISTEN", Listen},
        {"LOGLEVEL", LogLevel},
        {"MODMIMEUSEPATHINFO", OnOrOff},
        {"OPTIONS", Options},
        {"ORDER", Order},
        {"REDIRECTMATCH", RedirectMatch},
        {"SATISFY", Satisfy},
        {"SCRIPT", Script},
        {"SCRIPTALIASMATCH", FirstWordExpression},
        {"SERVERTYPE", ServerType},
        {"SETENVIF", SetEnvIf},
        {"SETENVIFNOCASE", SetEnvIf},
        {"USERDIR", UserDir},
        {"VIRTUALHOST", VirtualHost},
        {"XBITHACK", XBitHack},
    };
    return checks;
}

// --- Rules that say the whole refusal in their own words ------------------------

using Judge = std::string (*)(const Words& words, ApacheLine line);

std::string Header(const Words& words, ApacheLine line)
{
    return HeaderLineRefusal("Header", words, line);
}
std::string RequestHeader(const Words& words, ApacheLine line)
{
    return HeaderLineRefusal("RequestHeader", words, line);
}
// An expiry time: ExpiresDefault's word, ExpiresByType's second.
std::string ExpiresDefault(const Words& words, ApacheLine)
{
    return words.empty() ? std::string() : ExpiryCodeRefusal(words[0]);
}
std::string ExpiresByType(const Words& words, ApacheLine)
{
    return words.size() < 2 ? std::string() : ExpiryCodeRefusal(words[1]);
}
// A format: LogFormat's first word, CustomLog's second (a nickname, which
// holds no %, reads as a format without a specifier).
std::string LogFormat(const Words& words, ApacheLine line)
{
    return words.empty() ? std::string() : LogFormatRefusal(words[0], line);
}
std::string CustomLog(const Words& words, ApacheLine line)
{
    return words.size() < 2 ? std::string() : LogFormatRefusal(words[1], line);
}
std::string ServerName(const Words& words, ApacheLine line)
{
    return words.empty() ? std::string() : ServerNameRefusal(words[0], line);
}

const std::map<std::string, Judge>& Judges()
{
    static const std::map<std::string, Judge> judges = {
        {"CUSTOMLOG", CustomLog},
        {"EXPIRESBYTYPE", ExpiresByType},
        {"EXPIRESDEFAULT", ExpiresDefault},
        {"HEADER", Header},
        {"LOGFORMAT", LogFormat},
        {"REQUESTHEADER", RequestHeader},
        {"SERVERNAME", ServerName},
    };
    return judges;
}

}  // namespace

int AtoiOf(std::string_view text)
{
    bool negative = false;
    std::size_t at = AtoiDigitsStart(text, negative);
    // strtol holds the number at LONG_MAX (LONG_MIN below 0); atoi then
    // keeps its low 32 bits.
    constexpr unsigned long long kLongMax = 9223372036854775807ULL;
    unsigned long long value = 0;
    for (; at < text.size() && IsAsciiDigit(text[at]); ++at) {
        value = value * 10 + static_cast<unsigned long long>(text[at] - '0');
        if (value > kLongMax + (negative ? 1 : 0)) {
            value = kLongMax + (negative ? 1 : 0);
            while (at < text.size() && IsAsciiDigit(text[at]))
                ++at;
            break;
        }
    }
    const unsigned long long bits = negative ? 0 - value : value;
    return static_cast<int>(static_cast<std::uint32_t>(bits & 0xffffffffULL));
}

std::string WordsRefusal(std::string_view directive, const std::vector<std::string>& words, ApacheLine line)
{
    if (const auto judge = Judges().find(ToUpper(directive)); judge != Judges().end())
        return judge->second(words, line);
    const auto check = Checks().find(ToUpper(directive));
    if (check == Checks().end())
        return {};
    const Verdict refused = check->second(words, line);
    if (!refused)
        return {};
    return "\"" + refused->word + "\" cannot be written in " + std::string(directive) + ": " + ApacheName(line) +
           " would refuse it, and the server would not start (" + refused->why + ").";
}

}  // namespace corvale
