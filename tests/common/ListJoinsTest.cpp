#include "common/ListJoins.h"

#include <gtest/gtest.h>

namespace corvale {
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
}

}  // namespace
}  // namespace corvale
