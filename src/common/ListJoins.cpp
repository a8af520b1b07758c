#include "common/ListJoins.h"

#include "platform/TextUtil.h"

namespace corvale {

namespace {

// The texts, each followed by one blank, the whole trimmed. A text that
// ended its line in a quote never closed, with a text after it now, is
// written so that Apache reads the two apart.
std::string JoinTexts(const std::vector<std::string>& texts)
{
    std::size_t filled = texts.size();
    while (filled > 0 && ConfigWords(texts[filled - 1]).empty())
        --filled;
    std::string joined;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        joined += i + 1 < filled ? ParameterBeforeAnother(texts[i]) : texts[i];
        joined += ' ';
    }
    return Trim(joined);
}

}  // namespace

std::string JoinListBoxItems(const std::vector<ListRow>& rows, bool selectedOnly)
{
    std::vector<std::string> texts;
    for (const auto& row : rows)
        if (!selectedOnly || row.selected)
            texts.push_back(row.text);
    return JoinTexts(texts);
}

std::string JoinListViewItems(const std::vector<std::string>& mainTexts)
{
    return JoinTexts(mainTexts);
}

}  // namespace corvale
