#include "support/PageDriver.h"

#include "common/ListJoins.h"
#include "frame/ListRows.h"
#include "frame/TextBytes.h"
#include "model/ModulePresence.h"
#include "model/WriteGate.h"
#include "support/ApacheReads.h"
#include "support/ModelTestKit.h"
#include "support/ModelWrites.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTreeWidget>

#include <algorithm>
#include <map>
#include <set>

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

// The name a line of a file begins with, a section's without its "<".
std::string NameOfLine(const std::string& line)
{
    const std::size_t start = line.starts_with('<') ? 1 : 0;
    return line.substr(start, line.find_first_of(" \t>", start) - start);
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
        // Each is written anew in the order shown, with its line's bytes.
        {"rows of two directives exchanged", several, {"ServerAdmin  a@example.test", "Listen   99999"},
         {{"Listen", {"99999"}, 1, 2}, {"ServerAdmin", {"a@example.test"}, 2, 1}},
         {"Listen   99999", "ServerAdmin  a@example.test"}},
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

// A list of several directives, saved and written through the gate: the
// working copy holds the rows in the order the list shows them, byte for
// byte. A stored row keeps its line's bytes wherever it lands; a new line
// follows the line of the row above it, past the lines loading modules
// that come after a row of another directive; the first row written goes
// where the model puts a line of its directive. Each version's httpd -t
// takes every file whose directives it holds.
TEST(RowLines, AListOfSeveralDirectivesWritesItsRowsInTheOrderItShows)
{
    // As the Extended Properties list reads a scope: each directive line
    // with a value but those loading modules, which another form lists.
    RowLines several;
    several.rowOf = [](const Directive& line) -> std::optional<ListViewRow> {
        if (line.GetParamList().empty() || IsModuleLoadingDirective(line.GetDirectiveName()))
            return std::nullopt;
        return ListViewRow{line.GetDirectiveName(), {line.GetParamList()}};
    };
    several.paramsOf = [](const ListViewRow& row) { return row.subItems.at(0); };
    // A row: read from the file's line `from` (numbered from 1) and standing
    // at the place of line `place`, or added with the line it writes.
    struct Row {
        std::int32_t place = 0;
        std::int32_t from = 0;
        std::string added;
    };
    const auto kept = [](std::int32_t line) { return Row{line, line, {}}; };
    const auto moved = [](std::int32_t from, std::int32_t place) { return Row{place, from, {}}; };
    const auto added = [](const char* line) { return Row{0, 0, line}; };
    const struct {
        const char* what;
        std::vector<std::string> file;
        // The line opening the list's section; 0: the server level.
        std::int32_t scope;
        std::vector<Row> rows;
        std::vector<std::string> expected;
    } cases[] = {
        {"a condition and its rule added below a stored pair",
         {"RewriteCond %{HTTP_HOST}  ^a\\.example$", "RewriteRule ^/a  /x [L]"}, 0,
         {kept(1), kept(2), added("RewriteCond %{HTTP_HOST} ^b\\.example$"), added("RewriteRule ^/b /y [L]")},
         {"RewriteCond %{HTTP_HOST}  ^a\\.example$", "RewriteRule ^/a  /x [L]",
          "RewriteCond %{HTTP_HOST} ^b\\.example$", "RewriteRule ^/b /y [L]"}},
        {"a condition and its rule added below a lone stored rule, in a virtual host",
         {"<VirtualHost 127.0.0.1:8080>", "RewriteRule ^/a  /x [L]", "</VirtualHost>"}, 1,
         {kept(2), added("RewriteCond %{HTTP_HOST} ^b\\.example$"), added("RewriteRule ^/b /y [L]")},
         {"<VirtualHost 127.0.0.1:8080>", "RewriteRule ^/a  /x [L]", "RewriteCond %{HTTP_HOST} ^b\\.example$",
          "RewriteRule ^/b /y [L]", "</VirtualHost>"}},
        {"a temporary redirect below a catch-all permanent one written after a section",
         {"<Directory \"/\">", "Options None", "</Directory>", "RedirectPermanent /  http://all.example/"}, 0,
         {kept(4), added("RedirectTemp /docs http://docs.example/")},
         {"<Directory \"/\">", "Options None", "</Directory>", "RedirectPermanent /  http://all.example/",
          "RedirectTemp /docs http://docs.example/"}},
        // The first goes where the model puts it, after the stored ones: they
        // follow it, their bytes kept.
        {"rows of two directives added at the top",
         {"ServerAdmin  a@example.test", "Redirect /a  http://a.example/"}, 0,
         {added("RedirectTemp /t http://t.example/"), added("SetEnv T t"), kept(1), kept(2)},
         {"RedirectTemp /t http://t.example/", "SetEnv T t", "ServerAdmin  a@example.test",
          "Redirect /a  http://a.example/"}},
        {"rows of two directives added between",
         {"ServerAdmin  a@example.test", "Redirect /a  http://a.example/"}, 0,
         {kept(1), added("RedirectTemp /t http://t.example/"), added("SetEnv T t"), kept(2)},
         {"ServerAdmin  a@example.test", "RedirectTemp /t http://t.example/", "SetEnv T t",
          "Redirect /a  http://a.example/"}},
        {"a row added after the last, of the directive of a row further up",
         {"Redirect /a  http://a.example/", "ServerAdmin  a@example.test"}, 0,
         {kept(1), kept(2), added("Redirect /b http://b.example/")},
         {"Redirect /a  http://a.example/", "ServerAdmin  a@example.test", "Redirect /b http://b.example/"}},
        {"a row added right below a stored one of another directive",
         {"Redirect /a  http://a.example/", "SetEnv A  a", "Redirect /c  http://c.example/"}, 0,
         {kept(1), kept(2), added("Redirect /b http://b.example/"), kept(3)},
         {"Redirect /a  http://a.example/", "SetEnv A  a", "Redirect /b http://b.example/",
          "Redirect /c  http://c.example/"}},
        {"rows moved past a row of another directive, and a row added below them",
         {"Redirect /a  http://a.example/", "SetEnv A  a", "Redirect /c  http://c.example/"}, 0,
         {moved(2, 1), moved(1, 2), added("Redirect /b http://b.example/"), kept(3)},
         {"SetEnv A  a", "Redirect /a  http://a.example/", "Redirect /b http://b.example/",
          "Redirect /c  http://c.example/"}},
        {"the first rows of an empty list",
         {"<Directory \"/\">", "Options None", "</Directory>"}, 0,
         {added("Redirect /a http://a.example/"), added("SetEnv A a"), added("Redirect /b http://b.example/")},
         {"Redirect /a http://a.example/", "SetEnv A a", "Redirect /b http://b.example/", "<Directory \"/\">",
          "Options None", "</Directory>"}},
        // Apache 1.3 knows the redirect only once mod_alias is in its list.
        {"a module-loading line after the row above",
         {"ClearModuleList", "Timeout  300", "AddModule mod_alias.c"}, 0,
         {kept(2), added("RedirectTemp /t http://t.example/")},
         {"ClearModuleList", "Timeout  300", "AddModule mod_alias.c", "RedirectTemp /t http://t.example/"}},
        {"a row added past a module-loading line, and the stored row shown below it",
         {"ServerAdmin  a@example.test", "SetEnv A  a", "LoadModule rewrite_module modules/mod_rewrite.so",
          "RewriteEngine  on"}, 0,
         {kept(1), added("RewriteRule ^/b /y [L]"), kept(2), kept(4)},
         {"ServerAdmin  a@example.test", "LoadModule rewrite_module modules/mod_rewrite.so", "RewriteRule ^/b /y [L]",
          "SetEnv A  a", "RewriteEngine  on"}},
    };
    std::map<std::string, std::set<std::string>> held;
    if (SharedApacheMissing().empty())
        for (const std::string& version : kOldApacheVersions)
            held[version] = OldApacheDirectives(version);
    std::map<std::string, int> checked;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempProgramFolder home;
        home.Write(kWorkingCopy, CrlfLines(c.file));
        ConfigFile model;
        model.SetFileName(home.PathOf(kWorkingCopy));
        ASSERT_TRUE(model.LoadWorkingCopy());
        const std::int32_t scope = c.scope > 0 ? c.scope : ServerLevelNo;
        const std::vector<TaggedRow> stored = ReadRowLines(model, scope, several);
        std::vector<TaggedRow> rows;
        for (const Row& row : c.rows) {
            if (!row.added.empty()) {
                const std::size_t blank = row.added.find(' ');
                rows.push_back(TaggedRow{
                    ListViewRow{row.added.substr(0, blank), {row.added.substr(blank + 1)}}, NewRowTag, NewRowTag});
                continue;
            }
            const auto from = std::find_if(stored.begin(), stored.end(),
                                           [&row](const TaggedRow& line) { return line.readFrom == row.from; });
            ASSERT_NE(from, stored.end()) << "line " << row.from << " is no row";
            rows.push_back(TaggedRow{from->row, row.place, row.from});
        }
        EXPECT_TRUE(SaveRowLines(model, scope, several, rows));
        EXPECT_TRUE(WriteThroughGate(model, ApacheLine::Apache20).IsDone());
        const std::string written = home.Read(kWorkingCopy);
        EXPECT_EQ(Visible(written), Visible(WrittenAs(c.expected)));
        for (const auto& [version, directives] : held) {
            const bool holds = std::all_of(c.expected.begin(), c.expected.end(), [&](const std::string& line) {
                return line.starts_with("</") || directives.count(NameOfLine(line));
            });
            if (!holds)
                continue;
            ++checked[version];
            home.Write("httpd-" + version + ".conf", OldApacheBaseLines(version, home.Path()) + written);
            const ApacheCheck check = CheckWithOldApache(version, home.PathOf("httpd-" + version + ".conf"));
            EXPECT_TRUE(check.syntaxOk) << "Apache " << version << ": " << check.output;
        }
    }
    // Each version was asked of some files.
    for (const auto& [version, directives] : held)
        EXPECT_GT(checked[version], 0) << version;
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
