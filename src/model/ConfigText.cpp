#include "model/ConfigText.h"

#include "model/ConfigFile.h"
#include "platform/TextUtil.h"

#include <vector>

namespace corvale {

namespace detail {

bool IsBlankLine(std::string_view line)
{
    return line.find_first_not_of(" \t") == std::string_view::npos;
}

std::string_view TrimStart(std::string_view line)
{
    const std::size_t first = line.find_first_not_of(" \t");
    return first == std::string_view::npos ? std::string_view() : line.substr(first);
}

std::string_view TrimEnd(std::string_view line)
{
    const std::size_t last = line.find_last_not_of(" \t");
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
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 16);
    bool continued = false;
    // Where the words and quotes stand: a quote may span a continued line.
    WordReader words;
    auto addLine = [&](std::string_view line, bool endsFile) {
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
        const bool continues = IsContinued(line);
        std::size_t from = 0;
        // Only tabs change, and only a line continued on the next hands on
        // where its words stand: other lines need no reading.
        if (continues || line.find('\t') != std::string_view::npos) {
            for (std::size_t i = 0; i < line.size();) {
                if (line[i] == '\t' && !words.InQuotes()) {
                    out.append(line.substr(from, i - from));
                    out += ' ';
                    from = i + 1;
                }
                i += words.Read(line, i);
            }
        }
        out.append(line.substr(from));
        // Apache joins a backslash to the next line only when a line end
        // follows it: at the very end of the file it belongs to the value,
        // and a blank after it keeps it so once the line is ended.
        if (continues && endsFile)
            out += ' ';
        out += kCrLf;
        continued = continues;
    };
    std::size_t start = 0;
    for (std::size_t i = bytes.find_first_of("\r\n"); i != std::string_view::npos;
         i = bytes.find_first_of("\r\n", start)) {
        addLine(bytes.substr(start, i - start), false);
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < bytes.size())
        addLine(bytes.substr(start), true);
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
