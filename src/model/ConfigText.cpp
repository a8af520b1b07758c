#include "model/ConfigText.h"

#include "model/ConfigFile.h"
#include "platform/TextUtil.h"

#include <vector>

namespace corvale {

namespace detail {

bool IsBlankLine(std::string_view line)
{
    return line.find_first_not_of(kLineSpace) == std::string_view::npos;
}

std::string_view TrimStart(std::string_view line)
{
    const std::size_t first = line.find_first_not_of(kLineSpace);
    return first == std::string_view::npos ? std::string_view() : line.substr(first);
}

std::string_view TrimEnd(std::string_view line)
{
    const std::size_t last = line.find_last_not_of(" \t\r");
    if (last == std::string_view::npos)
        return {};
    return line[last] == '\\' ? line : line.substr(0, last + 1);
}

bool IsContinued(std::string_view line)
{
    return line.ends_with('\\') && !line.ends_with("\\\\");
}

std::string ConvertText(std::string_view bytes)
{
    return ConvertText(bytes, LineFeedsEndLines(bytes));
}

std::string ConvertText(std::string_view bytes, bool lineFeeds)
{
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 16);
    bool continued = false;
    // Where the words and quotes stand: a quote may span a continued line.
    WordReader words;
    // `ended`: a line end follows the line; `spaceAtEnd`: white space Apache
    // reads at its end (CRs before the CR LF).
    auto addLine = [&](std::string_view line, bool ended, bool spaceAtEnd) {
        if (IsBlankLine(line)) {
            out.append(line.size(), ' ');
            out += kCrLf;
            continued = false;
            return;
        }
        if (!continued) {
            line = TrimStart(line);
            words = WordReader();
        }
        line = TrimEnd(line);
        // Apache looks at a final backslash only right before a line feed.
        const bool backslashKept = line.ends_with('\\') && (!ended || spaceAtEnd);
        const bool continues = !backslashKept && IsContinued(line);
        std::size_t from = 0;
        // Only tabs and CRs change, and only a line continued on the next
        // hands on where its words stand: other lines need no reading. The
        // backslash that continues a line is no part of its words: the next
        // line's words read on from what stands before it, as in the joined
        // line.
        if (continues || HoldsBlankedSpace(line)) {
            const std::size_t wordsEnd = continues ? line.size() - 1 : line.size();
            for (std::size_t i = 0; i < wordsEnd;) {
                if (IsBlankedSpace(line[i]) && !words.InQuotes()) {
                    out.append(line.substr(from, i - from));
                    out += ' ';
                    from = i + 1;
                }
                i += words.Read(line, i);
            }
        }
        out.append(line.substr(from));
        // Backslashes that Apache does not see at a line end stay as they
        // are, the last of them included: a blank after them keeps them so
        // once the line is ended.
        if (backslashKept)
            out += ' ';
        out += kCrLf;
        continued = continues;
    };
    // A line ends at each LF, the CRs right before it belonging to the line
    // end; without a LF in the file, at each CR.
    const char lineEnd = lineFeeds ? '\n' : '\r';
    std::size_t start = 0;
    for (std::size_t at = bytes.find(lineEnd); at != std::string_view::npos; at = bytes.find(lineEnd, start)) {
        if (!lineFeeds && bytes.find_first_not_of('\r', at) == std::string_view::npos)
            break;
        std::size_t end = at;
        while (lineFeeds && end > start && bytes[end - 1] == '\r')
            --end;
        addLine(bytes.substr(start, end - start), true, at - end > 1);
        start = at + 1;
    }
    // No line feed follows the last line: CRs that end the file are white
    // space at its end.
    if (start < bytes.size()) {
        const std::string_view last = bytes.substr(start);
        addLine(last.substr(0, last.find_last_not_of('\r') + 1), false, false);
    }
    return out;
}

}  // namespace detail

std::string ReadLayout(std::string_view bytes)
{
    return detail::ConvertText(bytes);
}

std::vector<std::string> ReadLogicalLines(std::string_view bytes)
{
    std::vector<std::string> lines;
    detail::ForEachLogicalLine(detail::ConvertText(bytes),
                               [&](std::string_view text, int) { lines.emplace_back(text); });
    return lines;
}

}  // namespace corvale
