#include "common/ListJoins.h"
#include "platform/TextUtil.h"

#include <gtest/gtest.h>

namespace corvale::list_joins_test {
namespace {

TEST(ListJoins, JoinLists)
{
    const std::vector<ListRow> rows{{"index.html", false}, {"index.htm", true}, {" default.htm ", true}};
    EXPECT_EQ(JoinListBoxItems(rows, false), "index.html index.htm  default.htm");
    EXPECT_EQ(JoinListBoxItems(rows, true), "index.htm  default.htm");
    EXPECT_EQ(JoinListBoxItems({{"a", false}}, true), "");
    EXPECT_EQ(JoinListViewItems({"index.html", "index.htm"}), "index.html index.htm");
    EXPECT_EQ(JoinListViewItems({}), "");
    // A row that ended the line in a quote never closed, with a row after it,
    // is written so that Apache reads the two apart; with none, as it stands.
    EXPECT_EQ(JoinListViewItems({"a", "\"open page", "b"}), "a \"open page\" b");
    EXPECT_EQ(JoinListViewItems({"a", "\"open", " "}), "a \"open");
    EXPECT_EQ(JoinListBoxItems({{"Indexes", true}, {"\"Limit", true}, {"FileInfo", false}}, true), "Indexes \"Limit");
    EXPECT_EQ(JoinListBoxItems({{"\"Limit", true}, {"FileInfo", true}}, true), "Limit FileInfo");
    // A lone quote, which Apache read as nothing, with a row after it:
    // refused, in words for a list, which has no box to leave empty.
    try {
        JoinListViewItems({"a", "\"", "b"});
        ADD_FAILURE() << "a lone quote before a row not refused";
    } catch (const MisquotedValue& refused) {
        EXPECT_EQ(std::string(refused.what()), MisquotedValue("\"", MisquotedValue::Where::Row).what());
        EXPECT_NE(std::string(refused.what()).find("Remove it from the list"), std::string::npos) << refused.what();
        EXPECT_EQ(std::string(refused.what()).find("box empty"), std::string::npos) << refused.what();
    }
}

}  // namespace
}  // namespace corvale::list_joins_test
