/*
 * Tests that drive a BalloonTip on a line edit inside a shown form. They cover its default times,
 * that repeated Create keeps one window, the delay before showing when the pointer enters, the
 * visible time that ends a shown tip, how setters reach a live window's look, that blank text
 * never shows, and where a balloon stands relative to a dialog's button row. Each test makes its
 * own tip; windows are counted as BalloonWindow children of the fixture's control. Pump and
 * WaitFor run the event loop so the tip's timers and deferred deletions can happen before a check.
 */
#include "support/PageDriver.h"

#include "frame/BalloonWindow.h"
#include "frame/BalloonTip.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWindow>

namespace corvale::test::balloon_tip_test {
namespace {

// Polls the condition while handling events for at most ms milliseconds (3000 by default), about
// 10 ms per round.
bool WaitFor(const std::function<bool()>& condition, int ms = 3000)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition() && clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // Checked once more after the loop, so a condition that turns true in the last round still
    // counts as met.
    return condition();
}

class BalloonTipTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Parented to form, which deletes it at teardown, so the raw pointer is never deleted
        // here.
        control = new QLineEdit(&form);
        form.resize(200, 80);
        form.show();
    }

    int TipWindows() const { return static_cast<int>(control->findChildren<BalloonWindow*>().size()); }
    const BalloonWindow::Look& Look(const BalloonTip& tip) const
    {
        // The cast takes Window() to be a BalloonWindow, so this is called only after Create.
        return static_cast<BalloonWindow*>(tip.Window())->CurrentLook();
    }

    QWidget form;
    QLineEdit* control = nullptr;
};

TEST_F(BalloonTipTest, StartsWithTheDefaultTimesAndNoWindow)
{
    BalloonTip tip;
    EXPECT_EQ(tip.DelayTime(), 500);
    EXPECT_EQ(tip.VisibleTime(), 5000);
    EXPECT_EQ(tip.Style(), TTStandard);
    EXPECT_EQ(tip.Icon(), TTNoIcon);
    EXPECT_EQ(tip.Window(), nullptr);
    // Destroy without a window, and twice, does nothing.
    tip.Destroy();
    tip.Destroy();
    // With no control to attach to, Create fails.
    EXPECT_FALSE(tip.Create(nullptr));
}

TEST_F(BalloonTipTest, EachCreateLeavesExactlyOneWindowAndDestroyRemovesIt)
{
    BalloonTip tip;
    EXPECT_TRUE(tip.Create(control));
    // A second Create on the same control still leaves a single window, as the count below shows.
    EXPECT_TRUE(tip.Create(control));
    // Lets deleted windows actually go before they are counted.
    Pump();
    EXPECT_EQ(TipWindows(), 1);
    tip.Destroy();
    Pump();
    EXPECT_EQ(TipWindows(), 0);
    {
        // A tip leaving scope without Destroy also takes its window away.
        BalloonTip released;
        released.Create(control);
    }
    Pump();
    EXPECT_EQ(TipWindows(), 0);
}

TEST_F(BalloonTipTest, ShowsAfterTheDelayWhileThePointerRestsAndGoesWithThePointer)
{
    BalloonTip tip;
    tip.SetStyle(TTBalloon);
    tip.SetIcon(TTIconInfo);
    tip.SetTitle("DocumentRoot");
    tip.SetTipText("The folder from which the server serves documents.");
    tip.SetDelayTime(20);
    tip.Create(control);
    EXPECT_FALSE(tip.IsShowing());
    PointerEnters(control);
    // With a 20 ms delay the tip is not shown right after the pointer enters.
    EXPECT_FALSE(tip.IsShowing()) << "not before the delay";
    ASSERT_TRUE(WaitFor([&] { return tip.IsShowing(); }));
    // The balloon style gets a non-empty mask; the standard style's rectangle below has none.
    EXPECT_FALSE(tip.Window()->mask().isEmpty()) << "a balloon is shaped";
    QEvent leave(QEvent::Leave);
    // A Leave event hides the tip at once, with no event loop run.
    QApplication::sendEvent(control, &leave);
    EXPECT_FALSE(tip.IsShowing());
}

TEST_F(BalloonTipTest, TheVisibleTimeEndsTheTipUntilThePointerComesBack)
{
    BalloonTip tip;
    tip.SetTipText("text");
    tip.SetDelayTime(0);
    tip.SetVisibleTime(30);
    tip.Create(control);
    PointerEnters(control);
    ASSERT_TRUE(WaitFor([&] { return tip.IsShowing(); }));
    EXPECT_TRUE(tip.Window()->mask().isEmpty()) << "a rectangle is not shaped";
    // With a 30 ms visible time the shown tip goes away by itself.
    ASSERT_TRUE(WaitFor([&] { return !tip.IsShowing(); }));
    PointerEnters(control);
    QCoreApplication::processEvents();
    // Entering again without leaving first does not bring it back; only a Leave followed by an
    // Enter does.
    EXPECT_FALSE(tip.IsShowing());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(control, &leave);
    PointerEnters(control);
    EXPECT_TRUE(WaitFor([&] { return tip.IsShowing(); }));
}

TEST_F(BalloonTipTest, ChangesReachALiveWindowAsTheyShould)
{
    BalloonTip tip;
    tip.SetTitle("Before");
    tip.Create(control);
    // With no icon the title is set at Create only.
    EXPECT_EQ(Look(tip).title, "Before");
    tip.SetTitle("After");
    EXPECT_EQ(Look(tip).title, "Before");
    // Setting the icon also carries the title set since Create, so both change together.
    tip.SetIcon(TTIconWarning);
    EXPECT_EQ(Look(tip).title, "After");
    EXPECT_EQ(Look(tip).icon, TTIconWarning);
    tip.SetTipText("new text");
    EXPECT_EQ(Look(tip).text, "new text");
    // Red in the low byte; 0 leaves the platform's colour.
    tip.SetForeColor(0x0000FF);
    tip.SetBackColor(0xFF0000);
    // 0x0000FF becomes QColor(255, 0, 0) and 0xFF0000 becomes QColor(0, 0, 255).
    EXPECT_EQ(Look(tip).foreground, QColor(255, 0, 0));
    EXPECT_EQ(Look(tip).background, QColor(0, 0, 255));
    tip.SetBackColor(0);
    EXPECT_FALSE(Look(tip).background.isValid());
    // Popup shows the tip at once, without the pointer entering.
    EXPECT_TRUE(tip.Popup());
    EXPECT_TRUE(tip.IsShowing());
}

TEST_F(BalloonTipTest, NoTitleAndNoIconGiveNoTitleLine)
{
    BalloonTip tip;
    tip.SetIcon(TTIconError);
    tip.Create(control);
    EXPECT_EQ(Look(tip).icon, TTIconError);
    tip.Destroy();
    BalloonTip plain;
    plain.SetTipText("only text");
    plain.Create(control);
    // With no title and no icon the look has an empty title and TTNoIcon.
    EXPECT_TRUE(Look(plain).title.isEmpty());
    EXPECT_EQ(Look(plain).icon, TTNoIcon);
}

TEST_F(BalloonTipTest, ATipWithoutTextIsNeverShown)
{
    // The catalogue knows no "Option": its tip has a title and no text.
    for (const char* text : {"", "   "}) {
        SCOPED_TRACE(text);
        BalloonTip tip;
        tip.SetStyle(TTBalloon);
        tip.SetIcon(TTIconInfo);
        tip.SetTitle("Option");
        tip.SetTipText(text);
        tip.SetDelayTime(0);
        ASSERT_TRUE(tip.Create(control));
        PointerEnters(control);
        Pump();
        EXPECT_FALSE(tip.IsShowing());
        // Popup refuses as well and reports false.
        EXPECT_FALSE(tip.Popup());
        EXPECT_FALSE(tip.IsShowing());
    }
    // A shown tip whose text goes is taken down.
    BalloonTip tip;
    tip.SetTipText("text");
    tip.Create(control);
    ASSERT_TRUE(tip.Popup());
    // Clearing the text of a shown tip hides it at once.
    tip.SetTipText("");
    EXPECT_FALSE(tip.IsShowing());
}

// A field right above a form's button row, as a dialog's last field stands
// above OK, Cancel and Apply and a page's above its sheet's: its balloon
// stands clear of the row and lets every click through.
TEST_F(BalloonTipTest, ABalloonStandsClearOfItsFormsButtonRowAndTakesNoClick)
{
    // Runs once with a QDialogButtonBox and once with plain buttons marked as the row.
    for (const bool buttonBox : {false, true}) {
        SCOPED_TRACE(buttonBox ? "a button box" : "buttons marked as the row");
        QDialog dialog;
        auto* layout = new QVBoxLayout(&dialog);
        auto* field = new QLineEdit(&dialog);
        layout->addWidget(field);
        std::vector<QPushButton*> buttons;
        if (buttonBox) {
            auto* box = new QDialogButtonBox(
                QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply, &dialog);
            layout->addWidget(box);
            for (QAbstractButton* button : box->buttons())
                buttons.push_back(static_cast<QPushButton*>(button));
        } else {
            auto* row = new QHBoxLayout;
            for (const char* caption : {"OK", "Cancel", "Apply"})
                row->addWidget(buttons.emplace_back(new QPushButton(caption, &dialog)));
            // Without a button box, the three buttons are handed to MarkButtonRow as the form's
            // row.
            MarkButtonRow({buttons[0], buttons[1], buttons[2]});
            layout->addLayout(row);
        }
        dialog.resize(360, 80);
        dialog.move(200, 250);
        dialog.show();
        Pump();

        BalloonTip tip;
        tip.SetStyle(TTBalloon);
        tip.SetIcon(TTIconInfo);
        tip.SetTitle("LogLevel");
        // A long text gives a large balloon, so its placement against the row below is put to the
        // test.
        tip.SetTipText("How much the error log records, from the most urgent messages to every detail the "
                       "server can give.");
        tip.SetDelayTime(0);
        tip.Create(field);
        PointerEnters(field);
        ASSERT_TRUE(WaitFor([&] { return tip.IsShowing(); }));
        const QRect balloon = tip.Window()->frameGeometry();
        // Button corners are mapped to global coordinates to compare with the tip window's frame
        // geometry.
        for (QPushButton* button : buttons)
            EXPECT_FALSE(balloon.intersects(QRect(button->mapToGlobal(QPoint(0, 0)), button->size())))
                << button->text().toStdString();
        ASSERT_NE(tip.Window()->windowHandle(), nullptr);
        // The flag lets clicks pass through the balloon to whatever lies under it.
        EXPECT_TRUE(tip.Window()->windowHandle()->flags().testFlag(Qt::WindowTransparentForInput));
    }
}

}  // namespace
}  // namespace corvale::test::balloon_tip_test
