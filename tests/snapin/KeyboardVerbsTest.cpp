// The verbs pressed as keys act on what the user sees chosen where the
// keyboard is. With the keyboard in the result list, Delete, F2 and
// Alt+Return act on the row it stands on (the one a Tab into the list or a
// New File made under the keyboard left current), or on nothing where no row
// is chosen, never on the tree's node behind the list; with the keyboard in
// the tree, on the tree's node, whatever row the list has chosen. Run twice:
// offscreen with the keys sent to the widgets, and with real keys in real
// windows under a window manager.

#include "support/ShellFixture.h"

#include "console/PropertySheetWindow.h"
#include "support/ActiveWindow.h"
#include "support/FocusFrame.h"
#include "support/RealKeys.h"
#include "support/TestRun.h"

#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include <cctype>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace corvale::test::keyboard_verbs_test {
namespace {

// Written as the model writes a file, each section framed by a line of
// four blanks, so that a write keeps every byte it does not change.
constexpr const char* kConf = "Listen 80\r\n"
                              "    \r\n"
                              "<Directory /var/www>\r\n"
                              "Options None\r\n"
                              "    \r\n"
                              "<Files index.html>\r\n"
                              "Deny from all\r\n"
                              "</Files>\r\n"
                              "    \r\n"
                              "</Directory>\r\n"
                              "    \r\n"
                              "    \r\n"
                              "<Directory /srv/empty>\r\n"
                              "Options None\r\n"
                              "</Directory>\r\n"
                              "    \r\n";
// The working copy once index.html's section, /var/www's or /srv/empty's
// is gone with its frame.
constexpr const char* kWithoutIndex = "Listen 80\r\n"
                                      "    \r\n"
                                      "<Directory /var/www>\r\n"
                                      "Options None\r\n"
                                      "</Directory>\r\n"
                                      "    \r\n"
                                      "    \r\n"
                                      "<Directory /srv/empty>\r\n"
                                      "Options None\r\n"
                                      "</Directory>\r\n"
                                      "    \r\n";
constexpr const char* kWithoutWww = "Listen 80\r\n"
                                    "    \r\n"
                                    "<Directory /srv/empty>\r\n"
                                    "Options None\r\n"
                                    "</Directory>\r\n"
                                    "    \r\n";
constexpr const char* kWithoutEmpty = "Listen 80\r\n"
                                      "    \r\n"
                                      "<Directory /var/www>\r\n"
                                      "Options None\r\n"
                                      "    \r\n"
                                      "<Files index.html>\r\n"
                                      "Deny from all\r\n"
                                      "</Files>\r\n"
                                      "    \r\n"
                                      "</Directory>\r\n"
                                      "    \r\n";

// Presses one chord as xdotool names it ("Tab", "shift+F10", "alt+Return",
// "x") in `window`: in real windows through the X server once it has the
// keyboard, offscreen sent to its menu that is up, else to its control with
// the focus.
bool Press(const QString& chord, QWidget& window)
{
    if (InRealWindows())
        return PressKeys(chord, &window);
    static const std::map<QString, Qt::Key> named = {
        {"Tab", Qt::Key_Tab},       {"Delete", Qt::Key_Delete}, {"F2", Qt::Key_F2},        {"F10", Qt::Key_F10},
        {"Return", Qt::Key_Return}, {"Escape", Qt::Key_Escape}, {"Down", Qt::Key_Down},    {"Right", Qt::Key_Right},
        {"space", Qt::Key_Space}};
    QStringList parts = chord.split('+');
    const QString name = parts.takeLast();
    Qt::KeyboardModifiers modifiers;
    for (const QString& part : parts)
        modifiers |= part == "shift" ? Qt::ShiftModifier : part == "alt" ? Qt::AltModifier : Qt::ControlModifier;
    Qt::Key key;
    if (const auto found = named.find(name); found != named.end())
        key = found->second;
    else if (name.size() == 1 && name[0].isLower())
        key = static_cast<Qt::Key>(Qt::Key_A + (name[0].unicode() - 'a'));
    else
        return false;
    QWidget* target = QApplication::activePopupWidget();
    if (!target)
        target = QApplication::focusWidget();
    if (!target || OwningWindow(target) != &window)
        return false;
    QTest::keyClick(target, key, modifiers);
    Pump();
    return true;
}

bool PressInTurn(const QString& chords, QWidget& window)
{
    for (const QString& chord : chords.split(' ', Qt::SkipEmptyParts))
        if (!Press(chord, window))
            return false;
    return true;
}

// One step of what the keys do inside a menu or a dialog that runs its own
// loop: pressed once `ready` holds.
struct Step {
    std::function<bool()> ready;
    std::function<void()> act;
};

// Runs the steps in turn from inside whichever loop runs (a menu's, a
// dialog's); true once all ran and no menu or dialog is left up. Each step
// runs from a timer of its own: a timer does not fire again inside the loop
// its own call runs.
bool RunSteps(const std::vector<Step>& steps)
{
    std::size_t next = 0;
    bool scheduled = false;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (scheduled || next >= steps.size() || !steps[next].ready())
            return;
        scheduled = true;
        QTimer::singleShot(0, &poll, [&, step = &steps[next++]] {
            scheduled = false;
            step->act();
        });
    });
    poll.start();
    const bool done = WaitFor(
        [&] {
            return next >= steps.size() && !scheduled && !QApplication::activePopupWidget() &&
                   !QApplication::activeModalWidget();
        },
        kWindowPatience);
    poll.stop();
    Pump();
    return done;
}

QMenu* MenuUp()
{
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

QAction* ActionOf(QMenu& menu, const QString& text)
{
    for (QAction* action : menu.actions())
        if (action->text().remove('&') == text)
            return action;
    return nullptr;
}

// Goes down the menu that is up over `window` to `text`, and presses `then`
// on it.
void WalkTo(const QString& text, const QString& then, QWidget& window)
{
    for (int i = 0; i < 12; ++i) {
        QMenu* menu = MenuUp();
        if (!menu)
            return;
        if (menu->activeAction() && menu->activeAction()->text().remove('&') == text) {
            (void)Press(then, window);
            return;
        }
        (void)Press("Down", window);
    }
}

// The menu the list's keyboard asks for in the console, opened and closed
// again with Esc.
bool MenuOpenedAndClosed(QWidget& console)
{
    return RunSteps({{[] { return true; }, [&] { (void)Press("shift+F10", console); }},
                     {[] { return MenuUp() != nullptr; }, [&] { (void)Press("Escape", console); }}});
}

// Whether the menu up holds `text`, as a submenu or as an item.
bool MenuUpWith(const char* text, bool submenu)
{
    QMenu* menu = MenuUp();
    QAction* action = menu ? ActionOf(*menu, text) : nullptr;
    return action && (action->menu() != nullptr) == submenu;
}

// The prompt for a new node's name, when it is up.
QWidget* NewNodePrompt()
{
    QWidget* prompt = QApplication::activeModalWidget();
    return prompt && prompt->objectName() == "frmNewNode" && prompt->isVisible() ? prompt : nullptr;
}

// New > File of the menu the keyboard asks for in the console, the name "x"
// typed into its prompt and Return pressed there.
bool NewFileFromTheKeyboard(QWidget& console)
{
    return RunSteps({{[] { return true; }, [&] { (void)Press("shift+F10", console); }},
                     {[] { return MenuUpWith("New", true); }, [&] { WalkTo("New", "Right", console); }},
                     {[] { return MenuUpWith("File", false); }, [&] { WalkTo("File", "Return", console); }},
                     {[] { return NewNodePrompt() && (!InRealWindows() || KeyboardWindow() == NewNodePrompt()); },
                      [] {
                          if (QWidget* prompt = NewNodePrompt())
                              (void)PressInTurn("x Return", *prompt);
                      }}});
}

// Where the keyboard is when the verb is pressed: the node chosen in the
// tree, which has the keyboard first, the keys pressed then, and what else
// the user did from the keyboard.
struct Situation {
    const char* name;
    const char* node;
    const char* keys;                // as xdotool names them
    std::function<bool(QWidget& console)> then = {};  // after the keys; false when it failed
    // What the verbs act on: "item <text>", "node <name>" or "nothing".
    const char* target;
    // The working copy after Delete, answered Yes.
    const char* afterDelete;
};

const Situation kSituations[] = {
    {"the list tabbed into, on a stored Files item", "/var/www", "Tab", {}, "item index.html", kWithoutIndex},
    {"the list that had the keyboard when New File added an item", "/srv/empty", "Tab", NewFileFromTheKeyboard,
     "item x", kConf},
    {"an empty list tabbed into", "/srv/empty", "Tab", {}, "nothing", kConf},
    {"an empty list whose node menu was opened and closed", "/srv/empty", "Tab", MenuOpenedAndClosed, "nothing",
     kConf},
    {"the list with its one row unchosen by Ctrl+Space", "/var/www", "Tab ctrl+space", {}, "nothing", kConf},
    {"the list of a node opened by Return on its row", "Main Server", "Tab Return", {}, "item index.html",
     kWithoutIndex},
    {"the tree tabbed back into, a row of the list chosen", "/var/www", "Tab Down shift+Tab", {}, "node /var/www",
     kWithoutWww},
};

enum class VerbKey { Delete, Rename, Properties };

struct VerbCase {
    const Situation* situation;
    VerbKey verb;
};

const char* KeyOf(VerbKey verb)
{
    switch (verb) {
    case VerbKey::Delete:
        return "Delete";
    case VerbKey::Rename:
        return "F2";
    case VerbKey::Properties:
        return "alt+Return";
    }
    return "";
}

void PrintTo(const VerbCase& c, std::ostream* out)
{
    *out << KeyOf(c.verb) << " in " << c.situation->name;
}

class KeyboardFixture : public ShellFixture {
protected:
    std::string WorkingCopy() { return folder.Read("alpha/WorkArea/httpd.conf"); }

    // The console up with alpha's `node` chosen in the tree, which has the
    // keyboard; then `keys` pressed and `then` done, and the keyboard back in
    // the console.
    void Arrive(const char* node, const char* keys, const std::function<bool(QWidget& console)>& then)
    {
        WriteServer("alpha", kConf);
        Start();
        ExpandAll(Get("alpha"));
        if (InRealWindows())
            window->move(40, 40);
        window->show();
        window->activateWindow();
        if (InRealWindows()) {
            ASSERT_TRUE(WaitFor([&] { return Framed(*window) && KeyboardWindow() == window.get(); }, kWindowPatience))
                << "the console did not come up framed and active";
        }
        window->SelectScopeNode(Get(node, &Get("alpha")));
        ASSERT_TRUE(GiveFocusTo(*window->ScopePane(), Qt::OtherFocusReason)) << "the tree took no focus";
        ASSERT_TRUE(PressInTurn(keys, *window)) << keys << " did not reach the console";
        if (then) {
            ASSERT_TRUE(then(*window)) << "a menu or dialog was left up";
        }
        // Offscreen no window manager gives the console the keyboard back
        // once a dialog closed.
        if (!InRealWindows())
            window->activateWindow();
        ASSERT_TRUE(WaitFor([&] { return KeyboardWindow() == window.get(); }, kWindowPatience))
            << "the console did not get the keyboard back";
    }

    // The in-place editor open, as "list <text>" or "tree <text>", or "none".
    std::string Editor() const
    {
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        if (!editor)
            return "none";
        const std::string text = editor->text().toStdString();
        if (window->ResultPane()->isAncestorOf(editor))
            return "list " + text;
        if (window->ScopePane()->isAncestorOf(editor))
            return "tree " + text;
        return "elsewhere " + text;
    }

    // The titles of the property sheets shown.
    std::vector<std::string> Sheets() const
    {
        std::vector<std::string> titles;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (qobject_cast<PropertySheetWindow*>(widget) && widget->isVisible())
                titles.push_back(widget->windowTitle().toStdString());
        return titles;
    }
};

class KeyboardVerbs : public KeyboardFixture, public ::testing::WithParamInterface<VerbCase> {
protected:
    void Check()
    {
        const Situation& situation = *GetParam().situation;
        Arrive(situation.node, situation.keys, situation.then);
        if (HasFatalFailure())
            return;
        const std::string target = situation.target;
        const std::string chosen = target.substr(target.find(' ') + 1);
        const std::string before = WorkingCopy();
        const std::size_t asked = messages.size();
        answers = {MsgResult::Yes};
        ASSERT_TRUE(Press(KeyOf(GetParam().verb), *window)) << "the key did not reach the console";
        switch (GetParam().verb) {
        case VerbKey::Delete:
            EXPECT_EQ(messages.size() - asked, target == "nothing" ? 0u : 1u);
            EXPECT_EQ(WorkingCopy(), target == "nothing" ? before : std::string(situation.afterDelete));
            break;
        case VerbKey::Rename:
            EXPECT_EQ(Editor(), target == "nothing"            ? "none"
                                : target.rfind("item", 0) == 0 ? "list " + chosen
                                                               : "tree " + chosen);
            break;
        case VerbKey::Properties:
            EXPECT_EQ(Sheets(), target == "nothing" ? std::vector<std::string>{}
                                                    : std::vector<std::string>{chosen + " Properties"});
            break;
        }
    }
};

class KeyboardVerbsInRealWindows : public KeyboardVerbs {};

TEST_P(KeyboardVerbs, ActOnWhatIsChosenWhereTheKeyboardIs)
{
    Check();
}

TEST_P(KeyboardVerbsInRealWindows, ActOnWhatIsChosenWhereTheKeyboardIs)
{
    if (const char* missing = MissingForRealKeys())
        GTEST_SKIP() << missing;
    Check();
}

// The menu the keyboard asks for over a list with no row chosen is the
// node's, and its Delete takes the node.
class NodeMenu : public KeyboardFixture {
protected:
    void Check()
    {
        answers = {MsgResult::Yes};
        Arrive("/srv/empty", "Tab", [](QWidget& console) {
            return RunSteps({{[] { return true; }, [&] { (void)Press("shift+F10", console); }},
                             {[] { return MenuUpWith("Delete", false); },
                              [&] { WalkTo("Delete", "Return", console); }}});
        });
        if (HasFatalFailure())
            return;
        EXPECT_EQ(messages.size(), 1u);
        EXPECT_EQ(WorkingCopy(), kWithoutEmpty);
    }
};

class NodeMenuInRealWindows : public NodeMenu {};

TEST_F(NodeMenu, OverAListWithNoRowChosenTakesTheNodeByItsDelete)
{
    Check();
}

TEST_F(NodeMenuInRealWindows, OverAListWithNoRowChosenTakesTheNodeByItsDelete)
{
    if (const char* missing = MissingForRealKeys())
        GTEST_SKIP() << missing;
    Check();
}

std::vector<VerbCase> AllCases()
{
    std::vector<VerbCase> cases;
    for (const Situation& situation : kSituations)
        for (VerbKey verb : {VerbKey::Delete, VerbKey::Rename, VerbKey::Properties})
            cases.push_back({&situation, verb});
    return cases;
}

std::string CaseName(const ::testing::TestParamInfo<VerbCase>& info)
{
    std::string name = std::string(KeyOf(info.param.verb)) + " in " + info.param.situation->name;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyboardVerbs, ::testing::ValuesIn(AllCases()), CaseName);
INSTANTIATE_TEST_SUITE_P(Keys, KeyboardVerbsInRealWindows, ::testing::ValuesIn(AllCases()), CaseName);

}  // namespace
}  // namespace corvale::test::keyboard_verbs_test
