#include "platform/TextUtil.h"

#include <algorithm>

namespace corvale {

std::string Trim(std::string_view text)
{
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(' ');
    return std::string(text.substr(first, last - first + 1));
}

std::string ToUpper(std::string_view text)
{
    std::string out(text);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
}

std::string ToLower(std::string_view text)
{
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

bool EqualsNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z')
            x = static_cast<char>(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z')
            y = static_cast<char>(y - 'a' + 'A');
        if (x != y)
            return false;
    }
    return true;
}

std::string JoinWords(const std::vector<std::string>& words)
{
    std::string joined;
    for (const std::string& word : words) {
        const std::string trimmed = Trim(word);
        if (trimmed.empty())
            continue;
        if (!joined.empty())
            joined += ' ';
        joined += trimmed;
    }
    return joined;
}

bool HoldsLineBreak(std::string_view text)
{
    return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

bool HoldsControlCharacter(std::string_view text)
{
    return std::any_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return (byte < 0x20 && c != '\t') || byte == 0x7F;
    });
}

bool IsConfigSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r' || c == '\n';
}

namespace {

bool IsQuote(char c)
{
    return c == '"' || c == '\'';
}

// Inside quotes opened by `quote`, the backslash at `at` escapes the
// character after it.
bool EscapesNext(std::string_view text, std::size_t at, char quote)
{
    return text[at] == '\\' && at + 1 < text.size() && (text[at + 1] == quote || text[at + 1] == '\\');
}

// The value in double quotes, each double quote inside as \" and each
// backslash that would escape (one before a quote, a backslash or the
// closing quote) doubled.
std::string DoubleQuoted(std::string_view value)
{
    std::string quoted;
    quoted.reserve(value.size() + 2);
    quoted += '"';
    for (std::size_t i = 0; i < value.size(); ++i) {
        const bool escapes = value[i] == '\\' && (i + 1 == value.size() || value[i + 1] == '"' || value[i + 1] == '\\');
        if (value[i] == '"' || escapes)
            quoted += '\\';
        quoted += value[i];
    }
    return quoted + '"';
}

}  // namespace

std::size_t WordReader::Read(std::string_view text, std::size_t at)
{
    const char c = text[at];
    switch (m_place) {
    case Place::Between:
        if (IsQuote(c)) {
            m_place = Place::Quoted;
            m_quote = c;
        } else if (!IsConfigSpace(c)) {
            m_place = Place::Bare;
        }
        return 1;
    case Place::Bare:
        if (IsConfigSpace(c))
            m_place = Place::Between;
        return 1;
    case Place::Quoted:
        if (EscapesNext(text, at, m_quote))
            return 2;
        // The closing quote ends the word, blank or not after it.
        if (c == m_quote)
            m_place = Place::Between;
        return 1;
    }
    return 1;
}

std::vector<std::string_view> ConfigWords(std::string_view text)
{
    std::vector<std::string_view> words;
    ForEachConfigWord(text, [&](std::string_view word) { words.push_back(word); });
    return words;
}

bool OpensQuote(std::string_view text)
{
    return !text.empty() && IsQuote(text.front());
}

bool IsQuotedWord(std::string_view word)
{
    if (word.size() < 2 || !IsQuote(word.front()))
        return false;
    for (std::size_t i = 1; i < word.size(); ++i) {
        if (EscapesNext(word, i, word.front()))
            ++i;
        else if (word[i] == word.front())
            return i + 1 == word.size();
    }
    return false;
}

std::string UnquotedParameter(std::string_view stored)
{
    const std::vector<std::string_view> words = ConfigWords(stored);
    if (words.size() != 1 || words.front().size() != Trim(stored).size())
        return std::string(stored);
    const std::string_view word = words.front();
    std::string shown;
    shown.reserve(word.size());
    if (IsQuote(word.front())) {
        // An unclosed quote runs to the end, as Apache reads it.
        const char quote = word.front();
        for (std::size_t i = 1; i < word.size() && !(word[i] == quote && i + 1 == word.size()); ++i) {
            if (EscapesNext(word, i, quote))
                ++i;
            shown += word[i];
        }
        return shown;
    }
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (word[i] == '\\' && i + 1 < word.size() && word[i + 1] == '\\')
            ++i;
        shown += word[i];
    }
    return shown;
}

std::string QuotedParameter(std::string_view typed)
{
    // Bare, a word must not open a quote, hold white space or a backslash
    // Apache reads as an escape, nor end in one that would join the next line
    // to its own.
    const bool bare = typed.empty() ||
                      (!IsQuote(typed.front()) && !typed.ends_with('\\') &&
                       typed.find("\\\\") == std::string_view::npos &&
                       std::none_of(typed.begin(), typed.end(), IsConfigSpace));
    return bare ? std::string(typed) : DoubleQuoted(typed);
}

std::string InQuotes(std::string_view typed)
{
    return DoubleQuoted(typed);
}

std::string PathParameter(std::string_view typed)
{
    std::string path = Trim(typed);
    if (path.size() >= 2 && path.front() == '"' && path.back() == '"')
        path = path.substr(1, path.size() - 2);
    return path.empty() ? path : InQuotes(path);
}

std::string AsParameter(std::string_view value)
{
    return IsQuotedWord(value) ? std::string(value) : QuotedParameter(value);
}

std::string EditedParameter(std::string_view typed, std::string_view stored)
{
    if (!stored.empty() && typed == UnquotedParameter(stored))
        return std::string(stored);
    return QuotedParameter(typed);
}

}  // namespace corvale
