#include "support/PageDriver.h"

#include "common/ListJoins.h"
#include "frame/ListRows.h"
#include "frame/TextBytes.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTreeWidget>

namespace corvale::test::list_rows_test {
namespace {

std::vector<std::string> Texts(const QTreeWidget& list)
{
    return RowTextsOf(&list);
}

void Fill(QTreeWidget& list, std::initializer_list<const char*> rows)
{
    list.setColumnCount(2);
    list.clear();
    int tag = 1;
    for (const char* row : rows)
        AddListRow(&list, {row, {std::string(row) + "-sub"}}, tag++);
}

void Select(QTreeWidget& list, int row)
{
    list.clearSelection();
    if (row >= 0) {
        list.setCurrentItem(list.topLevelItem(row));
        list.topLevelItem(row)->setSelected(true);
    }
}

int SelectedIndex(const QTreeWidget& list)
{
    const auto selected = list.selectedItems();
    return selected.isEmpty() ? -1 : list.indexOfTopLevelItem(selected.front());
}

TEST(ListRows, RemoveTakesTheSelectedRowAndSelectsTheFirst)
{
    struct Case {
        std::initializer_list<const char*> rows;
        int selected;
        std::vector<std::string> left;
        int selectedAfter;
    };
    const Case cases[] = {
        {{"a", "b", "c"}, 1, {"a", "c"}, 0},
        {{"a", "b", "c"}, -1, {"a", "b", "c"}, 0},
        {{"a"}, 0, {}, -1},
        {{}, -1, {}, -1},
    };
    for (const Case& c : cases) {
        QTreeWidget list;
        Fill(list, c.rows);
        Select(list, c.selected);
        RemoveSelectedListRow(&list);
        EXPECT_EQ(Texts(list), c.left);
        EXPECT_EQ(SelectedIndex(list), c.selectedAfter);
    }
}

TEST(ListRows, MoveExchangesTextsWithTheNeighbourAndTagsStayInPlace)
{
    struct Case {
        int selected;
        MoveDirection direction;
        bool moved;
        std::vector<std::string> rows;
        int selectedAfter;
    };
    const Case cases[] = {
        {1, MoveDirection::Up, true, {"b", "a", "c"}, 0},
        {1, MoveDirection::Down, true, {"a", "c", "b"}, 2},
        {0, MoveDirection::Up, false, {"a", "b", "c"}, 0},
        {2, MoveDirection::Down, false, {"a", "b", "c"}, 2},
        {-1, MoveDirection::Up, false, {"a", "b", "c"}, -1},
    };
    for (const Case& c : cases) {
        QTreeWidget list;
        Fill(list, {"a", "b", "c"});
        Select(list, c.selected);
        EXPECT_EQ(MoveListRow(&list, c.direction), c.moved);
        EXPECT_EQ(Texts(list), c.rows);
        EXPECT_EQ(SelectedIndex(list), c.selectedAfter);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(RowTag(list.topLevelItem(i)).toInt(), i + 1);
            EXPECT_EQ(RowOf(list.topLevelItem(i)).subItems.at(0), c.rows[static_cast<std::size_t>(i)] + "-sub");
        }
    }

    QListWidget box;
    FillRows(&box, {"x", "y"});
    box.setCurrentRow(1);
    box.item(1)->setSelected(true);
    EXPECT_TRUE(MoveListRow(&box, MoveDirection::Up));
    EXPECT_EQ(JoinListBoxItems(ListRowsOf(&box), false), "y x");
    EXPECT_EQ(JoinListBoxItems(ListRowsOf(&box), true), "y");
}

TEST(ListRows, ASnapshotRestoresRowsTagsSubItemsAndComboTexts)
{
    QTreeWidget list;
    QListWidget box;
    QComboBox combo;
    combo.setEditable(true);
    Fill(list, {"a", "b"});
    FillRows(&box, {"one"});
    combo.setEditText("Ascending");
    ListViewSnapshot snapshot;
    snapshot.Keep(&list);
    snapshot.Keep(&box);
    snapshot.Keep(&combo);
    snapshot.Take();

    list.clear();
    AddListRow(&list, {"z", {}});
    box.clear();
    combo.setEditText("Descending");
    snapshot.Restore();
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(RowTag(list.topLevelItem(1)).toInt(), 2);
    EXPECT_EQ(RowOf(list.topLevelItem(1)).subItems, std::vector<std::string>{"b-sub"});
    EXPECT_EQ(box.count(), 1);
    EXPECT_EQ(combo.currentText(), "Ascending");

    // An empty list gives an empty snapshot.
    list.clear();
    snapshot.Take();
    AddListRow(&list, {"new", {}});
    snapshot.Restore();
    EXPECT_EQ(list.topLevelItemCount(), 0);
    EXPECT_EQ(RowTag(AddListRow(&list, {"added", {}})).toInt(), NewRowTag);
}

TEST(TextBytes, BytesTheUserDidNotEditGoBackUnchanged)
{
    const std::string latin1 = "caf\xe9 \"x\"";  // not UTF-8
    const std::string utf8 = "caf\xc3\xa9";
    EXPECT_EQ(BytesToText(latin1), QString::fromLatin1(latin1.c_str()));
    EXPECT_EQ(BytesToText(utf8), QString::fromUtf8(utf8.c_str()));

    QLineEdit edit;
    SetControlText(&edit, latin1);
    EXPECT_EQ(ControlText(&edit), latin1);
    edit.setText(edit.text() + "!");
    EXPECT_EQ(ControlText(&edit), TextToBytes(QString::fromLatin1(latin1.c_str()) + "!"));

    QTreeWidget list;
    list.setColumnCount(2);
    QTreeWidgetItem* item = AddListRow(&list, {latin1, {latin1}});
    EXPECT_EQ(RowOf(item).text, latin1);
    EXPECT_EQ(RowOf(item).subItems.at(0), latin1);
    item->setText(1, "typed");
    EXPECT_EQ(RowOf(item).subItems.at(0), "typed");
}

TEST(TextBytes, ASelectionOnlyComboChoosesItsItemIgnoringCase)
{
    QComboBox combo;
    combo.addItems({"standalone", "inetd"});
    SetControlText(&combo, "INETD");
    EXPECT_EQ(combo.currentIndex(), 1);
    EXPECT_EQ(ControlText(&combo), "inetd");
    SetControlText(&combo, "other");
    EXPECT_EQ(combo.currentIndex(), -1);
    EXPECT_EQ(ControlText(&combo), "");
}

}  // namespace
}  // namespace corvale::test::list_rows_test
