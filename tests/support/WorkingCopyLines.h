#pragma once

#include <string>
#include <vector>

namespace corvale::test {

// A working copy's text made of the lines given, each ended by CRLF.
inline std::string CrlfLines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

// The lines of a working copy that hold something: the model's writer puts
// blank lines around sections, which are no part of what a dialog saves.
inline std::vector<std::string> FilledLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(start, end - start);
        if (line.find_first_not_of(" \t") != std::string::npos)
            lines.push_back(line);
        start = end + 2;
    }
    return lines;
}

}  // namespace corvale::test
