/*
 * Tests Timeout, a repeating timer whose period is set in seconds, through Ticks, which records
 * the elapsed milliseconds at each TimeOut. The checks cover the period, stopping, Reset, the
 * limits of the period and the timer owner in TimeoutSupport, which exists while a Timeout lives
 * and ends with the last of them.
 */
#include "TestKit.h"

#include "platform/ModelError.h"
#include "transport/Timeout.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace corvale::timeout_test {
namespace {

using namespace std::chrono_literals;
using test::WaitUntil;

// Milliseconds since the recorder was made, one entry per TimeOut.
struct Ticks {
    explicit Ticks(Timeout& timeout)
    {
        clock.start();
        QObject::connect(&timeout, &Timeout::TimeOut, [this] { at.push_back(clock.elapsed()); });
    }
    QElapsedTimer clock;
    std::vector<qint64> at;
};

TEST(Timeout, RepeatsEveryPeriodUntilStopped)
{
    Timeout timeout;
    Ticks ticks(timeout);
    // A value of 1 gives ticks at about 1000 ms; the lower bounds allow 10 ms of timer slack per
    // period.
    timeout.SetTimeOutValue(1);
    timeout.StartTimer();
    ASSERT_TRUE(WaitUntil([&] { return ticks.at.size() == 2; }, 4s));
    EXPECT_GE(ticks.at[0], 990);
    EXPECT_GE(ticks.at[1], 1980);
    timeout.StopTimer();
    // A second stop does nothing.
    timeout.StopTimer();
    test::RunEventsFor(1200ms);
    EXPECT_EQ(ticks.at.size(), 2u);
}

TEST(Timeout, ResetRestartsTheFullPeriodAndRearmsAStoppedTimer)
{
    Timeout never;
    Ticks neverTicks(never);
    never.SetTimeOutValue(1);
    // Reset on a timer never started leaves it unarmed, with a TimerId of 0.
    never.Reset();
    EXPECT_EQ(never.TimerId(), 0u);

    Timeout timeout;
    Ticks ticks(timeout);
    timeout.SetTimeOutValue(1);
    timeout.StartTimer();
    test::RunEventsFor(600ms);
    // Reset at about 600 ms restarts the full period, so the first tick comes at 600 + 1000 ms,
    // checked with slack as 1580.
    timeout.Reset();
    ASSERT_TRUE(WaitUntil([&] { return ticks.at.size() == 1; }, 3s));
    EXPECT_GE(ticks.at[0], 1580);

    timeout.StopTimer();
    const qint64 stoppedAt = ticks.clock.elapsed();
    // Reset also re-arms a stopped timer, a full period after the call.
    timeout.Reset();
    ASSERT_TRUE(WaitUntil([&] { return ticks.at.size() == 2; }, 3s));
    EXPECT_GE(ticks.at[1] - stoppedAt, 990);
    EXPECT_TRUE(neverTicks.at.empty());
}

TEST(Timeout, LimitsOfThePeriod)
{
    Timeout timeout;
    Ticks ticks(timeout);
    // A period of 0 or below leaves an unarmed timer unarmed.
    for (int value : {0, -5}) {
        timeout.SetTimeOutValue(value);
        timeout.StartTimer();
        EXPECT_EQ(timeout.TimerId(), 0u) << value;
    }
    // The period in milliseconds must fit a signed 32-bit number.
    timeout.SetTimeOutValue(2147484);
    try {
        timeout.StartTimer();
        ADD_FAILURE() << "no overflow";
    } catch (const ModelError& e) {
        EXPECT_EQ(e.Number(), 6u);
    }
    EXPECT_EQ(timeout.TimerId(), 0u);
    timeout.SetTimeOutValue(2147483);
    timeout.StartTimer();
    EXPECT_NE(timeout.TimerId(), 0u);
    // Re-arming with a too long period leaves the timer as it is; a period of
    // 0 on an armed timer ticks at the smallest interval.
    timeout.SetTimeOutValue(2147484);
    timeout.Reset();
    timeout.SetTimeOutValue(0);
    timeout.Reset();
    // At least five ticks within a second show the 0 period took effect.
    EXPECT_TRUE(WaitUntil([&] { return ticks.at.size() >= 5; }, 1s));
    timeout.StopTimer();
}

TEST(Timeout, TimersShareTheOwnerAndEndApart)
{
    EXPECT_FALSE(TimeoutSupport::TimerOwnerExists());
    auto first = std::make_unique<Timeout>();
    Timeout second;
    EXPECT_TRUE(TimeoutSupport::TimerOwnerExists());
    EXPECT_EQ(TimeoutSupport::LiveTimeoutCount(), 2);
    Ticks firstTicks(*first);
    Ticks secondTicks(second);
    first->SetTimeOutValue(1);
    second.SetTimeOutValue(1);
    first->StartTimer();
    second.StartTimer();
    // Each timer gets its own id from the shared owner.
    EXPECT_NE(first->TimerId(), second.TimerId());
    // Destroying one timer leaves the other ticking and the owner alive.
    first.reset();
    ASSERT_TRUE(WaitUntil([&] { return secondTicks.at.size() == 1; }, 3s));
    EXPECT_TRUE(TimeoutSupport::TimerOwnerExists());
    {
        // A Timeout made and ended while another lives leaves the owner in place.
        Timeout last;
    }
    EXPECT_TRUE(TimeoutSupport::TimerOwnerExists());
}

TEST(Timeout, OwnerEndsWithTheLastTimeout)
{
    {
        Timeout only;
        only.SetTimeOutValue(1);
        only.StartTimer();
        EXPECT_TRUE(TimeoutSupport::TimerOwnerExists());
    }
    // The owner ends with the last Timeout and comes back with the next one.
    EXPECT_FALSE(TimeoutSupport::TimerOwnerExists());
    Timeout again;
    EXPECT_TRUE(TimeoutSupport::TimerOwnerExists());
}

}  // namespace
}  // namespace corvale::timeout_test
