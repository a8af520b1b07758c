#pragma once

#include <string>
#include <vector>

namespace corvale {

// One row of a list box as the joins see it.
struct ListRow {
    std::string text;
    bool selected = false;
};

// The rows' texts, each followed by one blank, the whole trimmed: the
// parameter text of one directive built from a list. A row with another
// after it is written so that Apache reads the two apart
// (ParameterBeforeAnother). Throws UnwritableValue.
std::string JoinListBoxItems(const std::vector<ListRow>& rows, bool selectedOnly);
std::string JoinListViewItems(const std::vector<std::string>& mainTexts);

}  // namespace corvale
