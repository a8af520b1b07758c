#include "support/PageDriver.h"

#include "frame/BalloonWindow.h"
#include "frame/BalloonTip.h"

#include <QElapsedTimer>
#include <QLineEdit>

namespace corvale::test {
namespace {

bool WaitFor(const std::function<bool()>& condition, int ms = 3000)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition() && clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return condition();
}

class BalloonTipTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        control = new QLineEdit(&form);
        form.resize(200, 80);
        form.show();
    }

    int TipWindows() const { return static_cast<int>(control->findChildren<BalloonWindow*>().size()); }
    const BalloonWindow::Look& Look(const BalloonTip& tip) const
    {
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
    EXPECT_FALSE(tip.Create(nullptr));
}

TEST_F(BalloonTipTest, EachCreateLeavesExactlyOneWindowAndDestroyRemovesIt)
{
    BalloonTip tip;
    EXPECT_TRUE(tip.Create(control));
    EXPECT_TRUE(tip.Create(control));
    Pump();
    EXPECT_EQ(TipWindows(), 1);
    tip.Destroy();
    Pump();
    EXPECT_EQ(TipWindows(), 0);
    {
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
    EXPECT_FALSE(tip.IsShowing()) << "not before the delay";
    ASSERT_TRUE(WaitFor([&] { return tip.IsShowing(); }));
    EXPECT_FALSE(tip.Window()->mask().isEmpty()) << "a balloon is shaped";
    QEvent leave(QEvent::Leave);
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
    ASSERT_TRUE(WaitFor([&] { return !tip.IsShowing(); }));
    PointerEnters(control);
    QCoreApplication::processEvents();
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
    tip.SetIcon(TTIconWarning);
    EXPECT_EQ(Look(tip).title, "After");
    EXPECT_EQ(Look(tip).icon, TTIconWarning);
    tip.SetTipText("new text");
    EXPECT_EQ(Look(tip).text, "new text");
    // Red in the low byte; 0 leaves the platform's colour.
    tip.SetForeColor(0x0000FF);
    tip.SetBackColor(0xFF0000);
    EXPECT_EQ(Look(tip).foreground, QColor(255, 0, 0));
    EXPECT_EQ(Look(tip).background, QColor(0, 0, 255));
    tip.SetBackColor(0);
    EXPECT_FALSE(Look(tip).background.isValid());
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
    EXPECT_TRUE(Look(plain).title.isEmpty());
    EXPECT_EQ(Look(plain).icon, TTNoIcon);
}

}  // namespace
}  // namespace corvale::test
