// The context menu opened from the keyboard, with real keys in a real window
// under a window manager (skipped on the offscreen platform, where the test
// main runs it again in real windows): the Menu key and Shift+F10, pressed as
// a user presses them (xdotool, through the X server), open the menu of what
// the pane's selection is, at the pane's current row, as a right click there
// would; Esc closes it and the selection stays.

#include "ConsoleFixture.h"

#include "console/Selection.h"
#include "support/TestRun.h"
#include "support/WindowPicture.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QMenu>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

#include <cctype>
#include <functional>
#include <string>
#include <vector>

namespace corvale::test {
namespace {

// Keys pressed and released through the X server, as a keyboard does.
void PressKeys(const QString& keys)
{
    QProcess::execute("xdotool", {"key", "--clearmodifiers", keys});
}

// What the selection is: "node <name>" or "items <text>,<text>".
std::string SelectionText(const Selection& selection)
{
    QStringList texts;
    for (ListItem* item : selection.ListItems())
        texts << item->Text();
    if (!texts.isEmpty())
        return "items " + texts.join(',').toStdString();
    ScopeNode* node = selection.FirstScopeNode();
    return node ? "node " + node->DisplayName().toStdString() : "none";
}

class KeyboardMenu;

// Where the keys are pressed: the pane, and what the user did there before.
struct Situation {
    const char* name;
    bool onTree;
    std::function<void(KeyboardMenu& test)> arrange;
    const char* menu;       // the menu that opens, as MenuTexts joined by blanks
    const char* selection;  // the selection it is for, and the one left after it
};

struct KeyCase {
    const Situation* situation;
    const char* keys;  // as xdotool names them
};

void PrintTo(const KeyCase& keyCase, std::ostream* out)
{
    *out << keyCase.keys << " " << keyCase.situation->name;
}

class KeyboardMenu : public ConsoleFixture, public ::testing::WithParamInterface<KeyCase> {
public:
    QTreeWidgetItem* RowOfFile(const QString& text)
    {
        for (ListItem* item : window->CurrentResultView()->ListItems())
            if (item->Text() == text)
                return window->ResultRowOf(item);
        return nullptr;
    }
    ConsoleWindow& Window() { return *window; }
    ScopeNode* FindNode(const QString& name) { return Find(name); }

protected:
    struct Seen {
        bool shown = false;
        QStringList texts;
        QRect geometry;
    };

    // Presses `keys` and, once a menu is up, Esc; what the menu was, or
    // nothing shown within a few seconds.
    Seen MenuFromKeys(const QString& keys)
    {
        Seen seen;
        QTimer poll;
        poll.setInterval(20);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (seen.shown || !menu || !menu->isVisible())
                return;
            seen = {true, MenuTexts(*menu), menu->geometry()};
            PressKeys("Escape");
        });
        poll.start();
        PressKeys(keys);
        QDeadlineTimer deadline(4000);
        while (!(seen.shown && !QApplication::activePopupWidget()) && !deadline.hasExpired())
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        poll.stop();
        LetEventsRun(100);
        return seen;
    }
};

const Situation kSituations[] = {
    {"on a server node of the tree",
     true,
     [](KeyboardMenu& test) { test.Window().SelectScopeNode(*test.FindNode("beta")); },
     "Disconnect (x)Get - Properties - Help",
     "node beta"},
    {"on the tree's node while items of its list are selected",
     true,
     [](KeyboardMenu& test) {
         test.Window().SelectListItems({test.Window().CurrentResultView()->ListItems()[0]});
     },
     "New> - Properties - Help",
     "node Main Server"},
    {"on a selected row of the list",
     false,
     [](KeyboardMenu& test) {
         test.Window().ResultPane()->setCurrentItem(test.RowOfFile("style.css"));
     },
     "Delete Rename Refresh - Properties - Help",
     "items style.css"},
    {"on the list with two rows selected",
     false,
     [](KeyboardMenu& test) {
         QTreeWidget* list = test.Window().ResultPane();
         list->setCurrentItem(test.RowOfFile("index.html"));
         list->setCurrentItem(test.RowOfFile("style.css"), 0, QItemSelectionModel::Select);
     },
     "Delete Rename Refresh - Properties - Help",
     "items index.html,style.css"},
    {"on the list with its current row not selected",
     false,
     [](KeyboardMenu& test) {
         QTreeWidget* list = test.Window().ResultPane();
         list->setCurrentItem(test.RowOfFile("style.css"), 0, QItemSelectionModel::NoUpdate);
         list->clearSelection();
     },
     "New> - Properties - Help",
     "node Main Server"},
};

std::vector<KeyCase> AllCases()
{
    std::vector<KeyCase> cases;
    for (const char* keys : {"Menu", "shift+F10"})
        for (const Situation& situation : kSituations)
            cases.push_back({&situation, keys});
    return cases;
}

TEST_P(KeyboardMenu, OpensTheSelectionsMenuAtTheCurrentRowAndEscClosesIt)
{
    if (!InRealWindows())
        GTEST_SKIP() << kNeedsRealWindows;
    ASSERT_FALSE(QStandardPaths::findExecutable("xdotool").isEmpty()) << "xdotool is needed: scripts/deps.sh";
    const Situation& situation = *GetParam().situation;
    AddTestSnapIn();
    SelectMainServer();
    window->move(40, 40);
    window->show();
    window->activateWindow();
    QDeadlineTimer framed(5000);
    while (!(Framed(*window) && window->isActiveWindow()) && !framed.hasExpired())
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_TRUE(window->isActiveWindow());
    situation.arrange(*this);
    QTreeWidget* pane = situation.onTree ? window->ScopePane() : window->ResultPane();
    pane->setFocus(Qt::TabFocusReason);
    LetEventsRun(200);
    ASSERT_TRUE(pane->hasFocus());
    ASSERT_NE(pane->currentItem(), nullptr);
    const QRect row(pane->viewport()->mapToGlobal(pane->visualItemRect(pane->currentItem()).topLeft()),
                    pane->visualItemRect(pane->currentItem()).size());

    const Seen seen = MenuFromKeys(GetParam().keys);

    ASSERT_TRUE(seen.shown) << "no menu opened";
    EXPECT_EQ(seen.texts.join(' ').toStdString(), situation.menu);
    // At the current row: its corner within the row, or just below it.
    const QPoint corner = seen.geometry.topLeft();
    EXPECT_TRUE(corner.x() >= row.left() && corner.x() <= row.right() && corner.y() >= row.top() &&
                corner.y() <= row.bottom() + 1)
        << "menu at " << corner.x() << "," << corner.y() << "; row " << row.x() << "," << row.y() << " "
        << row.width() << "x" << row.height();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "Esc left the menu open";
    EXPECT_EQ(SelectionText(window->CurrentSelection()), situation.selection) << "after the menu";
    EXPECT_TRUE(pane->hasFocus());
}

std::string CaseName(const ::testing::TestParamInfo<KeyCase>& info)
{
    std::string name = std::string(info.param.keys) + " " + info.param.situation->name;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyboardMenu, ::testing::ValuesIn(AllCases()), CaseName);

}  // namespace
}  // namespace corvale::test
