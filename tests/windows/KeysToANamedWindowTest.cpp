// What the window tests rely on, in real windows under a window manager
// (skipped on the offscreen platform, where the test main runs them again in
// real windows), on two windows of a text box each:
// - keys pressed for a window wait until the window manager, the X server
//   and Qt all give it the keyboard, not until some window has it;
// - a key the X server gives another window all the same is kept from it;
// - a control is given the focus once its window has the keyboard for all
//   three, not once Qt alone holds the window active;
// - a dialog used and closed hands the keyboard back to the window it was
//   over before the test goes on, not to whichever window gets it first.

#include "support/ActiveWindow.h"
#include "support/FocusFrame.h"
#include "support/FramedDialog.h"
#include "support/Pump.h"
#include "support/RealKeys.h"
#include "support/TestRun.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QProcess>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace corvale::test::keys_to_a_named_window_test {
namespace {

// A window of one text box, named for the messages.
struct BoxWindow {
    BoxWindow(const char* name, QPoint at) : box(new QLineEdit(&window))
    {
        window.setObjectName(name);
        (new QVBoxLayout(&window))->addWidget(box);
        window.setGeometry(QRect(at, QSize(300, 80)));
        box->setFocus();
        window.show();
    }

    QWidget window;
    QLineEdit* box;
};

class KeysToANamedWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const char* missing = MissingForRealKeys())
            GTEST_SKIP() << missing;
        first = std::make_unique<BoxWindow>("first", QPoint(40, 40));
        second = std::make_unique<BoxWindow>("second", QPoint(400, 40));
        ASSERT_TRUE(HasTheKeyboard(*first)) << "the first window did not get the keyboard";
    }

    // Activates `shown` and waits until all give it the keyboard, its box the
    // focus.
    static bool HasTheKeyboard(BoxWindow& shown)
    {
        shown.window.activateWindow();
        return WaitFor(
            [&] {
                return Framed(shown.window) && KeyboardWindow() == &shown.window && shown.box->hasFocus();
            },
            kWindowPatience);
    }

    std::unique_ptr<BoxWindow> first;
    std::unique_ptr<BoxWindow> second;
};

TEST_F(KeysToANamedWindow, WaitUntilTheWindowNamedHasTheKeyboardNotAnyWindow)
{
    // The second window is activated only once the program runs what it
    // queued, after the first was asked for no more than having the keyboard.
    QTimer::singleShot(0, &second->window, [this] { second->window.activateWindow(); });
    ASSERT_TRUE(PressKeys("x", &second->window));
    EXPECT_EQ(second->box->text().toStdString(), "x");
    EXPECT_EQ(first->box->text().toStdString(), "");
}

TEST_F(KeysToANamedWindow, AKeyTheXServerGivesAnotherWindowIsKeptFromIt)
{
    ASSERT_TRUE(HasTheKeyboard(*second));
    KeysTaken taken(first->window, 1);
    ASSERT_EQ(QProcess::execute("xdotool", {"key", "--clearmodifiers", "x"}), 0);
    ASSERT_TRUE(WaitFor([&] { return taken.All(); }, kWindowPatience));
    Pump();
    EXPECT_EQ(taken.Astray().toStdString(), "second");
    EXPECT_EQ(second->box->text().toStdString(), "");
    EXPECT_EQ(first->box->text().toStdString(), "");
}

TEST_F(KeysToANamedWindow, AControlIsGivenTheFocusOnceItsWindowHasTheKeyboardNotOnceQtAloneHoldsItActive)
{
    // Qt alone holds the second window active; the window manager and the X
    // server still give the keyboard to the first.
    QApplication::setActiveWindow(&second->window);
    ASSERT_TRUE(GiveFocusTo(*second->box, Qt::OtherFocusReason));
    EXPECT_EQ(WindowName(KeyboardWindow()).toStdString(), "second");
    ASSERT_TRUE(PressKeys("y", &second->window));
    EXPECT_EQ(second->box->text().toStdString(), "y");
    EXPECT_EQ(first->box->text().toStdString(), "");
}

TEST_F(KeysToANamedWindow, AClosedDialogHandsTheKeyboardBackToTheWindowItWasOverNotToAnyWindow)
{
    QDialog dialog(&first->window);
    dialog.setObjectName("over the first");
    dialog.setModal(true);
    dialog.resize(200, 60);
    const bool used = UseFramedDialog([&] { dialog.show(); }, "over the first", [&](QDialog& shown) {
        // Closed, the keyboard goes to the second window first; the first
        // is activated only once the program runs what it queued.
        shown.reject();
        second->window.activateWindow();
        if (!WaitFor([&] { return KeyboardWindow() == &second->window; }, kWindowPatience))
            ADD_FAILURE() << "the second window did not get the keyboard";
        QTimer::singleShot(0, &first->window, [this] { first->window.activateWindow(); });
    });
    ASSERT_TRUE(used);
    EXPECT_EQ(WindowName(KeyboardWindow()).toStdString(), "first");
}

}  // namespace
}  // namespace corvale::test::keys_to_a_named_window_test
