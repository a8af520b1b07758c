#pragma once

#include "platform/ModelError.h"

#include <cstdint>
#include <string>

namespace corvale {

class Socket;

// Per-thread base under Socket: a dispatcher object on the thread's Qt event
// loop watches every registered socket handle and hands readiness to the
// owning Socket as notification codes; host look-ups run off the thread and
// their results come back through the same dispatcher. Only Socket calls in.
namespace SocketSupport {

// Notification codes handed to Socket::PostSocketEvent.
inline constexpr int FdRead = 1;
inline constexpr int FdWrite = 2;
inline constexpr int FdAccept = 8;
inline constexpr int FdConnect = 16;
inline constexpr int FdClose = 32;

// What a registered handle is doing, so that readiness is read in its light:
// a fresh TCP handle is never watched for reading (an unconnected stream
// socket polls as hung up), a connecting one waits for writability.
enum class Watch { Nothing, Listening, Connecting, Connected, Datagram };

// Largest payload of one IPv4 datagram.
inline constexpr std::int32_t MaxUdpDatagram = 65507;

std::int32_t StartSocketService();
void StopSocketService();
bool SocketServiceStarted();

// Records the owner and watches the handle; false with LastError() filled when
// the dispatcher cannot be made.
bool RegisterSocket(int handle, Socket* owner);
// Stops watching the handle and forgets it; the last one ends the dispatcher.
bool UnregisterSocket(int handle);
void SetWatch(int handle, Watch watch);
// After a send that would block: one write notification when sending may go on.
void RequestWriteNotification(int handle);
// Queues one write notification for the handle through the event loop. A
// notification for a handle that is gone (or whose number was reused by a
// newer registration) is consumed without effect.
void PostWriteNotification(int handle);

// Starts a look-up of an IPv4 address for the name; returns its handle, never
// 0 on success. The result reaches the owner's PostGetHostEvent on this thread
// unless the look-up was forgotten first.
std::uint32_t ResolveHost(const std::string& name, Socket* owner);
// A socket that closes, ends or starts a newer look-up forgets the old one:
// its result is then dropped.
void ForgetLookup(std::uint32_t lookup);

// The fixed text of a socket error number; "Unknown error." otherwise.
std::string SocketErrorText(int number);
// The socket error number (10000 and up, the numbers users are shown) of an errno value.
int ErrorFromErrno(int error);
// The socket error number of a getaddrinfo result.
int ErrorFromLookup(int gaiResult, int error);

// The error left by the last failing call of this module on this thread.
const ModelError& LastError();

// Introspection for tests.
bool DispatcherExists();
int RegisteredCount();
int PendingLookupCount();

}  // namespace SocketSupport

}  // namespace corvale
