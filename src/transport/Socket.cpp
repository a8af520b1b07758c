/*
 * Runs a Socket on nonblocking IPv4 POSIX descriptors. A descriptor is made on demand by
 * EnsureSocket, registered with the socket support module, and watched through it; readiness and
 * look-up results come back through PostSocketEvent and PostGetHostEvent, which turn them into the
 * Qt signals. A name that is not a dotted address is resolved asynchronously: m_lookup ties a
 * result to the current request, and m_lookupPurpose chooses whether the result continues a
 * connect (0) or a UDP send (1). Outgoing bytes wait in m_sendBuffer until the system takes them,
 * and incoming bytes gather in m_receiveBuffer until GetData removes them.
 */
#include "transport/Socket.h"

#include "platform/ModelError.h"
#include "transport/SocketSupport.h"

#include <cerrno>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace corvale {
namespace {

using namespace SocketSupport;

constexpr const char* kWrongState = "Wrong protocol or connection state for the requested transaction or request.";

[[noreturn]] void Throw(int number, const std::string& source = {})
{
    // The source stays empty here; WithSource puts in the public method's name.
    throw ModelError(static_cast<std::uint32_t>(number), source, SocketErrorText(number));
}

[[noreturn]] void ThrowErrno(int error)
{
    Throw(ErrorFromErrno(error));
}

// Every public method passes a failure on under its own name.
template <class F>
void WithSource(const char* source, F&& body)
{
    try {
        body();
    } catch (const ModelError& e) {
        // Number and text are kept and only the source is replaced, so nested calls end with the
        // outer name: a Bind failure inside Listen is raised as "CSocket.Listen".
        throw ModelError(e.Number(), source, e.Description());
    }
}

std::uint16_t PortOf(long long port)
{
    // The range is checked before htons, so 65536 raises error 6 instead of becoming port 0; port
    // 0 itself passes, and for bind the system then chooses the port.
    if (port < 0 || port > 65535)
        throw ModelError(6, "", "Overflow");
    return htons(static_cast<std::uint16_t>(port));
}

bool ParseDotted(const std::string& text, in_addr& address)
{
    return !text.empty() && ::inet_aton(text.c_str(), &address) != 0;
}

std::string Dotted(in_addr address)
{
    // The buffer is zero-filled, so the result is an empty string if inet_ntop fails.
    char text[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &address, text, sizeof(text));
    return text;
}

std::string ReverseLookup(const sockaddr_in& address, const std::string& fallback)
{
    char host[NI_MAXHOST] = {};
    // NI_NAMEREQD makes the call fail when there is no name, instead of giving the numeric form,
    // so that case goes to the fallback.
    if (::getnameinfo(reinterpret_cast<const sockaddr*>(&address), sizeof(address), host, sizeof(host), nullptr, 0,
                      NI_NAMEREQD) == 0)
        return host;
    return fallback;
}

// The byte width of each fixed-size type; 0 marks a type that has no fixed width here.
std::size_t WidthOf(int type)
{
    switch (type) {
    case VarInteger:
    case VarBoolean: return 2;
    case VarLong:
    case VarSingle: return 4;
    case VarDouble:
    case VarCurrency:
    case VarDate: return 8;
    case VarByte: return 1;
    default: return 0;
    }
}

bool Convertible(int type)
{
    return type == VarString || type == VarByteArray || WidthOf(type) > 0;
}

}  // namespace

Socket::Socket(QObject* parent) : QObject(parent)
{
    // The size returned by the service start serves as the UDP receive size.
    m_maxDatagram = StartSocketService();
}

Socket::~Socket()
{
    // Nothing may escape a destructor. ForgetLookup is called here as well because DestroySocket
    // drops a look-up only when a descriptor exists.
    try {
        DestroySocket();
    } catch (...) {
    }
    ForgetLookup(m_lookup);
    StopSocketService();
}

int Socket::NewHandle()
{
    const bool udp = m_protocol == ProtocolUdp;
    const int handle = ::socket(AF_INET, (udp ? SOCK_DGRAM : SOCK_STREAM) | SOCK_NONBLOCK | SOCK_CLOEXEC,
                                udp ? IPPROTO_UDP : IPPROTO_TCP);
    if (handle < 0)
        return -1;
    // A descriptor that cannot be registered is closed at once, so it does not leak when -1 is
    // returned.
    if (!RegisterSocket(handle, this)) {
        ::close(handle);
        return -1;
    }
    // A UDP socket is watched for datagrams from the start; a TCP socket is watched only once it
    // connects, listens or is accepted.
    if (udp)
        SetWatch(handle, Watch::Datagram);
    return handle;
}

bool Socket::EnsureSocket()
{
    if (m_handle != -1)
        return true;
    m_handle = NewHandle();
    if (m_handle == -1)
        return false;
    ReadSocketBufferSizes();
    return true;
}

void Socket::ReadSocketBufferSizes()
{
    if (m_protocol == ProtocolUdp) {
        // A UDP read takes a whole datagram, so the receive size is the largest datagram.
        m_receiveSize = m_maxDatagram;
        return;
    }
    int size = 0;
    socklen_t length = sizeof(size);
    if (::getsockopt(m_handle, SOL_SOCKET, SO_RCVBUF, &size, &length) != 0 || size <= 0)
        size = 65536;
    m_receiveSize = size;
}

void Socket::DestroySocket()
{
    if (m_handle == -1)
        return;
    ForgetLookup(m_lookup);
    // With m_lookup at 0, a late result carrying the old id fails the match in PostGetHostEvent.
    m_lookup = 0;
    UnregisterSocket(m_handle);
    // The descriptor is released even when close reports an error; keeping it
    // would close a reused number later.
    ::close(m_handle);
    m_handle = -1;
    m_bound = false;
    m_broadcast = false;
}

void Socket::Connect(std::optional<std::string> remoteHost, std::optional<long long> remotePort)
{
    WithSource("CSocket.Connect", [&] {
        if (!EnsureSocket())
            return;
        // An empty or missing host keeps the one set earlier.
        if (remoteHost && !remoteHost->empty())
            m_remoteHost = *remoteHost;
        if (remotePort)
            m_remotePort = *remotePort;
        if (m_remoteHost.empty())
            Throw(10049);
        // A second connect on a finished one may report success once more on
        // POSIX; the socket's own state answers as the system should.
        if (m_state == SocketStateConnected || m_state == SocketStateClosing)
            Throw(10056);
        // Purpose 0 makes the look-up's result continue into ConnectTo.
        m_lookupPurpose = 0;
        in_addr address{};
        if (!ParseDotted(m_remoteHost, address)) {
            m_state = SocketStateResolvingHost;
            ForgetLookup(m_lookup);
            m_lookup = ResolveHost(m_remoteHost, this);
            if (m_lookup == 0) {
                // The look-up's failure is read before DestroySocket runs, so that failure is the
                // one raised.
                const ModelError left = LastError();
                DestroySocket();
                throw left;
            }
            return;
        }
        ConnectTo(address);
    });
}

void Socket::ConnectTo(in_addr address)
{
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_port = PortOf(m_remotePort);
    target.sin_addr = address;
    // EINPROGRESS is the normal result on a nonblocking socket; completion arrives later as
    // FdConnect through the Connecting watch.
    if (::connect(m_handle, reinterpret_cast<sockaddr*>(&target), sizeof(target)) != 0 && errno != EINPROGRESS)
        ThrowErrno(errno);
    m_state = SocketStateConnecting;
    SetWatch(m_handle, Watch::Connecting);
}

void Socket::PostGetHostEvent(std::uint32_t lookup, std::uint32_t address, const std::string& name, int error)
{
    if (error > 0) {
        m_lookup = 0;
        m_state = SocketStateError;
        emit OnError(error, SocketErrorText(error), 0, "", "", 0, false);
        return;
    }
    // A result whose id differs from m_lookup belongs to an earlier request and is dropped; id 0
    // never matches.
    if (lookup == 0 || lookup != m_lookup)
        return;
    m_lookup = 0;
    m_state = SocketStateHostResolved;
    m_remoteHost = name;
    in_addr resolved{};
    resolved.s_addr = address;
    m_remoteHostIP = Dotted(resolved);
    // Purpose 1 means a UDP send is waiting for the address; m_remoteHostIP is now set, so
    // SendBufferedData sends instead of starting another look-up.
    if (m_lookupPurpose == 1) {
        WithSource("CSocket.PostGetHostEvent", [&] { SendBufferedData(); });
        return;
    }
    // This runs from the event loop with no caller to catch, so a failure becomes OnError.
    try {
        ConnectTo(resolved);
    } catch (const ModelError& e) {
        emit OnError(static_cast<int>(e.Number()), e.Description(), 0, "CSocket.PostGetHostEvent", "", 0, false);
    }
}

void Socket::Listen()
{
    WithSource("CSocket.Listen", [&] {
        if (!EnsureSocket())
            return;
        // Bind(0, "") keeps the stored local port and IP, because Bind changes them only for a
        // positive port or a non-empty IP.
        if (!m_bound)
            Bind(0, "");
        if (::listen(m_handle, 5) != 0) {
            const int error = errno;
            m_state = SocketStateError;
            ThrowErrno(error);
        }
        m_state = SocketStateListening;
        SetWatch(m_handle, Watch::Listening);
    });
}

void Socket::Bind(long long localPort, const std::string& localIP)
{
    WithSource("CSocket.Bind", [&] {
        if (!EnsureSocket())
            return;
        if (!localIP.empty())
            m_localIP = localIP;
        if (localPort > 0)
            m_localPort = localPort;
        sockaddr_in local{};
        local.sin_family = AF_INET;
        // With no local IP set, the socket binds to every interface.
        local.sin_addr.s_addr = htonl(INADDR_ANY);
        if (!m_localIP.empty() && !ParseDotted(m_localIP, local.sin_addr))
            Throw(10049);
        local.sin_port = PortOf(m_localPort);
        if (::bind(m_handle, reinterpret_cast<sockaddr*>(&local), sizeof(local)) != 0)
            ThrowErrno(errno);
        m_bound = true;
    });
}

void Socket::Accept(int requestID)
{
    WithSource("CSocket.Accept", [&] {
        // A listening handle still open here would stay registered to this
        // object and feed it notifications for the wrong connection.
        if (m_handle != -1 && m_handle != requestID)
            DestroySocket();
        // requestID is a descriptor from accept4, handed out through OnConnectionRequest; if
        // accept4 failed it is -1, getsockname then fails, and that errno is raised.
        m_handle = requestID;
        sockaddr_in address{};
        socklen_t length = sizeof(address);
        if (::getsockname(requestID, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            const int error = errno;
            // m_handle is cleared before raising, so DestroySocket will not later unregister and
            // close a descriptor this object never registered.
            m_handle = -1;
            ThrowErrno(error);
        }
        m_localPort = ntohs(address.sin_port);
        m_localIP = Dotted(address.sin_addr);
        m_localHostName = m_localIP;
        length = sizeof(address);
        // If the peer cannot be read, the remote fields keep their earlier values.
        if (::getpeername(requestID, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
            m_remotePort = ntohs(address.sin_port);
            m_remoteHostIP = Dotted(address.sin_addr);
            m_remoteHost = m_remoteHostIP;
        }
        int type = 0;
        length = sizeof(type);
        if (::getsockopt(requestID, SOL_SOCKET, SO_TYPE, &type, &length) == 0)
            m_protocol = type == SOCK_STREAM ? ProtocolTcp : ProtocolUdp;
        ReadSocketBufferSizes();
        if (RegisterSocket(requestID, this)) {
            m_state = SocketStateConnected;
            SetWatch(requestID, Watch::Connected);
            PostWriteNotification(requestID);
        }
    });
}

void Socket::SendData(const SocketValue& value)
{
    try {
        WithSource("CSocket.SendData", [&] {
            // UDP may create its descriptor here; TCP needs one made earlier by Connect or Accept,
            // or error 40006 is raised.
            if (m_protocol == ProtocolUdp) {
                if (!EnsureSocket())
                    return;
            } else if (m_handle == -1) {
                throw ModelError(40006, "", kWrongState);
            }
            // A value of any other type sends nothing.
            std::string bytes = Convertible(value.type) ? value.bytes : std::string();
            // An empty payload is refused, except for UDP with no resolved IP, which goes on to
            // start the look-up.
            if (bytes.empty() && (m_protocol == ProtocolTcp || !m_remoteHostIP.empty()))
                throw ModelError(9, "", "Subscript out of range");
            m_sendBuffer = std::move(bytes);
            SendBufferedData();
        });
    } catch (const ModelError& e) {
        // Error 10038 from below is reported as 40006 with the connection-state text.
        if (e.Number() == 10038)
            throw ModelError(40006, "CSocket.SendData", kWrongState);
        throw;
    }
}

void Socket::SendBufferedData()
{
    const std::size_t total = m_sendBuffer.size();
    std::size_t offset = 0;
    bool wouldBlock = false;
    if (m_protocol == ProtocolUdp) {
        if (m_remoteHostIP.empty()) {
            // The look-up result calls SendBufferedData again through PostGetHostEvent, with the
            // buffer kept until then.
            m_lookupPurpose = 1;
            ForgetLookup(m_lookup);
            m_lookup = ResolveHost(m_remoteHost, this);
            if (m_lookup == 0)
                throw LastError();
        } else {
            sockaddr_in target{};
            target.sin_family = AF_INET;
            target.sin_port = PortOf(m_remotePort);
            // The result is not checked: m_remoteHostIP is set only from text that parsed or from
            // Dotted.
            ParseDotted(m_remoteHostIP, target.sin_addr);
            const ssize_t n = ::sendto(m_handle, m_sendBuffer.data(), total, MSG_NOSIGNAL,
                                       reinterpret_cast<sockaddr*>(&target), sizeof(target));
            if (n < 0) {
                if (errno != EAGAIN && errno != EWOULDBLOCK)
                    ThrowErrno(errno);
                wouldBlock = true;
            } else {
                offset = static_cast<std::size_t>(n);
            }
        }
    } else {
        // The rest of a partial send is offered again at once, until the
        // system says it would block; then the next write notification goes on.
        while (offset < total) {
            // MSG_NOSIGNAL makes a closed peer show up as EPIPE instead of SIGPIPE.
            const ssize_t n = ::send(m_handle, m_sendBuffer.data() + offset, total - offset, MSG_NOSIGNAL);
            if (n >= 0) {
                offset += static_cast<std::size_t>(n);
                continue;
            }
            if (errno == EINTR)
                continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                wouldBlock = true;
                break;
            }
            const int error = errno;
            // The bytes already sent are dropped before raising, so the buffer holds only the
            // unsent rest.
            m_sendBuffer.erase(0, offset);
            if (error == EPIPE)
                Throw(m_state == SocketStateClosing     ? 10058
                      : m_state == SocketStateConnected ? 10054
                                                        : 10057);
            ThrowErrno(error);
        }
    }
    // When nothing went out, the socket waits to become writable and reports no progress.
    if (wouldBlock && offset == 0) {
        RequestWriteNotification(m_handle);
        return;
    }
    if (m_protocol == ProtocolUdp && m_remoteHostIP.empty())
        ;  // the datagram goes out when the look-up's result arrives
    else if (offset == total) {
        m_sendBuffer.clear();
        PostWriteNotification(m_handle);
    } else {
        m_sendBuffer.erase(0, offset);
        RequestWriteNotification(m_handle);
    }
    // Gives bytes sent by this call and bytes still waiting; while a look-up is pending that is 0
    // and the whole payload.
    emit OnSendProgress(static_cast<int>(offset), static_cast<int>(m_sendBuffer.size()));
}

int Socket::RecvToBuffer()
{
    if (m_receiveSize <= 0)
        m_receiveSize = 65536;
    const std::size_t old = m_receiveBuffer.size();
    // The buffer grows by a full read and is then cut to what arrived: with 100 bytes held, a size
    // of 65536 and 30 bytes read, it goes to 65636 and then 130.
    m_receiveBuffer.resize(old + static_cast<std::size_t>(m_receiveSize));
    ssize_t n;
    sockaddr_in from{};
    socklen_t fromLength = sizeof(from);
    if (m_protocol == ProtocolUdp)
        n = ::recvfrom(m_handle, m_receiveBuffer.data() + old, static_cast<std::size_t>(m_receiveSize), 0,
                       reinterpret_cast<sockaddr*>(&from), &fromLength);
    else
        n = ::recv(m_handle, m_receiveBuffer.data() + old, static_cast<std::size_t>(m_receiveSize), 0);
    if (n < 0) {
        const int error = errno;
        // On failure the buffer is put back to its earlier size before the errno is raised.
        m_receiveBuffer.resize(old);
        ThrowErrno(error);
    }
    m_receiveBuffer.resize(old + static_cast<std::size_t>(n));
    if (m_protocol == ProtocolUdp && n >= 0) {
        // The sender of each datagram becomes the remote end, so the next SendData replies to it.
        m_remotePort = ntohs(from.sin_port);
        m_remoteHostIP = Dotted(from.sin_addr);
        // getnameinfo blocks until it answers; without a name, the dotted form is used.
        m_remoteHost = ReverseLookup(from, m_remoteHostIP);
    }
    return static_cast<int>(n);
}

void Socket::ReadLocalEnd(bool reverseLookup)
{
    sockaddr_in address{};
    socklen_t length = sizeof(address);
    if (::getsockname(m_handle, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        ThrowErrno(errno);
    m_localPort = ntohs(address.sin_port);
    m_localIP = Dotted(address.sin_addr);
    m_localHostName = reverseLookup ? ReverseLookup(address, m_localIP) : m_localIP;
}

void Socket::PostSocketEvent(int code, int error)
{
    // An error event destroys the descriptor before OnError, so the handler sees a socket with no
    // handle.
    if (error > 0) {
        m_state = SocketStateError;
        try {
            DestroySocket();
        } catch (...) {
        }
        emit OnError(error, SocketErrorText(error), 0, "", "", 0, false);
        return;
    }
    switch (code) {
    case FdRead: {
        const int n = RecvToBuffer();
        // m_bytesReceived adds each read; ExtractReceivedData resets it to what remains.
        m_bytesReceived += n;
        // A read of 0 raises nothing here; the end of the stream is handled under FdClose.
        if (n > 0)
            emit OnDataArrival(static_cast<int>(m_receiveBuffer.size()));
        break;
    }
    case FdWrite:
        if (m_sendBuffer.empty())
            emit OnSendComplete();
        else
            SendBufferedData();
        break;
    case FdAccept: {
        // The new descriptor, or -1 on failure, is passed on as it is; a handler adopts it with
        // Accept.
        const int accepted = ::accept4(m_handle, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        emit OnConnectionRequest(accepted);
        break;
    }
    case FdConnect:
        try {
            // The connection is reported even if the local end cannot be read.
            ReadLocalEnd(true);
        } catch (...) {
        }
        m_state = SocketStateConnected;
        emit OnConnect();
        break;
    case FdClose: {
        // Everything the peer sent is handed over before the close.
        for (;;) {
            // An OnDataArrival handler may have closed the socket, which leaves no descriptor to
            // read.
            if (m_handle == -1)
                return;
            // A read of 0 marks the end of the peer's data and ends the loop.
            if (RecvToBuffer() == 0)
                break;
            emit OnDataArrival(static_cast<int>(m_receiveBuffer.size()));
        }
        if (m_state != SocketStateClosing) {
            m_state = SocketStateClosing;
            // When the peer closed first, unsent data gets one last try, and its errors are
            // ignored.
            if (!m_sendBuffer.empty()) {
                try {
                    SendBufferedData();
                } catch (...) {
                }
            }
        }
        DestroySocket();
        m_state = SocketStateClosed;
        emit OnClose();
        break;
    }
    default:
        break;
    }
}

void Socket::CloseSocket()
{
    if (m_handle == -1)
        return;
    try {
        // A connected socket only shuts down its sending side; the descriptor stays open until the
        // peer's close arrives as FdClose. In any other state it is closed at once.
        if (m_state == SocketStateConnected) {
            m_state = SocketStateClosing;
            ::shutdown(m_handle, SHUT_WR);
        } else {
            DestroySocket();
            m_state = SocketStateClosed;
        }
    } catch (...) {
    }
}

void Socket::ExtractReceivedData(SocketValue& value, bool peek, std::optional<int> type,
                                  std::optional<int> maxLen)
{
    if (m_receiveBuffer.empty())
        return;
    const int length = maxLen.value_or(0);
    std::string taken;
    // A positive maxLen within the buffer takes that many bytes: with 10 held and maxLen 4, 4 are
    // taken and 6 remain; with maxLen 0, none given, or 20, all 10 are taken.
    if (length > 0 && static_cast<std::size_t>(length) <= m_receiveBuffer.size()) {
        taken = m_receiveBuffer.substr(0, static_cast<std::size_t>(length));
        if (!peek)
            m_receiveBuffer.erase(0, static_cast<std::size_t>(length));
    } else if (peek) {
        taken = m_receiveBuffer;
    } else {
        // The swap hands over the bytes and empties the buffer without a copy.
        taken.swap(m_receiveBuffer);
    }
    if (!type) {
        // With no type given, the bytes come back as text.
        value = SocketValue::Text(std::move(taken));
    } else if (*type == VarByteArray || *type == VarString) {
        value = SocketValue{*type, std::move(taken)};
    } else if (const std::size_t width = WidthOf(*type); width > 0) {
        // A fixed-width type keeps at most its width in bytes, so VarLong keeps 4; As() counts any
        // missing bytes as 0. For an unknown type, `value` is not changed.
        taken.resize(std::min(width, taken.size()));
        value = SocketValue{*type, std::move(taken)};
    }
    // BytesReceived now tells what is still held.
    m_bytesReceived = static_cast<std::int32_t>(m_receiveBuffer.size());
}

void Socket::GetData(SocketValue& value, std::optional<int> type, std::optional<int> maxLen)
{
    WithSource("CSocket.GetData", [&] { ExtractReceivedData(value, false, type, maxLen); });
}

void Socket::PeekData(SocketValue& value, std::optional<int> type, std::optional<int> maxLen)
{
    WithSource("CSocket.PeekData", [&] { ExtractReceivedData(value, true, type, maxLen); });
}

std::string Socket::TakeAll()
{
    SocketValue value;
    GetData(value, VarByteArray);
    return std::move(value.bytes);
}

void Socket::SetRemoteHost(const std::string& value)
{
    WithSource("CSocket.RemoteHost", [&] {
        m_remoteHost = value;
        in_addr address{};
        // A name is kept only in m_remoteHost; m_remoteHostIP keeps its earlier value.
        if (!ParseDotted(value, address))
            return;
        m_remoteHostIP = value;
        if (m_protocol != ProtocolUdp || !EnsureSocket())
            return;
        // A dotted host ending in ".255" turns broadcast on and any other turns it off; the option
        // is set only when that changes.
        const bool broadcast = value.size() >= 4 && value.compare(value.size() - 4, 4, ".255") == 0;
        if (broadcast == m_broadcast)
            return;
        const int on = broadcast ? 1 : 0;
        if (::setsockopt(m_handle, SOL_SOCKET, SO_BROADCAST, &on, sizeof(on)) != 0)
            ThrowErrno(errno);
        m_broadcast = broadcast;
    });
}

void Socket::SetProtocol(int value)
{
    // Ignored once a descriptor exists, because the socket type is fixed when the descriptor is
    // created.
    if (m_handle == -1)
        m_protocol = value;
}

std::string Socket::PeerAddress() const
{
    if (m_handle == -1)
        return {};
    sockaddr_in address{};
    socklen_t length = sizeof(address);
    // An unconnected socket, or a failed query, gives an empty string.
    if (::getpeername(m_handle, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return {};
    return Dotted(address.sin_addr);
}

}  // namespace corvale
