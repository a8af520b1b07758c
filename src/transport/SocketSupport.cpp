/*
 * Keeps, per thread, a table of socket handles, each watched by a pair of Qt socket notifiers
 * owned by one dispatcher object, and turns their readiness into notification codes for the owning
 * Socket. It also runs host look-ups on detached threads, whose results are posted back to that
 * dispatcher. Each socket notification is matched by handle and registration serial before
 * delivery, so events for a handle that was unregistered or re-registered are dropped. Self-posted
 * write notifications are batched and drained in short time slices. The dispatcher is created on
 * the first registration or look-up and scheduled for deletion once no handle and no look-up
 * remain, and failures are recorded per thread for LastError.
 */
#include "transport/SocketSupport.h"

#include "transport/Socket.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QSocketNotifier>

#include <arpa/inet.h>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <memory>
#include <mutex>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

namespace corvale::SocketSupport {
namespace {

// Shared between a look-up's worker thread and the dispatcher: the worker
// posts its result only while the dispatcher still exists.
struct LookupTicket {
    // Guards target: the worker checks it and posts while holding this lock, and the dispatcher's
    // thread clears it under the same lock, so no post can start after the clear.
    std::mutex mutex;
    // Null once the dispatcher is going away; the worker then drops its result.
    QObject* target = nullptr;
};

// Parent of every notifier and target of every queued call of the thread; it also holds the
// tickets of the look-ups started while it lived.
class Dispatcher : public QObject {
public:
    // Clearing each ticket here covers destruction by any path other than MaybeEndDispatcher,
    // which clears and empties the tickets itself.
    ~Dispatcher() override
    {
        for (auto& ticket : tickets) {
            std::lock_guard lock(ticket->mutex);
            ticket->target = nullptr;
        }
    }
    // Pruned in ResolveHost of tickets whose worker has finished, so it grows only with look-ups
    // still running.
    std::vector<std::shared_ptr<LookupTicket>> tickets;
};

// Bookkeeping for one watched handle; serial tells this registration apart from an earlier one on
// the same handle number.
struct Registration {
    Socket* owner = nullptr;
    std::uint64_t serial = 0;
    Watch watch = Watch::Nothing;
    // Both notifiers are children of the dispatcher and are deleted later by UnregisterSocket.
    QSocketNotifier* read = nullptr;
    QSocketNotifier* write = nullptr;
};

// A queued write notification, carrying the serial it was queued for, so it lapses if the handle
// is re-registered meanwhile.
struct PendingWrite {
    int handle;
    std::uint64_t serial;
};

// All module state; it is thread_local, so each thread with sockets has its own dispatcher,
// registry and last error.
struct ThreadState {
    bool started = false;
    // Self-posted write notifications wait here; one queued call delivers them.
    std::vector<PendingWrite> pendingWrites;
    // True while a flush call is queued or running, so at most one is pending at a time.
    bool flushQueued = false;
    // A QPointer, so a dispatcher deleted elsewhere reads as absent instead of dangling.
    QPointer<Dispatcher> dispatcher;
    std::unordered_map<int, Registration> registry;
    // Look-up handle to owner; once an entry is removed by ForgetLookup, the look-up's result is
    // dropped.
    std::unordered_map<std::uint32_t, Socket*> lookups;
    // Starts at 1 and only grows, so serials are unique within the thread.
    std::uint64_t nextSerial = 1;
    ModelError lastError{0, "", ""};
};

thread_local ThreadState gState;

// Process-wide under its mutex, since look-ups from all threads share one counter; 0 is skipped on
// wrap (after 4294967295 comes 1) because 0 is ResolveHost's failure result.
std::uint32_t NextLookupHandle()
{
    static std::mutex mutex;
    static std::uint32_t next = 0;
    std::lock_guard lock(mutex);
    if (++next == 0)
        next = 1;
    return next;
}

// Records a failure as LastError, together with the fixed text for its number.
void Leave(int number, const std::string& source)
{
    gState.lastError = ModelError(static_cast<std::uint32_t>(number), source, SocketErrorText(number));
}

// Finds the registration only if it still carries this serial: a handle number reused by a new
// registration gets a new serial, so callbacks and queued writes for the older one get null.
Registration* Find(int handle, std::uint64_t serial)
{
    auto it = gState.registry.find(handle);
    if (it == gState.registry.end() || it->second.serial != serial)
        return nullptr;
    return &it->second;
}

// Ends the dispatcher once no handle and no look-up remain. Clearing each ticket's target makes a
// worker that finishes afterwards post nothing; pending writes are dropped because no handle is
// left for them.
void MaybeEndDispatcher()
{
    if (!gState.registry.empty() || !gState.lookups.empty() || !gState.dispatcher)
        return;
    Dispatcher* old = gState.dispatcher.data();
    gState.dispatcher.clear();
    gState.pendingWrites.clear();
    gState.flushQueued = false;
    // Later, not now: this may run inside one of the dispatcher's own callbacks.
    for (auto& ticket : old->tickets) {
        std::lock_guard lock(ticket->mutex);
        ticket->target = nullptr;
    }
    old->tickets.clear();
    old->deleteLater();
}

// Makes the dispatcher on demand; a new one replaces one that MaybeEndDispatcher left waiting for
// deletion.
Dispatcher* EnsureDispatcher()
{
    if (!gState.dispatcher)
        gState.dispatcher = new Dispatcher;
    return gState.dispatcher.data();
}

// Hands one notification to the owner; nothing it throws goes further.
void Deliver(int handle, std::uint64_t serial, int code, int error)
{
    Registration* reg = Find(handle, serial);
    if (!reg)
        return;
    // The owner is taken before the call because it may unregister itself inside PostSocketEvent,
    // which erases the map entry reg points to.
    Socket* owner = reg->owner;
    try {
        owner->PostSocketEvent(code, error);
    } catch (...) {
    }
}

void FlushWrites();

void PostFlush()
{
    // Does nothing while a flush is already queued or running, when there is no dispatcher to
    // queue on, or when there is nothing to send.
    if (gState.flushQueued || !gState.dispatcher || gState.pendingWrites.empty())
        return;
    gState.flushQueued = true;
    QMetaObject::invokeMethod(gState.dispatcher.data(), [] { FlushWrites(); }, Qt::QueuedConnection);
}

// Delivers the queued write notifications, and those they queue in turn, for
// a short slice of time before the event loop gets its turn again: a sender
// that goes on after each completion then costs no loop pass per block, while
// reads, timers and the caller's own events still run every few milliseconds.
void FlushWrites()
{
    // Set during the loop so that QueueWrite calls made from within a delivery only add to
    // pendingWrites instead of queueing a second flush.
    gState.flushQueued = true;
    const auto start = std::chrono::steady_clock::now();
    while (!gState.pendingWrites.empty()) {
        std::vector<PendingWrite> batch;
        // The swap takes this round's writes and leaves an empty list for any that the deliveries
        // queue.
        batch.swap(gState.pendingWrites);
        for (const PendingWrite& write : batch)
            Deliver(write.handle, write.serial, FdWrite, 0);
        // If deliveries keep queueing new writes, rounds repeat until more than 2 ms have passed
        // since start; whatever remains stays in pendingWrites.
        if (std::chrono::steady_clock::now() - start > std::chrono::milliseconds(2))
            break;
    }
    gState.flushQueued = false;
    // Queues one more flush through the event loop for whatever the slice left behind.
    PostFlush();
}

void QueueWrite(int handle, std::uint64_t serial)
{
    // Without a dispatcher no handle is registered, so the notification could not be delivered.
    if (!gState.dispatcher)
        return;
    gState.pendingWrites.push_back({handle, serial});
    PostFlush();
}

void OnReadable(int handle, std::uint64_t serial)
{
    Registration* reg = Find(handle, serial);
    if (!reg)
        return;
    switch (reg->watch) {
    case Watch::Listening:
        Deliver(handle, serial, FdAccept, 0);
        return;
    case Watch::Datagram:
        Deliver(handle, serial, FdRead, 0);
        return;
    case Watch::Connected: {
        // Data first: the close is reported only once nothing is left to read.
        char probe;
        // Peeks one byte without consuming it, so the data stays for the owner's own read.
        const ssize_t n = ::recv(handle, &probe, 1, MSG_PEEK | MSG_DONTWAIT);
        if (n > 0) {
            Deliver(handle, serial, FdRead, 0);
            return;
        }
        // Spurious readiness: nothing is reported and the notifier stays on.
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
            return;
        // Zero bytes means an orderly close, reported with error 0; a failed peek is reported with
        // its mapped error number.
        const int error = n == 0 ? 0 : ErrorFromErrno(errno);
        // Turned off because a closed handle stays readable, so the close is reported only once.
        reg->read->setEnabled(false);
        Deliver(handle, serial, FdClose, error);
        return;
    }
    default:
        // Handles watched as Nothing or Connecting are not read-watched; a stray activation only
        // turns the notifier off.
        reg->read->setEnabled(false);
        return;
    }
}

void OnWritable(int handle, std::uint64_t serial)
{
    Registration* reg = Find(handle, serial);
    if (!reg)
        return;
    // Write readiness is one-shot: the notifier stays off until RequestWriteNotification or
    // SetWatch enables it again, since a writable socket would otherwise fire on every loop pass.
    reg->write->setEnabled(false);
    if (reg->watch != Watch::Connecting) {
        Deliver(handle, serial, FdWrite, 0);
        return;
    }
    int error = 0;
    socklen_t length = sizeof(error);
    // SO_ERROR holds the outcome of the non-blocking connect; if getsockopt itself fails, its own
    // errno is reported instead.
    if (::getsockopt(handle, SOL_SOCKET, SO_ERROR, &error, &length) != 0)
        error = errno;
    if (error != 0) {
        // A failed connect leaves the handle unwatched, with its write notifier already off.
        reg->watch = Watch::Nothing;
        Deliver(handle, serial, FdConnect, ErrorFromErrno(error));
        return;
    }
    // Switches to reading and turns write watching off before the owner hears of the connection,
    // so its handler sees the final watch.
    SetWatch(handle, Watch::Connected);
    Deliver(handle, serial, FdConnect, 0);
    // A new connection may send at once: one write notification follows.
    if (Find(handle, serial))
        QueueWrite(handle, serial);
}

// Runs on the dispatcher's thread through the queued call. A look-up that was already forgotten is
// dropped, and in either case the dispatcher may end if this look-up was all that kept it.
void DeliverLookup(std::uint32_t lookup, std::uint32_t address, const std::string& name, int error)
{
    auto it = gState.lookups.find(lookup);
    if (it == gState.lookups.end()) {
        MaybeEndDispatcher();
        return;
    }
    Socket* owner = it->second;
    // Erased before the callback, so the owner can start a new look-up or forget this one from
    // within it.
    gState.lookups.erase(it);
    try {
        // On failure the owner gets handle 0, no address and the error number instead of the
        // look-up handle.
        if (error != 0)
            owner->PostGetHostEvent(0, 0, "", error);
        else
            owner->PostGetHostEvent(lookup, address, name, 0);
    } catch (...) {
    }
    MaybeEndDispatcher();
}

}  // namespace

std::int32_t StartSocketService()
{
    // Nothing to start on POSIX; the flag keeps the start and clean-up pairing.
    gState.started = true;
    // The returned value is the largest datagram payload.
    return MaxUdpDatagram;
}

void StopSocketService()
{
    // Only a thread with no registered handle clears the flag; a stop while sockets remain is
    // ignored.
    if (gState.registry.empty() && gState.started)
        gState.started = false;
}

bool SocketServiceStarted()
{
    return gState.started;
}

bool RegisterSocket(int handle, Socket* owner)
{
    // A negative handle fails with 10038, the number for a nonsocket.
    if (handle < 0) {
        Leave(10038, "MSocketSupport.RegisterSocket");
        return false;
    }
    Dispatcher* dispatcher = EnsureDispatcher();
    if (!dispatcher) {
        gState.lastError = ModelError(10004, "MSocketSupport.RegisterSocket", "The operation was canceled.");
        return false;
    }
    // Registering a number again replaces the old entry; the new serial makes pending callbacks of
    // the old notifiers lapse.
    if (auto old = gState.registry.find(handle); old != gState.registry.end())
        UnregisterSocket(handle);
    // Asked again because the unregister may have ended the dispatcher: a thread whose only handle
    // 7 registers 7 again gets a fresh dispatcher here.
    dispatcher = EnsureDispatcher();
    Registration reg;
    reg.owner = owner;
    reg.serial = gState.nextSerial++;
    reg.read = new QSocketNotifier(handle, QSocketNotifier::Read, dispatcher);
    reg.write = new QSocketNotifier(handle, QSocketNotifier::Write, dispatcher);
    // Both start off; SetWatch decides which one listens.
    reg.read->setEnabled(false);
    reg.write->setEnabled(false);
    const std::uint64_t serial = reg.serial;
    // Callbacks capture handle and serial, not the registration, and look the registration up
    // again on each activation.
    QObject::connect(reg.read, &QSocketNotifier::activated, dispatcher, [handle, serial] { OnReadable(handle, serial); });
    QObject::connect(reg.write, &QSocketNotifier::activated, dispatcher,
                     [handle, serial] { OnWritable(handle, serial); });
    gState.registry.emplace(handle, reg);
    return true;
}

bool UnregisterSocket(int handle)
{
    // No error is recorded for -1 or an empty registry; any other unknown handle leaves 10038.
    if (handle == -1 || gState.registry.empty())
        return false;
    auto it = gState.registry.find(handle);
    if (it == gState.registry.end()) {
        Leave(10038, "MSocketSupport.UnregisterSocket");
        return false;
    }
    for (QSocketNotifier* notifier : {it->second.read, it->second.write}) {
        // Disabled now and deleted later, because this may run inside one of these notifiers' own
        // activations.
        notifier->setEnabled(false);
        notifier->deleteLater();
    }
    gState.registry.erase(it);
    MaybeEndDispatcher();
    return true;
}

// Read watching is on for listening, connected and datagram handles, and write watching only while
// connecting; an unknown handle is ignored.
void SetWatch(int handle, Watch watch)
{
    auto it = gState.registry.find(handle);
    if (it == gState.registry.end())
        return;
    Registration& reg = it->second;
    reg.watch = watch;
    reg.read->setEnabled(watch == Watch::Listening || watch == Watch::Connected || watch == Watch::Datagram);
    reg.write->setEnabled(watch == Watch::Connecting);
}

// Re-arms the one-shot write notifier; OnWritable turns it off again after one delivery.
void RequestWriteNotification(int handle)
{
    auto it = gState.registry.find(handle);
    if (it != gState.registry.end())
        it->second.write->setEnabled(true);
}

// Unlike RequestWriteNotification, this goes through the flush queue without waiting for
// readiness, tagged with the current serial.
void PostWriteNotification(int handle)
{
    auto it = gState.registry.find(handle);
    if (it != gState.registry.end())
        QueueWrite(handle, it->second.serial);
}

std::uint32_t ResolveHost(const std::string& name, Socket* owner)
{
    // Made first so the result has a dispatcher to be posted to; the call returns before the name
    // is resolved.
    Dispatcher* dispatcher = EnsureDispatcher();
    const std::uint32_t lookup = NextLookupHandle();
    auto ticket = std::make_shared<LookupTicket>();
    ticket->target = dispatcher;
    try {
        std::thread([ticket, lookup, name] {
            // IPv4 stream hints; only the first result's address and canonical name are used.
            addrinfo hints{};
            hints.ai_family = AF_INET;
            hints.ai_socktype = SOCK_STREAM;
            hints.ai_flags = AI_CANONNAME;
            addrinfo* found = nullptr;
            const int rc = ::getaddrinfo(name.c_str(), nullptr, &hints, &found);
            // Saved at once because EAI_SYSTEM results are mapped from errno, which later calls
            // may change.
            const int savedErrno = errno;
            std::uint32_t address = 0;
            std::string official;
            int error = 0;
            if (rc == 0 && found) {
                // The address stays in network byte order, as s_addr holds it.
                address = reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr.s_addr;
                // Without a canonical name, the name that was asked for is reported.
                official = found->ai_canonname ? found->ai_canonname : name;
            } else {
                error = ErrorFromLookup(rc, savedErrno);
            }
            if (found)
                ::freeaddrinfo(found);
            // The check and the post happen under the ticket's lock, so the dispatcher's thread
            // cannot clear target between them.
            std::lock_guard lock(ticket->mutex);
            if (ticket->target)
                QMetaObject::invokeMethod(
                    ticket->target, [lookup, address, official, error] { DeliverLookup(lookup, address, official, error); },
                    Qt::QueuedConnection);
        }).detach();
    } catch (...) {
        // A thread that cannot be started is reported as 10055, and the dispatcher ends if nothing
        // else needs it.
        Leave(10055, "MSocketSupport.ResolveHost");
        MaybeEndDispatcher();
        return 0;
    }
    // Drops tickets whose worker is done: the worker's copy is released when its thread ends,
    // leaving this vector as the only holder.
    dispatcher->tickets.erase(std::remove_if(dispatcher->tickets.begin(), dispatcher->tickets.end(),
                                             [](const std::shared_ptr<LookupTicket>& t) { return t.use_count() == 1; }),
                              dispatcher->tickets.end());
    dispatcher->tickets.push_back(std::move(ticket));
    // Recorded after the thread starts; the result arrives through a queued call, so it cannot be
    // handled before this line runs.
    gState.lookups[lookup] = owner;
    return lookup;
}

void ForgetLookup(std::uint32_t lookup)
{
    // 0 is never a live look-up handle.
    if (lookup == 0)
        return;
    gState.lookups.erase(lookup);
    MaybeEndDispatcher();
}

std::string SocketErrorText(int number)
{
    // Any number not listed, including 0, gives "Unknown error.".
    switch (number) {
    case 10004: return "Interrupted function call.";
    case 10013: return "Permission denied.";
    case 10014: return "Bad address.";
    case 10022: return "Invalid argument.";
    case 10024: return "Too many open files.";
    case 10035: return "Resource temporarily unavailable.";
    case 10036: return "Operation now in progress.";
    case 10037: return "Operation already in progress.";
    case 10038: return "Socket operation on nonsocket.";
    case 10039: return "Destination address required.";
    case 10040: return "Message too long.";
    case 10041: return "Protocol wrong type for socket.";
    case 10042: return "Bad protocol option.";
    case 10043: return "Protocol not supported.";
    case 10044: return "Socket type not supported.";
    case 10045: return "Operation not supported.";
    case 10046: return "Protocol family not supported.";
    case 10047: return "Address family not supported by protocol family.";
    case 10048: return "Address already in use.";
    case 10049: return "Cannot assign requested address.";
    case 10050: return "Network is down.";
    case 10051: return "Network is unreachable.";
    case 10052: return "Network dropped connection on reset.";
    case 10053: return "Software caused connection abort.";
    case 10054: return "Connection reset by peer.";
    case 10055: return "No buffer space available.";
    case 10056: return "Socket is already connected.";
    case 10057: return "Socket is not connected.";
    case 10058: return "Cannot send after socket shutdown.";
    case 10060: return "Connection timed out.";
    case 10061: return "Connection refused.";
    case 10064: return "Host is down.";
    case 10065: return "No route to host.";
    case 10067: return "Too many processes.";
    case 10091: return "Network subsystem is unavailable.";
    case 10092: return "Winsock.dll version out of range.";
    case 10093: return "Successful WSAStartup not yet performed.";
    case 10101: return "Graceful shutdown in progress.";
    case 10107: return "System call failure.";
    case 10109: return "Class type not found.";
    case 11001: return "Host not found.";
    case 11002: return "Nonauthoritative host not found.";
    case 11003: return "This is a nonrecoverable error.";
    case 11004: return "Valid name, no data record of requested type.";
    default: return "Unknown error.";
    }
}

int ErrorFromErrno(int error)
{
    // errno values with no listed counterpart map to 10107.
    switch (error) {
    case EINTR: return 10004;
    case EACCES:
    case EPERM: return 10013;
    case EFAULT: return 10014;
    case EINVAL: return 10022;
    case EMFILE:
    case ENFILE: return 10024;
    case EAGAIN: return 10035;
    case EINPROGRESS: return 10036;
    case EALREADY: return 10037;
    case EBADF:
    case ENOTSOCK: return 10038;
    case EDESTADDRREQ: return 10039;
    case EMSGSIZE: return 10040;
    case EPROTOTYPE: return 10041;
    case ENOPROTOOPT: return 10042;
    case EPROTONOSUPPORT: return 10043;
    case ESOCKTNOSUPPORT: return 10044;
    case EOPNOTSUPP: return 10045;
    case EPFNOSUPPORT: return 10046;
    case EAFNOSUPPORT: return 10047;
    case EADDRINUSE: return 10048;
    case EADDRNOTAVAIL: return 10049;
    case ENETDOWN: return 10050;
    case ENETUNREACH: return 10051;
    case ENETRESET: return 10052;
    case ECONNABORTED: return 10053;
    case ECONNRESET:
    case EPIPE: return 10054;
    case ENOBUFS:
    case ENOMEM: return 10055;
    case EISCONN: return 10056;
    case ENOTCONN: return 10057;
    case ESHUTDOWN: return 10058;
    case ETIMEDOUT: return 10060;
    case ECONNREFUSED: return 10061;
    case EHOSTDOWN: return 10064;
    case EHOSTUNREACH: return 10065;
    default: return 10107;
    }
}

int ErrorFromLookup(int gaiResult, int error)
{
    // EAI_SYSTEM carries the actual failure in errno; any other unlisted result maps to 11003.
    switch (gaiResult) {
    case EAI_NONAME: return 11001;
    case EAI_AGAIN: return 11002;
#ifdef EAI_NODATA
    case EAI_NODATA: return 11004;
#endif
#ifdef EAI_ADDRFAMILY
    case EAI_ADDRFAMILY: return 11004;
#endif
    case EAI_MEMORY: return 10055;
    case EAI_SYSTEM: return ErrorFromErrno(error);
    default: return 11003;
    }
}

// A reference into this thread's state; it changes with the next failing call on the thread.
const ModelError& LastError()
{
    return gState.lastError;
}

bool DispatcherExists()
{
    return !gState.dispatcher.isNull();
}

int RegisteredCount()
{
    return static_cast<int>(gState.registry.size());
}

int PendingLookupCount()
{
    return static_cast<int>(gState.lookups.size());
}

}  // namespace corvale::SocketSupport
