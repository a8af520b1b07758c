#include "platform/TextUtil.h"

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

std::string QuotedParameter(std::string_view typed)
{
    if (typed.find_first_of(" \t\"") == std::string_view::npos)
        return std::string(typed);
    std::string quoted = "\"";
    for (std::size_t i = 0; i < typed.size(); ++i) {
        // Apache reads \" and \\ inside quotes as escapes: a backslash
        // before a quote, a backslash or the closing quote is doubled so it
        // stays a backslash.
        const bool escapes = typed[i] == '\\' && (i + 1 == typed.size() || typed[i + 1] == '"' || typed[i + 1] == '\\');
        if (typed[i] == '"' || escapes)
            quoted += '\\';
        quoted += typed[i];
    }
    return quoted + '"';
}

std::string UnquotedParameter(std::string_view stored)
{
    if (stored.size() < 2 || stored.front() != '"' || stored.back() != '"')
        return std::string(stored);
    const std::string_view inner = stored.substr(1, stored.size() - 2);
    std::string shown;
    for (std::size_t i = 0; i < inner.size(); ++i) {
        if (inner[i] == '\\' && i + 1 < inner.size() && (inner[i + 1] == '"' || inner[i + 1] == '\\'))
            ++i;
        shown += inner[i];
    }
    return shown;
}

std::string EditedParameter(std::string_view typed, std::string_view stored)
{
    if (!stored.empty() && typed == UnquotedParameter(stored))
        return std::string(stored);
    return QuotedParameter(typed);
}

}  // namespace corvale
