// The console's style shows the keyboard focus on the row under it in every
// kind of list the console and the forms make, selected or not, across the
// whole row, and only while the list has the focus; and on every other kind
// of control the forms make, however the focus came to it.

#include "ConsoleFixture.h"

#include "support/ConsoleStyleScope.h"
#include "support/FocusFrame.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cctype>
#include <functional>
#include <memory>
#include <string>

namespace corvale::test::list_focus_test {
namespace {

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
    // Entering the list chooses its current row: the row is left unchosen
    // once the list has the focus.
    ASSERT_TRUE(GiveFocus(*list));
    list->setCurrentItem(list->topLevelItem(1), 0, QItemSelectionModel::NoUpdate);
    list->clearSelection();
    EXPECT_EQ(FocusFrameFault(*list, list->currentIndex()), "") << "result list";
}

// A control as the forms make it, in `parent`, and the part of it, once
// shown, that shows the focus (the whole control when left out).
struct ControlKind {
    const char* name;
    std::function<QWidget*(QWidget& parent)> make;
    std::function<QRect(QWidget& control)> area = {};
};

QComboBox* CodeBox(QWidget& parent, int chosen)
{
    auto* box = new QComboBox(&parent);
    box->addItems({"400", "401", "403", "404"});
    box->setCurrentIndex(chosen);
    return box;
}

// A box or an option frames its label, at the start of a wide row.
QRect BoxAndLabel(QWidget& control)
{
    return QRect(QPoint(0, 0), control.sizeHint());
}

const ControlKind kControlKinds[] = {
    {"tab row",
     [](QWidget& parent) -> QWidget* {
         auto* tabs = new QTabWidget(&parent);
         for (const char* caption : {"Server Settings", "Custom Errors", "Documents"})
             tabs->addTab(new QWidget, caption);
         tabs->setCurrentIndex(1);
         return tabs->tabBar();
     },
     [](QWidget& control) { return static_cast<QTabBar&>(control).tabRect(1); }},
    {"drop-down list, nothing chosen", [](QWidget& parent) -> QWidget* { return CodeBox(parent, -1); }},
    {"drop-down list, an item chosen", [](QWidget& parent) -> QWidget* { return CodeBox(parent, 1); }},
    {"editable drop-down list",
     [](QWidget& parent) -> QWidget* {
         QComboBox* box = CodeBox(parent, 1);
         box->setEditable(true);
         return box;
     }},
    {"text box", [](QWidget& parent) -> QWidget* { return new QLineEdit("/var/www", &parent); }},
    {"button", [](QWidget& parent) -> QWidget* { return new QPushButton("Add...", &parent); }},
    {"check box", [](QWidget& parent) -> QWidget* { return new QCheckBox("Enabled", &parent); }, BoxAndLabel},
    {"option button", [](QWidget& parent) -> QWidget* { return new QRadioButton("Format:", &parent); }, BoxAndLabel},
    {"arrow button",
     [](QWidget& parent) -> QWidget* {
         auto* arrow = new QToolButton(&parent);
         arrow->setArrowType(Qt::UpArrow);
         arrow->setFocusPolicy(Qt::StrongFocus);
         return arrow;
     }},
};

class ControlFocus : public ::testing::TestWithParam<const ControlKind*> {};

TEST_P(ControlFocus, TheControlShowsTheFocusPlainlyHoweverItCame)
{
    WithConsoleStyle style;
    QWidget window;
    window.resize(420, 120);
    auto* layout = new QVBoxLayout(&window);
    QWidget* control = GetParam()->make(window);
    layout->addWidget(control->parentWidget() == &window ? control : control->parentWidget());
    window.show();
    EXPECT_EQ(FocusShownFault(*control, GetParam()->area ? GetParam()->area(*control) : QRect()), "");
}

INSTANTIATE_TEST_SUITE_P(Controls, ControlFocus, ::testing::ValuesIn([] {
                             std::vector<const ControlKind*> kinds;
                             for (const ControlKind& kind : kControlKinds)
                                 kinds.push_back(&kind);
                             return kinds;
                         }()),
                         [](const ::testing::TestParamInfo<const ControlKind*>& info) {
                             std::string name = info.param->name;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

}  // namespace
}  // namespace corvale::test::list_focus_test
