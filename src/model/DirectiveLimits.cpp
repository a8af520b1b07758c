#include "model/DirectiveLimits.h"

#include "model/AddressLimits.h"
#include "model/HeaderLimits.h"
#include "model/LogFormatLimits.h"
#include "model/RegularExpressionLimits.h"
#include "model/ModelDetail.h"
#include "platform/TextUtil.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <utility>

namespace corvale {

using detail::StartsNoCase;

namespace {

// The word a refusal names, and why the server's Apache refuses it.
struct Refusal {
    std::string word;
    std::string why;
    // Taken by the server, but read otherwise than written: `why` says how.
    bool misread = false;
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

// Where the digits atoi reads begin: past white space and one sign,
// `negative` when that is a minus.
std::size_t AtoiDigitsStart(std::string_view text, bool& negative)
{
    std::size_t at = PastConfigSpace(text);
    negative = at < text.size() && text[at] == '-';
    if (at < text.size() && (text[at] == '-' || text[at] == '+'))
        ++at;
    return at;
}

// --- Keywords -------------------------------------------------------------

// A directive of one word that takes one of `keywords` only.
Verdict OneKeyword(const Words& words, std::initializer_list<std::string_view> keywords, const char* why)
{
    if (words.size() == 1 && !IsOneOf(words[0], keywords))
        return Refusal{words[0], why};
    return std::nullopt;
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
    if (words.size() == 1 && (EqualsNoCase(words[0], "enabled") || EqualsNoCase(words[0], "enable")))
        return Refusal{words[0], words[0] + " is followed by the names of the users whose folders it enables"};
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

// 1.3's proxy reads its cache's numbers with sscanf, and refuses a word
// that does not begin with one (a float, an integer); 2.0's with atol.
Verdict ScannedNumber(const Words& words, ApacheLine line, bool integer)
{
    double real = 0;
    int whole = 0;
    if (line == ApacheLine::Apache13 && words.size() == 1 &&
        (integer ? std::sscanf(words[0].c_str(), "%d", &whole) : std::sscanf(words[0].c_str(), "%lf", &real)) != 1)
        return Refusal{words[0], integer ? "Apache 1.3 takes a whole number of kilobytes"
                                         : "Apache 1.3 takes a number of seconds"};
    return std::nullopt;
}
Verdict CacheMaxExpire(const Words& words, ApacheLine line)
{
    return ScannedNumber(words, line, false);
}
Verdict CacheSize(const Words& words, ApacheLine line)
{
    return ScannedNumber(words, line, true);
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
    if (!IsDigits(number) || detail::DigitsValue(number, 1) == 0)
        return Refusal{words[0], "it takes a number of bytes from 1 up"};
    return std::nullopt;
}

// --- Addresses and ports ------------------------------------------------------------

Verdict VirtualHost(const Words& words, ApacheLine line)
{
    for (const std::string& word : words)
        if (AddressVerdict verdict = VirtualHostAddressRefusal(word, line); !verdict.why.empty())
            return Refusal{word, std::move(verdict.why), verdict.misread};
    return std::nullopt;
}

Verdict Listen(const Words& words, ApacheLine line)
{
    if (AddressVerdict verdict = ListenRefusal(words[0], line); !verdict.why.empty())
        return Refusal{words[0], std::move(verdict.why), verdict.misread};
    return std::nullopt;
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
    return RegularExpression(words[0], line);
}

// What ap_is_url takes for a URL: a scheme of letters, digits, +, - and .
// before a colon.
bool IsUrl(std::string_view url)
{
    const std::size_t colon = url.find(':');
    return colon != 0 && colon != std::string_view::npos &&
           std::all_of(url.begin(), url.begin() + static_cast<std::ptrdiff_t>(colon), [](char c) {
               return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
           });
}

// Redirect and RedirectMatch: an optional status (gone, permanent, temp,
// seeother, or a word that begins with a digit, read by atoi), the path
// (an expression for RedirectMatch), and the URL a redirect (a status from
// 300 to 399) needs and any other status refuses. A first word that is no
// status is the path, the second the URL, and a third is not read.
Verdict RedirectWords(const Words& words, ApacheLine line, bool expression)
{
    const std::optional<int> named = RedirectStatus(words[0]);
    const int status = named.value_or(302);
    const std::size_t path = named ? 1 : 0;
    const std::optional<std::string> url =
        path + 1 < words.size() ? std::optional<std::string>(words[path + 1]) : std::nullopt;
    if (expression) {
        if (Verdict refused = RegularExpression(words[path], line))
            return refused;
    }
    const std::string shown = path == 1 ? words[0] : "302";
    if (status >= 300 && status < 400) {
        if (!url)
            return Refusal{words[path], "the status " + shown + " redirects, and the URL to send to is missing after "
                                        "the path"};
        if (!expression && !IsUrl(*url))
            return Refusal{*url, "the URL to send to begins with a scheme and a colon, as in http://"};
    } else if (url) {
        return Refusal{*url,
                       "the status " + words[0] + " is no redirect (300 to 399), and takes no URL after the path"};
    }
    return std::nullopt;
}

Verdict Redirect(const Words& words, ApacheLine line)
{
    return RedirectWords(words, line, false);
}

Verdict RedirectMatch(const Words& words, ApacheLine line)
{
    return RedirectWords(words, line, true);
}

// A pattern of SetEnvIf or BrowserMatch: 2.0 reads one whose every special
// character (^.$|()[]*+?{}) has a backslash before it, and every backslash a
// special character or a backslash after it but maybe the last, as the text
// it spells, and compiles no expression of it.
bool IsLiteralPattern(std::string_view pattern)
{
    bool escaped = false;
    for (const char c : pattern) {
        const bool special = std::string_view("^.$|()[]*+?{}").find(c) != std::string_view::npos;
        if (c == '\\')
            escaped = !escaped;
        else if (special != escaped)
            return false;
        else
            escaped = false;
    }
    return true;
}

// The pattern and the variables after it, from `at`: a pattern (which 2.0
// compiles unless it spells a text), and at least one variable before the
// first empty word.
Verdict PatternAndVariables(const Words& words, std::size_t at, ApacheLine line)
{
    if (at >= words.size() || words[at].empty())
        return Refusal{at > 0 ? words[at - 1] : std::string(), "the regular expression is missing after it"};
    const std::string& pattern = words[at];
    if (line == ApacheLine::Apache13 || !IsLiteralPattern(pattern)) {
        if (Verdict refused = RegularExpression(pattern, line))
            return refused;
    }
    if (at + 1 >= words.size() || words[at + 1].empty())
        return Refusal{pattern, "the variable to set is missing after the regular expression"};
    return std::nullopt;
}

// SetEnvIf: an attribute, a pattern and at least one variable. 2.0 compiles
// an attribute of other characters than letters, digits, - and _ as an
// expression too, for the names of the headers it matches.
Verdict SetEnvIf(const Words& words, ApacheLine line)
{
    if (words.empty() || words[0].empty())
        return Refusal{std::string(), "the attribute or header is missing"};
    const std::string& name = words[0];
    const bool plain = std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_';
    });
    if (line == ApacheLine::Apache20 && !plain) {
        if (Verdict refused = RegularExpression(name, line))
            return refused;
    }
    return PatternAndVariables(words, 1, line);
}

// BrowserMatch: a pattern and at least one variable.
Verdict BrowserMatch(const Words& words, ApacheLine line)
{
    return PatternAndVariables(words, 0, line);
}

// ErrorDocument: a status code, read by atoi, that the version knows: 1.3
// takes one word or more, 2.0 two words.
Verdict ErrorDocument(const Words& words, ApacheLine line)
{
    const std::string code = words.empty() ? std::string() : words[0];
    const int status = AtoiOf(code);
    // The codes each knows, by hundreds: from x00 to the last.
    static constexpr int kLast13[] = {102, 207, 307, 424, 510};
    static constexpr int kLast20[] = {102, 207, 307, 426, 510};
    const int* last = line == ApacheLine::Apache13 ? kLast13 : kLast20;
    if (status >= 100 && status < 600 && status <= last[status / 100 - 1])
        return std::nullopt;
    // Appended rather than "std::string(...) + ...", on which GCC 12 warns
    // of a bound it cannot exceed (-Warray-bounds).
    std::string why = ApacheName(line);
    why += " knows no status " + code + " to answer with a document";
    return Refusal{code, why};
}

// MultiviewsMatch: Any and NegotiatedOnly each stand alone (but beside
// themselves), Filters and Handlers go together.
Verdict MultiviewsMatch(const Words& words, ApacheLine)
{
    const std::string together = "Any and NegotiatedOnly stand alone; only Filters and Handlers go together";
    bool any = false;
    bool negotiated = false;
    bool others = false;
    for (const std::string& word : words) {
        if (EqualsNoCase(word, "Any")) {
            if (negotiated || others)
                return Refusal{word, together};
            any = true;
        } else if (EqualsNoCase(word, "NegotiatedOnly")) {
            if (any || others)
                return Refusal{word, together};
            negotiated = true;
        } else if (EqualsNoCase(word, "Filters") || EqualsNoCase(word, "Handlers")) {
            if (any || negotiated)
                return Refusal{word, together};
            others = true;
        } else {
            return Refusal{word, "the views are Any, NegotiatedOnly, Filters and Handlers"};
        }
    }
    return std::nullopt;
}

// The directives with a check of the words their module is handed, by
// their names in upper case.
const std::map<std::string, Check>& Checks()
{
    static const std::map<std::string, Check> checks = {
        {"ALIASMATCH", FirstWordExpression},
        {"ALLOWOVERRIDE", AllowOverride},
        {"BROWSERMATCH", BrowserMatch},
        {"BROWSERMATCHNOCASE", BrowserMatch},
        {"CACHEMAXEXPIRE", CacheMaxExpire},
        {"CACHESIZE", CacheSize},
        {"DEFLATEBUFFERSIZE", DeflateBufferSize},
        {"DEFLATECOMPRESSIONLEVEL", DeflateCompressionLevel},
        {"DEFLATEFILTERNOTE", DeflateFilterNote},
        {"DEFLATEMEMLEVEL", DeflateMemLevel},
        {"DEFLATEWINDOWSIZE", DeflateWindowSize},
        {"ERRORDOCUMENT", ErrorDocument},
        {"FORCELANGUAGEPRIORITY", ForceLanguagePriority},
        {"INDEXOPTIONS", IndexOptions},
        {"INDEXORDERDEFAULT", IndexOrderDefault},
        {"ISAPIREADAHEADBUFFER", IsapiReadAheadBuffer},
        {"LISTEN", Listen},
        {"LOGLEVEL", LogLevel},
        {"MULTIVIEWSMATCH", MultiviewsMatch},
        {"OPTIONS", Options},
        {"ORDER", Order},
        {"REDIRECT", Redirect},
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

// --- Words as Apache hands them on ------------------------------------------------

// How Apache hands a directive's words to its module, by the kind of its
// command; a module that reads them itself, or a version without the
// directive, is left to the directive's own rule.
enum class Takes {
    OwnWay,      // RAW_ARGS, or no such directive
    None,        // NO_ARGS
    One,         // TAKE1
    Two,         // TAKE2
    OneOrTwo,    // TAKE12: an empty second word is none
    TwoOrThree,  // TAKE23
    Each,        // ITERATE: each word in turn, to the first empty one
    FirstToEach, // ITERATE2: the first with each other one, to the first empty one
    Flag,        // FLAG: On or Off, and nothing read after it
};
struct Arguments {
    Takes apache13;
    Takes apache20;
};

// Every directive the forms write whose words Apache counts, by its name in
// upper case (docs/directive-limits.md).
const std::map<std::string, Arguments>& ArgumentKinds()
{
    using enum Takes;
    static const std::map<std::string, Arguments> kinds = {
        {"ACTION", {Two, Two}},
        {"ADDCHARSET", {FirstToEach, FirstToEach}},
        {"ADDDESCRIPTION", {FirstToEach, FirstToEach}},
        {"ADDENCODING", {FirstToEach, FirstToEach}},
        {"ADDHANDLER", {FirstToEach, FirstToEach}},
        {"ADDICON", {FirstToEach, FirstToEach}},
        {"ADDICONBYENCODING", {FirstToEach, FirstToEach}},
        {"ADDICONBYTYPE", {FirstToEach, FirstToEach}},
        {"ADDINPUTFILTER", {OwnWay, FirstToEach}},
        {"ADDLANGUAGE", {FirstToEach, FirstToEach}},
        {"ADDMODULE", {Each, OwnWay}},
        {"ADDOUTPUTFILTER", {OwnWay, FirstToEach}},
        {"ADDTYPE", {FirstToEach, FirstToEach}},
        {"ALIAS", {Two, Two}},
        {"ALIASMATCH", {Two, Two}},
        {"ALLOW", {FirstToEach, FirstToEach}},
        {"AUTHAUTHORITATIVE", {Flag, Flag}},
        {"AUTHGROUPFILE", {OneOrTwo, OneOrTwo}},
        {"AUTHUSERFILE", {OneOrTwo, OneOrTwo}},
        {"CACHEMAXEXPIRE", {One, One}},
        {"CACHENEGOTIATEDDOCS", {None, Flag}},
        {"CACHEROOT", {One, One}},
        {"CACHESIZE", {One, One}},
        {"CHARSETDEFAULT", {OwnWay, One}},
        {"COOKIELOG", {One, One}},
        {"COREDUMPDIRECTORY", {One, One}},
        {"CUSTOMLOG", {TwoOrThree, TwoOrThree}},
        {"DEFAULTICON", {One, One}},
        {"DEFAULTLANGUAGE", {One, One}},
        {"DEFLATEBUFFERSIZE", {OwnWay, One}},
        {"DEFLATECOMPRESSIONLEVEL", {OwnWay, One}},
        {"DEFLATEFILTERNOTE", {OwnWay, OneOrTwo}},
        {"DEFLATEMEMLEVEL", {OwnWay, One}},
        {"DEFLATEWINDOWSIZE", {OwnWay, One}},
        {"DENY", {FirstToEach, FirstToEach}},
        {"DIRECTORYINDEX", {Each, Each}},
        {"DOCUMENTROOT", {One, One}},
        {"ERRORDOCUMENT", {OwnWay, Two}},
        {"ERRORLOG", {One, One}},
        {"EXPIRESACTIVE", {Flag, Flag}},
        {"EXPIRESBYTYPE", {Two, Two}},
        {"EXPIRESDEFAULT", {One, One}},
        {"EXTENDEDSTATUS", {Flag, Flag}},
        {"FORCELANGUAGEPRIORITY", {OwnWay, Each}},
        {"GROUP", {One, One}},
        {"HEADERNAME", {One, One}},
        {"IMAPBASE", {One, One}},
        {"IMAPDEFAULT", {One, One}},
        {"IMAPMENU", {One, One}},
        {"INDEXIGNORE", {Each, Each}},
        {"INDEXORDERDEFAULT", {Two, Two}},
        {"ISAPIAPPENDLOGTOERRORS", {Flag, Flag}},
        {"ISAPIAPPENDLOGTOQUERY", {Flag, Flag}},
        {"ISAPICACHEFILE", {OwnWay, Each}},
        {"ISAPIFAKEASYNC", {OwnWay, Flag}},
        {"ISAPILOGNOTSUPPORTED", {Flag, Flag}},
        {"ISAPIREADAHEADBUFFER", {One, One}},
        {"KEEPALIVE", {One, One}},
        {"KEEPALIVETIMEOUT", {One, One}},
        {"LANGUAGEPRIORITY", {Each, Each}},
        {"LISTEN", {One, One}},
        {"LOADMODULE", {Two, Two}},
        {"LOCKFILE", {One, One}},
        {"LOGFORMAT", {OneOrTwo, OneOrTwo}},
        {"LOGLEVEL", {One, One}},
        {"MAXCLIENTS", {One, One}},
        {"MAXKEEPALIVEREQUESTS", {One, One}},
        {"MAXREQUESTSPERCHILD", {One, One}},
        {"MAXSPARESERVERS", {One, One}},
        {"MINSPARESERVERS", {One, One}},
        {"MODMIMEUSEPATHINFO", {OwnWay, Flag}},
        {"MULTIVIEWSMATCH", {OwnWay, Each}},
        {"ORDER", {One, One}},
        {"PASSENV", {Each, Each}},
        {"PIDFILE", {One, One}},
        {"READMENAME", {One, One}},
        {"REDIRECT", {TwoOrThree, TwoOrThree}},
        {"REDIRECTMATCH", {TwoOrThree, TwoOrThree}},
        {"SATISFY", {One, One}},
        {"SCOREBOARDFILE", {One, One}},
        {"SCRIPT", {Two, Two}},
        {"SCRIPTALIAS", {Two, Two}},
        {"SCRIPTALIASMATCH", {Two, Two}},
        {"SCRIPTLOG", {One, One}},
        {"SCRIPTLOGBUFFER", {One, One}},
        {"SCRIPTLOGLENGTH", {One, One}},
        {"SERVERADMIN", {One, One}},
        {"SERVERNAME", {One, One}},
        {"SERVERROOT", {One, One}},
        {"SERVERTYPE", {One, OwnWay}},
        {"SETENV", {OneOrTwo, OneOrTwo}},
        {"SETHANDLER", {One, One}},
        {"SETOUTPUTFILTER", {OwnWay, One}},
        {"SSIENDTAG", {OwnWay, One}},
        {"SSIERRORMSG", {OwnWay, One}},
        {"SSISTARTTAG", {OwnWay, One}},
        {"SSITIMEFORMAT", {OwnWay, One}},
        {"SSIUNDEFINEDECHO", {OwnWay, One}},
        {"STARTSERVERS", {One, One}},
        {"THREADSPERCHILD", {One, One}},
        {"TIMEOUT", {One, One}},
        {"TRANSFERLOG", {One, One}},
        {"TYPESCONFIG", {One, One}},
        {"UNSETENV", {Each, Each}},
        {"USER", {One, One}},
        {"XBITHACK", {One, One}},
    };
    return kinds;
}

// The words `takes` hands on (`words` left with them), or why Apache
// refuses the line before its module reads it.
Verdict HandedWords(Takes takes, Words& words)
{
    const std::size_t count = words.size();
    const auto filled = [&](std::size_t first) {
        return count > first && std::all_of(words.begin(), words.begin() + static_cast<std::ptrdiff_t>(first) + 1,
                                            [](const std::string& word) { return !word.empty(); });
    };
    const auto refused = [&](const char* why) { return Refusal{WordsShown(words), why}; };
    const auto toFirstEmpty = [&](std::size_t from) {
        const auto empty = std::find_if(words.begin() + static_cast<std::ptrdiff_t>(std::min(from, count)),
                                        words.end(), [](const std::string& word) { return word.empty(); });
        words.erase(empty, words.end());
    };
    switch (takes) {
    case Takes::OwnWay:
        return std::nullopt;
    case Takes::None:
        return count == 0 ? std::nullopt : Verdict(refused("it takes no word after it"));
    case Takes::One:
        return count == 1 && filled(0) ? std::nullopt : Verdict(refused("it takes one word, not an empty one"));
    case Takes::Two:
        return count == 2 && filled(1) ? std::nullopt : Verdict(refused("it takes two words, neither of them empty"));
    case Takes::OneOrTwo:
        if (count < 1 || count > 2 || !filled(0))
            return refused("it takes one word or two, the first not empty");
        toFirstEmpty(1);
        return std::nullopt;
    case Takes::TwoOrThree:
        return count >= 2 && count <= 3 && filled(1)
                   ? std::nullopt
                   : Verdict(refused("it takes two words or three, the first two not empty"));
    case Takes::Each:
        toFirstEmpty(0);
        return std::nullopt;
    case Takes::FirstToEach:
        if (count < 2 || !filled(0))
            return refused("it takes two words or more, the first not empty");
        toFirstEmpty(1);
        return std::nullopt;
    case Takes::Flag:
        if (count == 0 || !(EqualsNoCase(words[0], "On") || EqualsNoCase(words[0], "Off")))
            return Refusal{count == 0 ? std::string() : words[0], "it takes On or Off only"};
        words.resize(1);
        return std::nullopt;
    }
    return std::nullopt;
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
// 2.0 looks for the / of the type's subtype, and stops on a type without
// one before it starts.
std::string ExpiresByType(const Words& words, ApacheLine line)
{
    if (words.size() < 2)
        return {};
    if (line == ApacheLine::Apache20 && words[0].find('/') == std::string::npos)
        return words[0] + " cannot be written as the type of ExpiresByType: Apache 2.0 reads a type and its subtype "
                          "after a /, and stops on a type without one before it starts. Write the type as text/html";
    return ExpiryCodeRefusal(words[1]);
}
// A format: LogFormat's first word, CustomLog's second (a nickname, which
// holds no %, reads as a format without a specifier).
std::string LogFormat(const Words& words, ApacheLine line)
{
    return words.empty() ? std::string() : LogFormatRefusal(words[0], line);
}
std::string CustomLog(const Words& words, ApacheLine line)
{
    if (words.size() < 2)
        return {};
    if (std::string refused = LogFormatRefusal(words[1], line); !refused.empty())
        return refused;
    // A third word is the condition: env= and the name of a variable, ! maybe
    // before it.
    if (words.size() == 3 && (!StartsNoCase(words[2], "env=") || words[2].size() == 4 ||
                              (words[2].size() == 5 && words[2][4] == '!')))
        return WordsShown(words, 2) + " cannot be written after a CustomLog's format: " + ApacheName(line) +
               " reads it as the condition, env= and the name of a variable, and would refuse it. Write env=NAME or "
               "env=!NAME";
    return {};
}
std::string ServerName(const Words& words, ApacheLine line)
{
    return words.empty() ? std::string() : ServerNameRefusal(words[0], line);
}
// Allow and Deny: "from", then the hosts, each judged as the server's
// version reads it.
std::string Hosts(const Words& words, ApacheLine line)
{
    if (!EqualsNoCase(words[0], "from"))
        return words[0] + " cannot be written where Allow or Deny takes the word from: " + ApacheName(line) +
               " would refuse it, and the server would not start. Write from, then the hosts";
    for (std::size_t i = 1; i < words.size(); ++i)
        if (std::string said = HostRefusal(words[i], line); !said.empty())
            return said;
    return {};
}

const std::map<std::string, Judge>& Judges()
{
    static const std::map<std::string, Judge> judges = {
        {"ALLOW", Hosts},
        {"CUSTOMLOG", CustomLog},
        {"DENY", Hosts},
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
    // strtol holds the number at LONG_MAX (LONG_MIN below 0), however many
    // digits follow; atoi then keeps its low 32 bits.
    constexpr unsigned long long kLongMax = 9223372036854775807ULL;
    const unsigned long long limit = kLongMax + (negative ? 1 : 0);
    unsigned long long value = 0;
    for (; at < text.size() && IsAsciiDigit(text[at]); ++at) {
        const auto digit = static_cast<unsigned long long>(text[at] - '0');
        if (value > (limit - digit) / 10) {
            value = limit;
            break;
        }
        value = value * 10 + digit;
    }
    const unsigned long long bits = negative ? 0 - value : value;
    return static_cast<int>(static_cast<std::uint32_t>(bits & 0xffffffffULL));
}

std::optional<int> RedirectStatus(std::string_view firstWord)
{
    const std::pair<std::string_view, int> named[] = {
        {"gone", 410}, {"permanent", 301}, {"temp", 302}, {"seeother", 303}};
    for (const auto& [word, status] : named)
        if (EqualsNoCase(firstWord, word))
            return status;
    if (firstWord.empty() || !IsAsciiDigit(firstWord.front()))
        return std::nullopt;
    return AtoiOf(firstWord);
}

std::string WordsShown(const std::vector<std::string>& words, std::size_t from)
{
    std::vector<std::string> shown;
    for (std::size_t i = from; i < words.size(); ++i) {
        try {
            shown.push_back(words[i].empty() ? std::string("\"\"") : WordsTyped(words[i]));
        } catch (const UnwritableValue&) {
            shown.push_back(words[i]);
        }
    }
    return ListWords(shown);
}

std::string WordsRefusal(std::string_view directive, const std::vector<std::string>& words, ApacheLine line)
{
    const std::string name = ToUpper(directive);
    Words handed = words;
    Verdict refused;
    if (const auto kinds = ArgumentKinds().find(name); kinds != ArgumentKinds().end())
        refused = HandedWords(line == ApacheLine::Apache13 ? kinds->second.apache13 : kinds->second.apache20, handed);
    if (!refused) {
        if (const auto judge = Judges().find(name); judge != Judges().end())
            return judge->second(handed, line);
        if (const auto check = Checks().find(name); check != Checks().end())
            refused = check->second(handed, line);
    }
    if (!refused)
        return {};
    return RefusalSaid(directive,
                       refused->word.empty() && words.empty() ? std::nullopt : std::optional<std::string>(refused->word),
                       refused->why, line, refused->misread);
}

std::string RefusalSaid(std::string_view directive, const std::optional<std::string>& word, std::string_view why,
                        ApacheLine line, bool misread)
{
    const std::string written = word ? "\"" + *word + "\" cannot be written in " + std::string(directive)
                                     : std::string(directive) + " cannot be written without a word after it";
    const char* outcome = misread ? " would read it otherwise than it is written ("
                                  : " would refuse it, and the server would not start (";
    return written + ": " + ApacheName(line) + outcome + std::string(why) + ").";
}

}  // namespace corvale
