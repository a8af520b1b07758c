/*
 * Reads and rewrites the server-level Listen lines for the port list. A row is the first parameter
 * of each Listen line that has one. Saving first copies each old line's first and whole
 * parameters, then deletes the Listen lines, then adds one line per non-empty row. A row that
 * matches an old line's first parameter gets that line's whole parameters back.
 */
#include "pages/server/ListenLines.h"

#include "model/ConfigFile.h"
#include "platform/TextUtil.h"

#include <algorithm>

namespace corvale {

namespace {

// Lines with an empty first parameter are left out, so they never become rows and never lend their
// parameters on save.
std::vector<const Directive*> ServerListenLines(const ConfigFile& model)
{
    std::vector<const Directive*> lines;
    for (const Directive* line : model.GetAllMatchingSubDirectives("Listen", ServerLevelNo))
        if (!line->GetParam(1).empty())
            lines.push_back(line);
    return lines;
}

}  // namespace

std::vector<std::string> ServerListenRows(const ConfigFile& model)
{
    std::vector<std::string> rows;
    for (const Directive* line : ServerListenLines(model))
        rows.push_back(line->GetParam(1));
    return rows;
}

bool IsValidListenText(std::string_view text)
{
    // Only digits, points and colons may remain after trimming. An empty text passes because
    // all_of holds over no characters, and "[::1]:80" fails on its brackets.
    const std::string trimmed = Trim(text);
    return std::all_of(trimmed.begin(), trimmed.end(),
                       [](char c) { return (c >= '0' && c <= '9') || c == '.' || c == ':'; });
}

bool SaveListenRows(ConfigFile& model, const std::vector<std::string>& rows)
{
    std::vector<std::string> wholeParams;
    std::vector<std::string> firstParams;
    // Copied into strings first, because the delete below removes the Listen lines these come
    // from.
    for (const Directive* line : ServerListenLines(model)) {
        firstParams.push_back(line->GetParam(1));
        wholeParams.push_back(line->GetParamList());
    }
    if (!model.DeleteAllMatchingSubDirectives("Listen", ServerLevelNo))
        return false;
    for (const std::string& row : rows) {
        std::string params = Trim(row);
        if (params.empty())
            continue;
        // With "Listen 8080 https" in the file, a row "8080" is written as "8080 https". A second
        // row "8080" is written as "8080", since the cleared slot can never equal a trimmed
        // non-empty row.
        const auto same = std::find(firstParams.begin(), firstParams.end(), params);
        if (same != firstParams.end()) {
            const auto at = static_cast<std::size_t>(same - firstParams.begin());
            params = wholeParams[at];
            // Used once: a second row of the same address is written as typed.
            firstParams[at].clear();
        }
        if (model.SaveAsNewDirective("Listen", params, ServerLevelNo) != SaveNewDone)
            return false;
    }
    return true;
}

}  // namespace corvale
