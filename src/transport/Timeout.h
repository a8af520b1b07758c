#pragma once

#include <QObject>

#include <cstdint>

namespace corvale {

// A restartable timeout: armed with a period of whole seconds, it raises
// TimeOut every time a full period passes without being re-armed, until it is
// stopped. Ticks come from the thread's event loop.
class Timeout : public QObject {
    Q_OBJECT

public:
    explicit Timeout(QObject* parent = nullptr);
    ~Timeout() override;
    Timeout(const Timeout&) = delete;
    Timeout& operator=(const Timeout&) = delete;

    // Arms the timeout with TimeOutValue seconds; below 1 does nothing. The
    // first arming raises 17002 or the overflow error 6 (period too long).
    void StartTimer();
    // Stops the countdown; the timer is kept for a later StartTimer or Reset.
    void StopTimer();
    std::int32_t TimeOutValue() const { return m_timeOutValue; }
    // Takes effect at the next StartTimer or Reset.
    void SetTimeOutValue(std::int32_t seconds) { m_timeOutValue = seconds; }
    // Restarts the countdown at the full current period; nothing before the
    // first arming. Reports nothing.
    void Reset();

    // 0 until first armed; then this object's timer id, also while stopped.
    std::uint64_t TimerId() const { return m_timerId; }

    // Called by the timer support module only.
    void RaiseTimeOutEvent();

signals:
    void TimeOut();

private:
    std::int32_t m_timeOutValue = 0;
    std::uint64_t m_timerId = 0;
};

// Per-thread owner of the timers of all Timeout objects of the thread.
namespace TimeoutSupport {

std::uint64_t RegisterTimer(std::int32_t seconds, std::uint64_t id, Timeout* owner);
void UnregisterTimer(std::uint64_t id);
void ResetTimer(std::uint64_t id, std::int32_t seconds);
void CreateTimer();
void DestroyTimer();
// Ids are never reused, so a tick can never reach a newer object.
std::uint64_t NewTimerId();

// Introspection for tests.
bool TimerOwnerExists();
int LiveTimeoutCount();

}  // namespace TimeoutSupport

}  // namespace corvale
