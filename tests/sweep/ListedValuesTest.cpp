// Every list of rows that shows a stored parameter shows it the one way: as
// Apache reads it, the quotes around it gone, except a value Apache reads
// with a blank at either end, which shows as the file has it, in its quotes,
// so that it cannot pass for the value without the blank. A list that shows
// the file's text shows it as the file has it. Each list is met where a user
// meets it, walking every form, over a small file that holds such values for
// every list.

#include "FormWalk.h"
#include "SheetSweep.h"

#include "console/PropertyPage.h"
#include "console/PropertySheetWindow.h"
#include "support/TempProgramFolder.h"

#include <QLocale>
#include <QStyledItemDelegate>
#include <QTreeWidget>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace corvale::test {
namespace {

// A list (object name), its column, and what its three rows show there, in
// the file's order: the value with a blank at its end, the one with a blank
// at its start, the plain one.
struct ListedColumn {
    const char* list;
    int column;
    std::vector<std::string> shown;
};

const std::vector<std::string> kPaths = {"\"/srv/end \"", "\" /srv/start\"", "/srv/plain"};
const std::vector<std::string> kIcons = {"\"/icons/end \"", "\" /icons/start\"", "/icons/plain"};
const std::vector<std::string> kScripts = {"\"/cgi/end \"", "\" /cgi/start\"", "/cgi/plain"};
const std::vector<std::string> kWords = {"\"end \"", "\" start\"", "plain"};

const ListedColumn kAsApacheReads[] = {
    {"lstvAlias", 1, kPaths},
    {"lstvAliasMatch", 1, kPaths},
    {"lstvScriptAlias", 1, kPaths},
    {"lstvScriptAliasMatch", 1, kPaths},
    {"lstvSetCGI", 1, kWords},
    {"lstvIcon", 0, kIcons},
    {"lstvIconByType", 0, kIcons},
    {"lstvIconByEncoding", 0, kIcons},
    {"lstvDescription", 0, kWords},
    {"lstvActions", 1, kScripts},
    {"lstvScripts", 1, kScripts},
    {"lstvExpiresByType", 1, {"\"access plus 1 day \"", "\" access plus 2 days\"", "access plus 3 days"}},
    {"lstvResponse", 2, kWords},
    {"lstvRequest", 2, kWords},
};

// Lists that show the file's text: as the file has it, quotes and all. (A
// quoted error document is a message for Apache 2.0, and shows so.)
const std::vector<std::string> kQuoted = {"\"end \"", "\" start\"", "\"plain\""};

const ListedColumn kAsTheFileHasIt[] = {
    {"lstvPassCGI", 0, kQuoted},
    {"lstvUnSetCGI", 0, kQuoted},
    {"lstMimeTypes", 1, {"\"text/end \"", "\" text/start\"", "\"text/plain\""}},
    {"lstHandler", 1, kQuoted},
    {"lstvEncoding", 1, {"\"x-end \"", "\" x-start\"", "\"x-plain\""}},
    {"lstInputFilter", 1, kQuoted},
    {"lstOutputFilter", 1, kQuoted},
    {"lstvLanguages", 0, kQuoted},
    {"lstvCharacterSet", 0, kQuoted},
    {"lstvLanguagePriority", 0, kQuoted},
    {"lstvDirectoryIndex", 0, kQuoted},
    {"lstvIndx", 0, kQuoted},
    {"lstvServerAlias", 0, kQuoted},
    {"lstvLogFormats", 0, {"\"%h end \"", "\" %h start\"", "\"%h plain\""}},
    {"lstvCustomLogs", 0, {"\"logs/end \"", "\" logs/start\"", "\"logs/plain\""}},
    {"lstvError", 1, {"\"/err/end \"", "\" /err/start\"", "\"/err/plain\""}},
};

std::string FixtureText()
{
    std::ifstream in(std::filesystem::path(SourceDir()) / "tests/sweep/lists/listed-values.conf", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// What a list's cell shows: its text as the column's delegate paints it.
std::string Shown(const QTreeWidget& list, int row, int column)
{
    const QModelIndex index = list.model()->index(row, column);
    const auto* delegate = qobject_cast<QStyledItemDelegate*>(list.itemDelegateForIndex(index));
    return (delegate ? delegate->displayText(index.data(), QLocale()) : index.data().toString()).toStdString();
}

class ListedValues : public SheetSweep {};

TEST_F(ListedValues, EveryListShowsAValueAsApacheReadsItAndABlankAtEitherEndInItsQuotes)
{
    AddServer("listed", FixtureText(), "Linux / Unix", "2.0.49");
    Start();
    // Each list's cells the first time it is met with rows (a scope below
    // the server's holds none).
    std::map<std::string, std::vector<std::vector<std::string>>> met;
    std::vector<std::string> walkFaults;
    FormWalk walk(
        [&](QWidget& form, const std::string&) {
            for (const QTreeWidget* list : form.findChildren<QTreeWidget*>()) {
                const std::string name = list->objectName().toStdString();
                if (list->topLevelItemCount() == 0 || met.count(name))
                    continue;
                auto& cells = met[name];
                for (int row = 0; row < list->topLevelItemCount(); ++row) {
                    cells.emplace_back();
                    for (int column = 0; column < list->columnCount(); ++column)
                        cells.back().push_back(Shown(*list, row, column));
                }
            }
        },
        walkFaults);
    VisitEveryPageOnce([&](PropertySheetWindow& sheet, int index, const SweepTarget& target, const std::string& page) {
        if (auto* form = dynamic_cast<QWidget*>(sheet.Page(index)))
            walk.Walk(*form, target.kind + " " + page, 2);
    });
    EXPECT_TRUE(walkFaults.empty()) << ::testing::PrintToString(walkFaults);

    const auto expect = [&](const ListedColumn& listed) {
        const auto found = met.find(listed.list);
        if (found == met.end()) {
            ADD_FAILURE() << listed.list << ": no form showed the list";
            return;
        }
        std::vector<std::string> shown;
        for (const auto& cells : found->second)
            shown.push_back(static_cast<std::size_t>(listed.column) < cells.size() ? cells[listed.column] : "");
        EXPECT_EQ(shown, listed.shown) << listed.list;
    };
    for (const ListedColumn& listed : kAsApacheReads)
        expect(listed);
    for (const ListedColumn& listed : kAsTheFileHasIt)
        expect(listed);
}

}  // namespace
}  // namespace corvale::test
