#include "model/ConfigText.h"

#include "model/ConfigFile.h"

#include <vector>

namespace corvale {

namespace detail {

bool IsBlankLine(std::string_view line)
{
    return line.find_first_not_of(" \t") == std::string_view::npos;
}

std::string_view TrimStart(std::string_view line)
{
    const std::size_t first = line.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string_view() : line.substr(first);
}

std::string_view TrimEnd(std::string_view line)
{
    const std::size_t last = line.find_last_not_of(' ');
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
    bool quoted = false;
    auto addLine = [&](std::string_view line) {
        if (IsBlankLine(line)) {
            out.append(line.size(), ' ');
            out += kCrLf;
            continued = quoted = false;
            return;
        }
        if (!continued) {
            line = TrimStart(line);
            quoted = false;
        }
        line = TrimEnd(line);
        std::size_t from = 0;
        for (std::size_t i = line.find_first_of("\t\"\\"); i != std::string_view::npos;
             i = line.find_first_of("\t\"\\", i + 1)) {
            if (line[i] == '"') {
                quoted = !quoted;
            } else if (line[i] == '\\') {
                // An escaped quote or backslash inside quotes closes nothing.
                if (quoted && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\'))
                    ++i;
            } else if (!quoted) {
                out.append(line.substr(from, i - from));
                out += ' ';
                from = i + 1;
            }
        }
        out.append(line.substr(from));
        out += kCrLf;
        continued = IsContinued(line);
    };
    std::size_t start = 0;
    for (std::size_t i = bytes.find_first_of("\r\n"); i != std::string_view::npos;
         i = bytes.find_first_of("\r\n", start)) {
        addLine(bytes.substr(start, i - start));
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < bytes.size())
        addLine(bytes.substr(start));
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
