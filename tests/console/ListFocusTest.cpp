// The console's style shows the keyboard focus on the row under it in every
// kind of list the console and the forms make, selected or not, across the
// whole row, and only while the list has the focus.

#include "ConsoleFixture.h"

#include "console/ConsoleStyle.h"
#include "support/FocusFrame.h"

#include <QApplication>
#include <QHeaderView>
#include <QListWidget>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

namespace corvale::test {
namespace {

// The application style is the console's for the test, and the one before
// it afterwards.
class WithConsoleStyle {
public:
    WithConsoleStyle() : m_before(QApplication::style()->name()) { InstallConsoleStyle(); }
    ~WithConsoleStyle() { QApplication::setStyle(m_before); }

private:
    QString m_before;
};

// A list as a form or the console makes it, filled with three rows; gives
// the row that is to be current.
struct ListKind {
    const char* name;
    std::function<QModelIndex(QWidget& parent, QAbstractItemView*& list)> make;
};

QModelIndex ReportList(QWidget& parent, QAbstractItemView*& list, bool focusOnAllColumns)
{
    auto* tree = new QTreeWidget(&parent);
    tree->setRootIsDecorated(false);
    tree->setHeaderLabels({"Error Code", "Document", "Type"});
    tree->setAllColumnsShowFocus(focusOnAllColumns);
    for (const char* code : {"404", "500", "403"})
        new QTreeWidgetItem(tree, {code, "/errors/missing.html", "File"});
    list = tree;
    return tree->model()->index(1, 0);
}

const ListKind kListKinds[] = {
    {"report list", [](QWidget& parent, QAbstractItemView*& list) { return ReportList(parent, list, false); }},
    {"report list showing focus on all columns",
     [](QWidget& parent, QAbstractItemView*& list) { return ReportList(parent, list, true); }},
    {"tree with nested nodes",
     [](QWidget& parent, QAbstractItemView*& list) {
         auto* tree = new QTreeWidget(&parent);
         tree->setHeaderHidden(true);
         auto* server = new QTreeWidgetItem(tree, {"alpha"});
         new QTreeWidgetItem(server, {"Main Server"});
         new QTreeWidgetItem(server, {"/var/www"});
         tree->expandAll();
         list = tree;
         return tree->model()->index(1, 0, tree->model()->index(0, 0));
     }},
    {"list box",
     [](QWidget& parent, QAbstractItemView*& list) {
         auto* box = new QListWidget(&parent);
         box->addItems({"AuthConfig", "FileInfo", "Indexes"});
         list = box;
         return box->model()->index(1, 0);
     }},
};

struct FocusCase {
    const ListKind* kind;
    bool selected;
};

void PrintTo(const FocusCase& focusCase, std::ostream* out)
{
    *out << focusCase.kind->name << (focusCase.selected ? ", row selected" : ", row not selected");
}

std::string CaseName(const ::testing::TestParamInfo<FocusCase>& info)
{
    std::string name = std::string(info.param.kind->name) + (info.param.selected ? " selected" : " unselected");
    std::replace(name.begin(), name.end(), ' ', '_');
    return name;
}

std::vector<FocusCase> AllCases()
{
    std::vector<FocusCase> cases;
    for (const ListKind& kind : kListKinds)
        for (bool selected : {false, true})
            cases.push_back({&kind, selected});
    return cases;
}

class ListFocus : public ::testing::TestWithParam<FocusCase> {};

TEST_P(ListFocus, TheRowUnderTheFocusShowsAFrameThatStandsOutFromTheRow)
{
    WithConsoleStyle style;
    QWidget window;
    window.resize(420, 200);
    auto* layout = new QVBoxLayout(&window);
    QAbstractItemView* list = nullptr;
    const QModelIndex row = GetParam().kind->make(window, list);
    layout->addWidget(list);
    window.show();
    list->selectionModel()->setCurrentIndex(row, QItemSelectionModel::NoUpdate);
    if (GetParam().selected)
        list->selectionModel()->select(row, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    else
        list->clearSelection();
    EXPECT_EQ(FocusFrameFault(*list, row), "");
}

INSTANTIATE_TEST_SUITE_P(Lists, ListFocus, ::testing::ValuesIn(AllCases()), CaseName);

// The console's own panes go through the same style: the scope tree's
// current node and the result list's current row, not selected.
class PaneFocus : public ConsoleFixture {};

TEST_F(PaneFocus, BothPanesShowTheFocusOnTheirCurrentRow)
{
    WithConsoleStyle style;
    window = std::make_unique<ConsoleWindow>();
    AddTestSnapIn();
    SelectMainServer();
    window->show();
    QTreeWidget* tree = window->ScopePane();
    EXPECT_EQ(FocusFrameFault(*tree, tree->currentIndex()), "") << "scope tree";
    QTreeWidget* list = window->ResultPane();
    ASSERT_GE(list->topLevelItemCount(), 2);
    list->setCurrentItem(list->topLevelItem(1), 0, QItemSelectionModel::NoUpdate);
    list->clearSelection();
    EXPECT_EQ(FocusFrameFault(*list, list->currentIndex()), "") << "result list";
}

}  // namespace
}  // namespace corvale::test
