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
}

}  // namespace
}  // namespace corvale
