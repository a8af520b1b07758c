// The context menu opened from the keyboard, with real keys in a real window
// under a window manager (skipped on the offscreen platform, where the test
// main runs it again in real windows): the Menu key and Shift+F10, pressed as
// a user presses them (xdotool, through the X server), open the menu of what
// the pane's selection is, at the row it is for, as a right click there
// would; with no row of the list selected, the node's menu opens away from
// the rows. Esc closes it and the selection stays; the node's menu was the
// node's for its time only, and nothing is chosen after it. The keys that
// reach the list first (Tab from the tree, Down, Space, End) select as they
// would in any list; Tab chooses the row the list stands on.

#include "ConsoleFixture.h"

#include "console/Selection.h"
#include "support/ActiveWindow.h"
#include "support/FocusFrame.h"
#include "support/Pump.h"
#include "support/RealKeys.h"
#include "support/TestRun.h"

#include <QApplication>
#include <QMenu>
#include <QTimer>

#include <cctype>
#include <functional>
#include <string>
#include <vector>

namespace corvale::test::keyboard_menu_test {
namespace {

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

enum class Pane { Tree, List };
// Where the menu opens: at the row it is for (its corner within the row or
// just below it), or away from every row of the list.
enum class Place { AtItsRow, AwayFromTheRows };

// Where the keys are pressed: the pane given the focus, what the user did
// there before, and the keys pressed there first.
struct Situation {
    const char* name;
    Pane focused;
    std::function<void(KeyboardMenu& test)> arrange;
    const char* keysFirst;  // as xdotool names them, "" for none
    const char* menu;       // the menu that opens, as MenuTexts joined by blanks
    const char* selection;  // the selection it is for
    Place place;
    const char* after = nullptr;  // the selection left after it, when not that one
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
        std::string selection;  // while it was up
    };

    // Presses `keys` and, once a menu is up, Esc; what the menu was, or
    // nothing shown within the patience of real windows.
    Seen MenuFromKeys(const QString& keys)
    {
        Seen seen;
        QTimer poll;
        poll.setInterval(20);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (seen.shown || !menu || !menu->isVisible())
                return;
            seen = {true, MenuTexts(*menu), menu->geometry(), SelectionText(window->CurrentSelection())};
            (void)PressKeys("Escape", window.get());
        });
        poll.start();
        (void)PressKeys(keys, window.get());
        WaitFor([&] { return seen.shown && !QApplication::activePopupWidget(); }, kWindowPatience);
        poll.stop();
        Pump();
        return seen;
    }
};

const Situation kSituations[] = {
    {"on a server node of the tree",
     Pane::Tree,
     [](KeyboardMenu& test) { test.Window().SelectScopeNode(*test.FindNode("beta")); },
     "",
     "Disconnect (x)Get - Properties - Help",
     "node beta",
     Place::AtItsRow},
    {"on the tree's node while items of its list are selected",
     Pane::Tree,
     [](KeyboardMenu& test) {
         test.Window().SelectListItems({test.Window().CurrentResultView()->ListItems()[0]});
     },
     "",
     "New> - Properties - Help",
     "node Main Server",
     Place::AtItsRow},
    {"on a selected row of the list",
     Pane::List,
     [](KeyboardMenu& test) {
         test.Window().ResultPane()->setCurrentItem(test.RowOfFile("style.css"));
     },
     "",
     "Delete Rename Refresh - Properties - Help",
     "items style.css",
     Place::AtItsRow},
    {"on the list with two rows selected",
     Pane::List,
     [](KeyboardMenu& test) {
         QTreeWidget* list = test.Window().ResultPane();
         list->setCurrentItem(test.RowOfFile("index.html"));
         list->setCurrentItem(test.RowOfFile("style.css"), 0, QItemSelectionModel::Select);
     },
     "",
     "Delete Rename Refresh - Properties - Help",
     "items index.html,style.css",
     Place::AtItsRow},
    {"on the list with its current row unselected by Ctrl+Space",
     Pane::Tree,
     [](KeyboardMenu& test) {
         test.Window().ResultPane()->setCurrentItem(test.RowOfFile("style.css"));
     },
     "Tab ctrl+space",
     "New> - Properties - Help",
     "node Main Server",
     Place::AwayFromTheRows,
     "none"},
    {"on the list tabbed into from a server node",
     Pane::Tree,
     [](KeyboardMenu& test) { test.Window().SelectScopeNode(*test.FindNode("beta")); },
     "Tab",
     "New> - Properties - Help",
     "node Main Server",
     Place::AtItsRow},
    {"on the one row of a list tabbed into, Down pressed",
     Pane::Tree,
     [](KeyboardMenu& test) { test.Window().SelectScopeNode(*test.FindNode("beta")); },
     "Tab Down",
     "New> - Properties - Help",
     "node Main Server",
     Place::AtItsRow},
    {"on the row of a list tabbed into, Space pressed",
     Pane::Tree,
     [](KeyboardMenu& test) { test.Window().SelectScopeNode(*test.FindNode("alpha")); },
     "Tab space",
     "New> - Properties - Help",
     "node Main Server",
     Place::AtItsRow},
    {"on the last row after End in a list filled while it had the focus",
     Pane::Tree,
     [](KeyboardMenu& test) { test.Window().SelectScopeNode(*test.FindNode("alpha")); },
     "Tab space Return End",
     "Delete Rename Refresh - Properties - Help",
     "items style.css",
     Place::AtItsRow},
};

std::vector<KeyCase> AllCases()
{
    std::vector<KeyCase> cases;
    for (const char* keys : {"Menu", "shift+F10"})
        for (const Situation& situation : kSituations)
            cases.push_back({&situation, keys});
    return cases;
}

TEST_P(KeyboardMenu, OpensTheMenuOfWhatIsSelectedAtItsRowAndEscClosesIt)
{
    if (const char* missing = MissingForRealKeys())
        GTEST_SKIP() << missing;
    const Situation& situation = *GetParam().situation;
    AddTestSnapIn();
    SelectMainServer();
    window->move(40, 40);
    window->show();
    window->activateWindow();
    ASSERT_TRUE(WaitFor([&] { return Framed(*window) && KeyboardWindow() == window.get(); }, kWindowPatience))
        << "the console did not come up framed and active";
    situation.arrange(*this);
    QTreeWidget* focused = situation.focused == Pane::Tree ? window->ScopePane() : window->ResultPane();
    ASSERT_TRUE(GiveFocusTo(*focused, Qt::TabFocusReason)) << "the pane took no focus";
    ASSERT_TRUE(PressKeysInTurn(situation.keysFirst, window.get()))
        << situation.keysFirst << " did not reach the console";
    auto* pane = qobject_cast<QTreeWidget*>(QApplication::focusWidget());
    ASSERT_TRUE(pane == window->ScopePane() || pane == window->ResultPane()) << "the focus left the panes";
    ASSERT_NE(pane->currentItem(), nullptr);
    const auto onScreen = [pane](QTreeWidgetItem* item) {
        const QRect rect = pane->visualItemRect(item);
        return QRect(pane->viewport()->mapToGlobal(rect.topLeft()), rect.size());
    };
    const QRect row = onScreen(pane->currentItem());

    const Seen seen = MenuFromKeys(GetParam().keys);

    ASSERT_TRUE(seen.shown) << "no menu opened";
    EXPECT_EQ(seen.texts.join(' ').toStdString(), situation.menu);
    const QPoint corner = seen.geometry.topLeft();
    const auto onOrJustBelow = [corner](const QRect& rect) {
        return corner.y() >= rect.top() && corner.y() <= rect.bottom() + 1;
    };
    if (situation.place == Place::AtItsRow) {
        EXPECT_TRUE(corner.x() >= row.left() && corner.x() <= row.right() && onOrJustBelow(row))
            << "menu at " << corner.x() << "," << corner.y() << "; row " << row.x() << "," << row.y() << " "
            << row.width() << "x" << row.height();
    } else {
        EXPECT_TRUE(QRect(pane->mapToGlobal(QPoint(0, 0)), pane->size()).contains(corner))
            << "menu at " << corner.x() << "," << corner.y() << ", off the list";
        for (int i = 0; i < pane->topLevelItemCount(); ++i)
            EXPECT_FALSE(onOrJustBelow(onScreen(pane->topLevelItem(i))))
                << "menu at " << corner.x() << "," << corner.y() << ", at the row "
                << pane->topLevelItem(i)->text(0).toStdString();
    }
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "Esc left the menu open";
    EXPECT_EQ(seen.selection, situation.selection) << "while the menu was up";
    EXPECT_EQ(SelectionText(window->CurrentSelection()), situation.after ? situation.after : situation.selection)
        << "after the menu";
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
}  // namespace corvale::test::keyboard_menu_test
