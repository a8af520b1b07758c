#include "model/SectionTag.h"

#include "model/DirectiveLimits.h"
#include "model/RegularExpressionLimits.h"
#include "platform/TextUtil.h"

#include <algorithm>
#include <iterator>
#include <optional>

namespace corvale {

namespace {

struct KindName {
    std::string_view name;
    std::int32_t kind;
};

constexpr KindName kKinds[] = {
    {"DIRECTORY", ScopeDirectory},     {"DIRECTORYMATCH", ScopeDirectoryMatch},
    {"FILES", ScopeFiles},             {"FILESMATCH", ScopeFilesMatch},
    {"LOCATION", ScopeLocation},       {"LOCATIONMATCH", ScopeLocationMatch},
    {"VIRTUALHOST", ScopeVirtualHost}, {"IFDEFINE", ScopeIfDefine},
    {"IFMODULE", ScopeIfModule},
};

// 2.0 makes a Directory's or a Files section's path absolute in a buffer of
// 4,096 bytes (APR's), keeping 4 of them for slashes and the end.
constexpr std::size_t kApache20PathRoom = 4092;

bool IsBlank(std::string_view text)
{
    for (const char c : text)
        if (!IsConfigSpace(c))
            return false;
    return true;
}

bool IsPathKind(std::int32_t kind)
{
    return kind == ScopeDirectory || kind == ScopeFiles || kind == ScopeLocation;
}

bool IsExpressionKind(std::int32_t kind)
{
    return kind == ScopeDirectoryMatch || kind == ScopeFilesMatch || kind == ScopeLocationMatch;
}

// Limit and LimitExcept, which name the methods their lines apply to.
bool IsMethodSection(std::string_view name)
{
    return EqualsNoCase(name, "Limit") || EqualsNoCase(name, "LimitExcept");
}

// The methods 1.3 knows, spelled as it compares them (letter case counts).
constexpr std::string_view kApache13Methods[] = {
    "GET", "HEAD", "POST", "PUT", "DELETE", "CONNECT", "OPTIONS", "TRACE",
    "PATCH", "PROPFIND", "PROPPATCH", "MKCOL", "COPY", "MOVE", "LOCK", "UNLOCK",
};

// Where the words after a tag's name start: past the white space or the
// ">" that ends the name.
std::string_view AfterName(std::string_view text, const TagName& name)
{
    if (!name.ended)
        return {};
    return text.substr(name.end + 1);
}

// One word as Apache reads it. A quote never closed runs to the end of what
// is read, white space at its end included, which UnquotedParameter, reading
// a whole parameter, would take for space around the word: closed with its
// own quote, it reads the same.
std::string WordRead(std::string_view word)
{
    if (OpensQuote(word) && !IsQuotedWord(word) && IsConfigSpace(word.back()))
        return UnquotedParameter(std::string(word) + word.front());
    return UnquotedParameter(word);
}

std::vector<std::string> WordsReadOf(std::string_view text)
{
    std::vector<std::string> words;
    ForEachConfigWord(text, [&](std::string_view word) { words.push_back(WordRead(word)); });
    return words;
}

// A word the message names: a path thousands of bytes long is named by its
// beginning.
std::string Named(const std::string& word)
{
    constexpr std::size_t kShown = 40;
    if (word.size() <= kShown + 20)
        return word;
    std::string named;
    named.reserve(kShown + 3);
    named.append(word, 0, kShown).append("...");
    return named;
}

// The refusal of a word (none: of the tag without one), in WordsRefusal's
// words.
struct TagRefusal {
    std::optional<std::string> word;
    std::string why;
};

std::optional<TagRefusal> ExpressionRefused(const std::string& expression, ApacheLine line)
{
    const std::string why = RegularExpressionRefusal(expression, line);
    if (why.empty())
        return std::nullopt;
    return TagRefusal{expression, why};
}

// 2.0 makes the path of a Directory absolute, putting the folder it runs in
// before a relative one, and a Files section's as it stands; neither fits
// past its room.
std::optional<TagRefusal> PathTooLong20(const std::string& path, std::int32_t kind)
{
    if (kind == ScopeLocation)
        return std::nullopt;
    const bool relative = kind == ScopeDirectory && !path.starts_with('/');
    // The folder a server runs in is / at least: the one it reads its
    // configuration in again once it runs in the background.
    const std::size_t length = path.size() + (relative ? 1 : 0);
    if (length <= kApache20PathRoom)
        return std::nullopt;
    const std::string bytes = std::to_string(path.size()) + " bytes";
    if (kind == ScopeFiles)
        return TagRefusal{Named(path), "it reads a Files path in room for 4,092 bytes, and says this one, of " + bytes +
                                           ", is invalid"};
    if (relative)
        return TagRefusal{Named(path), "it makes a relative Directory path absolute by putting the folder it runs in "
                                       "before it (/ at least, where it runs in the background), in room for 4,092 "
                                       "bytes, and says \"path is invalid\" of this one, of " +
                                           bytes};
    return TagRefusal{Named(path), "it makes a Directory path absolute in room for 4,092 bytes, and says \"path is "
                                   "invalid\" of this one, of " +
                                       bytes};
}

// Directory, Files and Location: a path, or ~ and a regular expression (an
// empty one when none follows), and no word after them.
std::optional<TagRefusal> PathSection(const SectionTagReading& tag, ApacheLine line)
{
    const std::vector<std::string>& words = tag.words;
    if (tag.expression) {
        const std::string expression = words.size() > 1 ? words[1] : std::string();
        if (std::optional<TagRefusal> refused = ExpressionRefused(expression, line)) {
            // An empty expression, or none, is named by the ~ before it.
            if (expression.empty())
                refused->word = words[0];
            return refused;
        }
    }
    if (words.size() > (tag.expression ? 2u : 1u))
        return TagRefusal{WordsShown(words), "it takes one path, or ~ and a regular expression, and no word after them"};
    if (!tag.expression && !words.empty() && line == ApacheLine::Apache20)
        return PathTooLong20(words[0], tag.kind);
    return std::nullopt;
}

// DirectoryMatch, FilesMatch and LocationMatch: a regular expression, and
// no word after it.
std::optional<TagRefusal> ExpressionSection(const SectionTagReading& tag, ApacheLine line)
{
    if (std::optional<TagRefusal> refused = ExpressionRefused(tag.words.empty() ? std::string() : tag.words[0], line))
        return refused;
    if (tag.words.size() > 1)
        return TagRefusal{WordsShown(tag.words), "it takes one regular expression, and no word after it"};
    return std::nullopt;
}

// IfModule hands its module the one word it reads of what follows its name,
// the tag's ">" included (a quote or a blank in the name parts it from the
// ">" as a word of its own), and takes the ">" off after. The refusal names
// the words without that ">".
std::optional<TagRefusal> IfModule(std::string_view text, const TagName& name)
{
    std::string_view handed = AfterName(text, name);
    // 2.0 reads "<IfModule>" as the name and the ">" after it.
    if (name.AtGreater(text) && IsBlank(handed))
        handed = ">";
    std::vector<std::string> words = WordsReadOf(handed);
    if (words.size() == 1 && !words[0].empty())
        return std::nullopt;
    if (!words.empty() && words.back() == ">")
        words.pop_back();
    else if (!words.empty() && words.back().ends_with('>'))
        words.back().pop_back();
    return TagRefusal{WordsShown(words), "the module's name is one word, bare: a quote or a blank in it ends the word, "
                                         "and what follows is read as another"};
}

// Limit and LimitExcept: each method, in order. 1.3 knows its own methods
// alone; 2.0 takes any other word as a method of the server's own. Neither
// lets a Limit name TRACE. On 1.3 a LimitExcept that names no method leaves
// every line after it outside any method section, so that its closing tag
// is one it does not expect.
std::optional<TagRefusal> MethodSection(const SectionTagReading& tag, ApacheLine line)
{
    const bool except = EqualsNoCase(tag.name, "LimitExcept");
    for (const std::string& method : tag.words) {
        const bool known = std::find(std::begin(kApache13Methods), std::end(kApache13Methods), method) !=
                           std::end(kApache13Methods);
        if (line == ApacheLine::Apache13 && !known)
            return TagRefusal{method, "it says \"unknown method\" of any method but GET, HEAD, POST, PUT, DELETE, "
                                      "CONNECT, OPTIONS, TRACE, PATCH, PROPFIND, PROPPATCH, MKCOL, COPY, MOVE, LOCK "
                                      "and UNLOCK, in capitals"};
        if (method == "TRACE" && !except)
            return TagRefusal{method, "it says \"TRACE cannot be controlled by <Limit>\": TraceEnable decides "
                                      "whether the server answers it"};
    }
    if (line == ApacheLine::Apache13 && except && tag.words.empty())
        return TagRefusal{std::nullopt, "a LimitExcept that names no method leaves the lines after it outside any "
                                        "method section, and it reads the closing </LimitExcept> as unexpected"};
    return std::nullopt;
}

}  // namespace

TagName FindTagName(std::string_view text)
{
    TagName name;
    std::size_t at = PastConfigSpace(text);
    name.angled = text.substr(at).starts_with("<");
    name.closing = text.substr(at).starts_with("</");
    at += name.closing ? 2 : name.angled ? 1 : 0;
    name.start = at;
    while (at < text.size() && !IsConfigSpace(text[at]) && text[at] != '>')
        ++at;
    name.end = at;
    name.ended = at < text.size();
    return name;
}

std::int32_t SectionKindOfName(std::string_view name)
{
    for (const KindName& entry : kKinds)
        if (EqualsNoCase(name, entry.name))
            return entry.kind;
    return ScopeEntireServer;
}

std::vector<std::string> TagWordsAsStored(std::string_view text)
{
    const TagName name = FindTagName(text);
    const std::string_view words = AfterName(text, name);
    // Limit and LimitExcept read their methods to the first ">", and the
    // whole text where there is none.
    const bool methods = IsMethodSection(text.substr(name.start, name.end - name.start));
    return TokenizeParameters(words.substr(0, methods ? words.find('>') : words.rfind('>')));
}

std::string SectionTagReading::NameRead() const
{
    if (nameWord < words.size() && !Trim(words[nameWord]).empty())
        return Trim(words[nameWord]);
    return expression && !words.empty() ? Trim(words[0]) : std::string();
}

std::string SectionTagReading::NameShown() const
{
    if (nameWord < words.size() && !words[nameWord].empty() && IsBlank(words[nameWord]))
        return "\"" + words[nameWord] + "\"";
    return NameRead();
}

SectionTagReading ReadSectionTag(std::string_view text)
{
    const TagName name = FindTagName(text);
    SectionTagReading tag;
    tag.name = std::string(text.substr(name.start, name.end - name.start));
    tag.kind = SectionKindOfName(tag.name);
    tag.closing = name.closing;
    tag.nameAtGreater = name.AtGreater(text);
    const std::string_view after = AfterName(text, name);
    tag.nameRunsOn = tag.nameAtGreater && !after.empty() && !IsConfigSpace(after.front());
    // Limit and LimitExcept look for no ">" that ends them.
    tag.unclosed = !IsMethodSection(tag.name) && after.find('>') == std::string_view::npos &&
                   !(tag.nameAtGreater && IsBlank(after));
    tag.stored = TagWordsAsStored(text);
    for (const std::string& word : tag.stored)
        tag.words.push_back(WordRead(word));
    if (IsExpressionKind(tag.kind)) {
        tag.expression = true;
    } else if (IsPathKind(tag.kind) && !tag.words.empty() && tag.words[0] == "~") {
        tag.expression = true;
        tag.nameWord = 1;
    }
    return tag;
}

std::string SectionTagRefusal(std::string_view text, ApacheLine line)
{
    const TagName name = FindTagName(text);
    if (!name.angled || name.closing)
        return {};
    const SectionTagReading tag = ReadSectionTag(text);
    const auto shownWords = [&]() -> std::optional<std::string> {
        return tag.words.empty() ? std::nullopt : std::optional<std::string>(WordsShown(tag.words));
    };
    std::optional<TagRefusal> refused;
    if (tag.nameAtGreater && (line == ApacheLine::Apache13 || tag.nameRunsOn)) {
        // Apache reads the line's first word, to the first white space, as
        // the directive's name.
        const std::size_t end = PastConfigWord(text, name.end);
        const std::string first(text.substr(name.start - 1, end - (name.start - 1)));
        refused = TagRefusal{tag.nameRunsOn ? std::optional<std::string>(first) : shownWords(),
                             line == ApacheLine::Apache13
                                 ? "it reads " + first + " as the name of a directive it does not know: a blank "
                                                         "parts a section's name from its words and the > after them"
                                 : "it reads " + first + " as the name of a section that no closing tag ends: a "
                                                         "blank parts a section's name from its words"};
    } else if (IsMethodSection(tag.name)) {
        refused = MethodSection(tag, line);
    } else if (tag.unclosed && (line == ApacheLine::Apache13 || !tag.words.empty())) {
        refused = TagRefusal{shownWords(), "no > closes the tag"};
    } else if (tag.kind == ScopeIfModule) {
        refused = IfModule(text, name);
    } else if (IsPathKind(tag.kind)) {
        refused = PathSection(tag, line);
    } else if (IsExpressionKind(tag.kind)) {
        refused = ExpressionSection(tag, line);
    } else {
        return WordsRefusal(tag.name, tag.words, line);
    }
    if (!refused)
        return {};
    return RefusalSaid(tag.name, refused->word, refused->why, line);
}

std::string ExpressionSignRefusal(std::string_view tagName, ApacheLine line)
{
    return "~ cannot be written as the name of a " + std::string(tagName) + " section: " + ApacheName(line) +
           " reads a ~ alone there as the sign that a regular expression follows, not as a name" +
           (line == ApacheLine::Apache13 ? ", and with none after it would refuse the section."
                                         : ", and would take the section for one that every path matches.");
}

}  // namespace corvale
