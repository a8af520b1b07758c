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

// Plain blocking helpers for the far ends of tests.
int ListenOn(const char* address);
int AcceptWithin(int listener, std::chrono::milliseconds limit);
// Connects to address:port, from `from` when given; -1 on failure.
int ConnectTo(const char* address, int port, const char* from = nullptr);
void SendAll(int fd, const std::string& bytes);

}  // namespace corvale::test
