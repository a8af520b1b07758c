/*
 * Runs all Timeout objects of a thread on QTimers that share one parent QObject, kept in a
 * per-thread map from ids to their timer and owning Timeout. The first Timeout creates the parent,
 * and the destructor that brings the live count to zero schedules it for deletion. A Timeout gets
 * its id and timer on its first StartTimer; later starts and resets restart the same timer, and
 * stops keep it. Each tick looks its id up again before calling RaiseTimeOutEvent, so a timer
 * forgotten in between does nothing.
 */
#include "transport/Timeout.h"

#include "platform/ModelError.h"

#include <QPointer>
#include <QTimer>

#include <limits>
#include <unordered_map>

namespace corvale {
namespace TimeoutSupport {
namespace {

struct Armed {
    QTimer* timer = nullptr;
    Timeout* owner = nullptr;
};

struct ThreadState {
    QPointer<QObject> owner;
    std::unordered_map<std::uint64_t, Armed> timers;
    int liveTimeouts = 0;
};

thread_local ThreadState gState;

// The interval of a period; false when it does not fit a signed 32-bit count
// of milliseconds. A zero interval is raised to 10 ms, as window timers are.
bool IntervalOf(std::int32_t seconds, int& milliseconds)
{
    // Widened to 64 bits so seconds * 1000 cannot overflow before the range check: 2147483 seconds
    // fits, while 2147484 gives 2147484000 and fails.
    const long long ms = static_cast<long long>(seconds) * 1000;
    if (ms > std::numeric_limits<std::int32_t>::max() || ms < std::numeric_limits<std::int32_t>::min())
        return false;
    // Zero and negative periods come out as 10 ms; -5 seconds, for example, is -5000 ms, which is
    // in range and below 10.
    milliseconds = ms < 10 ? 10 : static_cast<int>(ms);
    return true;
}

void OnTick(std::uint64_t id)
{
    // Looked up by id on each tick, so a tick queued before Forget or DestroyTimer finds nothing.
    auto it = gState.timers.find(id);
    if (it == gState.timers.end())
        return;
    try {
        // Exceptions from TimeOut's handlers stop here.
        it->second.owner->RaiseTimeOutEvent();
    } catch (...) {
    }
}

}  // namespace

std::uint64_t NewTimerId()
{
    // Per thread and starting at 1, so the 0 that Timeout uses for "not armed" is never handed
    // out.
    static thread_local std::uint64_t next = 0;
    return ++next;
}

std::uint64_t RegisterTimer(std::int32_t seconds, std::uint64_t id, Timeout* owner)
{
    int ms = 0;
    // Overflow is checked before the owner, so a period that is too long reports 6 even when there
    // is no owner.
    if (!IntervalOf(seconds, ms))
        throw ModelError(6, "MTimeOutSupport.RegisterTimer", "Overflow");
    if (!gState.owner)
        throw ModelError(17002, "MTimeOutSupport.RegisterTimer", "Cannot create the timer");
    // An existing entry for the id keeps its timer and only takes the new owner and interval.
    Armed& armed = gState.timers[id];
    if (!armed.timer) {
        // Parented to the shared owner, so deleting the owner also deletes every timer still under
        // it.
        armed.timer = new QTimer(gState.owner.data());
        armed.timer->setTimerType(Qt::PreciseTimer);
        QObject::connect(armed.timer, &QTimer::timeout, gState.owner.data(), [id] { OnTick(id); });
    }
    armed.owner = owner;
    armed.timer->start(ms);
    return id;
}

void UnregisterTimer(std::uint64_t id)
{
    auto it = gState.timers.find(id);
    if (it != gState.timers.end() && it->second.timer)
        it->second.timer->stop();
}

void ResetTimer(std::uint64_t id, std::int32_t seconds)
{
    int ms = 0;
    // An overflowing period is ignored here without error, leaving the timer as it was.
    if (!IntervalOf(seconds, ms))
        return;
    auto it = gState.timers.find(id);
    if (it != gState.timers.end() && it->second.timer)
        it->second.timer->start(ms);
}

void Forget(std::uint64_t id)
{
    auto it = gState.timers.find(id);
    if (it == gState.timers.end())
        return;
    it->second.timer->stop();
    it->second.timer->deleteLater();
    // Erased after deleteLater, so a tick already queued for this timer finds no entry.
    gState.timers.erase(it);
}

void CreateTimer()
{
    if (!gState.owner)
        gState.owner = new QObject;
    if (!gState.owner)
        throw ModelError(17001, "MTimeOutSupport.CreateTimer", "Cannot create the timer window.");
}

void DestroyTimer()
{
    if (!gState.owner)
        return;
    // Later, not now: the last timeout may end inside its own tick.
    gState.owner->deleteLater();
    gState.owner.clear();
    // The map is emptied now; the timers themselves go with the owner.
    gState.timers.clear();
}

bool TimerOwnerExists()
{
    return !gState.owner.isNull();
}

int LiveTimeoutCount()
{
    return gState.liveTimeouts;
}

void CountTimeout(int delta)
{
    gState.liveTimeouts += delta;
}

}  // namespace TimeoutSupport

Timeout::Timeout(QObject* parent) : QObject(parent)
{
    TimeoutSupport::CreateTimer();
    TimeoutSupport::CountTimeout(1);
}

Timeout::~Timeout()
{
    // Only an armed Timeout has a timer to forget.
    if (m_timerId != 0)
        TimeoutSupport::Forget(m_timerId);
    TimeoutSupport::CountTimeout(-1);
    if (TimeoutSupport::LiveTimeoutCount() == 0)
        TimeoutSupport::DestroyTimer();
}

void Timeout::StartTimer()
{
    // A period below one second never arms.
    if (m_timeOutValue < 1)
        return;
    if (m_timerId != 0) {
        // Restarts an armed timer with the current period, including one that was stopped.
        TimeoutSupport::ResetTimer(m_timerId, m_timeOutValue);
        return;
    }
    const std::uint64_t id = TimeoutSupport::NewTimerId();
    // If RegisterTimer throws, m_timerId stays 0 and the next StartTimer tries again with a new
    // id.
    m_timerId = TimeoutSupport::RegisterTimer(m_timeOutValue, id, this);
}

void Timeout::StopTimer()
{
    if (m_timerId != 0)
        TimeoutSupport::UnregisterTimer(m_timerId);
}

void Timeout::Reset()
{
    if (m_timerId != 0)
        TimeoutSupport::ResetTimer(m_timerId, m_timeOutValue);
}

void Timeout::RaiseTimeOutEvent()
{
    emit TimeOut();
}

}  // namespace corvale
