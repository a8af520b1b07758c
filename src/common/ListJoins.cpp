#include "common/ListJoins.h"

#include "platform/TextUtil.h"

namespace corvale {

std::string JoinListBoxItems(const std::vector<ListRow>& rows, bool selectedOnly)
{
    std::string joined;
    for (const auto& row : rows) {
        if (selectedOnly && !row.selected)
            continue;
        joined += row.text;
        joined += ' ';
    }
    return Trim(joined);
}

std::string JoinListViewItems(const std::vector<std::string>& mainTexts)
{
    std::string joined;
    for (const auto& text : mainTexts) {
        joined += text;
        joined += ' ';
    }
    return Trim(joined);
}

}  // namespace corvale
