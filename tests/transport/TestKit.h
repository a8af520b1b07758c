#pragma once

#include <chrono>
#include <functional>
#include <string>

namespace corvale::test {

// Runs the thread's event loop until the condition holds or the time is up;
// true when the condition held.
bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit = std::chrono::seconds(10));

// Runs the event loop for a short while (to see that nothing more arrives).
void RunEventsFor(std::chrono::milliseconds span);

// A port on 127.0.0.1 that nothing listens on at the moment of the call.
int UnusedPort();

// The local port a socket handle is bound to.
int BoundPort(int handle);

}  // namespace corvale::test
