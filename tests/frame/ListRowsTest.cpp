#include "support/PageDriver.h"

#include "common/ListJoins.h"
#include "frame/ListRows.h"
#include "frame/TextBytes.h"
#include "model/WriteGate.h"
#include "support/ModelTestKit.h"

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
            const std::string& text = c.rows[static_cast<std::size_t>(i)];
            EXPECT_EQ(RowTag(list.topLevelItem(i)).toInt(), i + 1);
            EXPECT_EQ(RowOf(list.topLevelItem(i)).subItems.at(0), text + "-sub");
            // The line a row was read from goes with its texts.
            EXPECT_EQ(RowReadFrom(list.topLevelItem(i)), text[0] - 'a' + 1);
        }
    }

    QListWidget box;
    FillRows(&box, {"x", "y"});
    SetRowTag(box.item(1), 7);
    box.setCurrentRow(1);
    box.item(1)->setSelected(true);
    EXPECT_TRUE(MoveListRow(&box, MoveDirection::Up));
    EXPECT_EQ(JoinListBoxItems(ListRowsOf(&box), false), "y x");
    EXPECT_EQ(JoinListBoxItems(ListRowsOf(&box), true), "y");
    EXPECT_EQ(RowTag(box.item(1)).toInt(), 7);
    EXPECT_EQ(RowReadFrom(box.item(0)), 7);
    EXPECT_EQ(RowReadFrom(box.item(1)), NewRowTag);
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
    Select(list, 1);
    MoveListRow(&list, MoveDirection::Up);
    snapshot.Take();

    list.clear();
    AddListRow(&list, {"z", {}});
    box.clear();
    combo.setEditText("Descending");
    snapshot.Restore();
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(RowTag(list.topLevelItem(1)).toInt(), 2);
    EXPECT_EQ(RowReadFrom(list.topLevelItem(1)), 1);
    EXPECT_EQ(RowOf(list.topLevelItem(1)).subItems, std::vector<std::string>{"a-sub"});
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

// Rows as a form hands them to the save, each naming the line of its place
// and the line it was read from by their numbers (the file's lines are
// numbered from 1; 0 names none): a row keeps the bytes of the line it was
// read from while it reads as that line or writes its words, wherever it
// stands; a line names one place and gives its bytes to one row; a line the
// list does not show stays. No line a row only carried is judged again.
TEST(RowLines, EachRowWritesTheBytesOfTheLineItWasReadFromOrItsOwnWords)
{
    const RowLines listen{"Listen", {}, {}, {}};
    // A list of several directives: the directive, then its words.
    RowLines several;
    several.rowOf = [](const Directive& line) -> std::optional<ListViewRow> {
        if (line.GetParamList().empty())
            return std::nullopt;
        return ListViewRow{line.GetDirectiveName(), {line.GetParamList()}};
    };
    several.paramsOf = [](const ListViewRow& row) { return row.subItems.at(0); };
    struct Row {
        const char* text;
        std::vector<std::string> value;
        std::int32_t place;
        std::int32_t readFrom;
    };
    const struct {
        const char* what;
        const RowLines& lines;
        std::vector<const char*> file;
        std::vector<Row> rows;
        std::vector<std::string> expected;
    } cases[] = {
        // A line break the line holds is its own, not the row's.
        {"a row that writes the words of its line, written otherwise", listen, {"Listen   \"8\r0\""},
         {{"\"8\r0\" ", {}, 1, 1}}, {"Listen   \"8\r0\""}},
        {"a row moved to a place of no line", listen, {"Listen   80"}, {{"81", {}, 1, 0}, {"80", {}, 0, 1}},
         {"Listen 81", "Listen   80"}},
        {"a line the rules refuse, moved", listen, {"Listen 80", "Listen   99999"},
         {{"99999", {}, 1, 2}, {"80", {}, 2, 1}}, {"Listen   99999", "Listen 80"}},
        {"two rows naming one place", listen, {"Listen   80"}, {{"80", {}, 1, 1}, {"81", {}, 1, 0}},
         {"Listen   80", "Listen 81"}},
        {"two rows read from one line", listen, {"Listen   80"}, {{"80", {}, 1, 1}, {"80", {}, 0, 1}},
         {"Listen   80", "Listen 80"}},
        {"a line not shown beside a row added", listen, {"Listen", "Listen 80"}, {{"80", {}, 2, 2}, {"81", {}, 0, 0}},
         {"Listen", "Listen 80", "Listen 81"}},
        // Each goes where a new line of its directive goes.
        {"rows of two directives exchanged", several, {"ServerAdmin  a@example.test", "Listen   99999"},
         {{"Listen", {"99999"}, 1, 2}, {"ServerAdmin", {"a@example.test"}, 2, 1}},
         {"ServerAdmin  a@example.test", "Listen   99999"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempProgramFolder home;
        home.Write(kWorkingCopy, CrlfLines({c.file.begin(), c.file.end()}));
        ConfigFile model;
        model.SetFileName(home.PathOf(kWorkingCopy));
        ASSERT_TRUE(model.LoadWorkingCopy());
        std::vector<TaggedRow> rows;
        for (const Row& row : c.rows)
            rows.push_back(TaggedRow{ListViewRow{row.text, row.value}, row.place > 0 ? row.place : NewRowTag,
                                     row.readFrom > 0 ? row.readFrom : NewRowTag});
        EXPECT_TRUE(SaveRowLines(model, ServerLevelNo, c.lines, rows));
        std::vector<std::string> written;
        for (const auto& [number, parent, text] : LinesOf(model))
            written.push_back(text);
        EXPECT_EQ(written, c.expected);
        EXPECT_EQ(RefusalOfEdits(model, LineOfVersion("2.0.49")), "");
    }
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
