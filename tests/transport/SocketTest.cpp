#include "TestKit.h"

#include "platform/ModelError.h"
#include "transport/Socket.h"
#include "transport/SocketSupport.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace corvale::socket_test {
namespace {

using namespace std::chrono_literals;
using test::WaitUntil;

// Everything one socket raised, in order.
struct Events {
    // The lambdas capture this and have no context object, so the recorder must stay at one
    // address and the socket must raise no signals once the recorder is gone.
    explicit Events(Socket& socket)
    {
        QObject::connect(&socket, &Socket::OnClose, [this, &socket] {
            log.push_back("close");
            // Reading the state inside the handler shows what the socket reports while OnClose is
            // being raised, before any later step can change it.
            stateAtClose = socket.State();
        });
        QObject::connect(&socket, &Socket::OnConnect, [this, &socket] {
            log.push_back("connect");
            stateAtConnect = socket.State();
        });
        QObject::connect(&socket, &Socket::OnConnectionRequest, [this](int id) {
            log.push_back("request");
            requests.push_back(id);
        });
        QObject::connect(&socket, &Socket::OnDataArrival, [this, &socket](int total) {
            log.push_back("data");
            lastTotal = total;
            // With takeData set, each arrival drains the socket into received, so the string
            // gathers everything across arrivals; tests that read typed values clear it so the
            // bytes stay buffered.
            if (takeData)
                received += socket.TakeAll();
        });
        // Only the number, description and source are kept; the other arguments are ignored.
        QObject::connect(&socket, &Socket::OnError,
                         [this](int number, const std::string& description, int, const std::string& source,
                                const std::string&, int, bool) {
                             log.push_back("error");
                             errorNumber = number;
                             errorText = description;
                             errorSource = source;
                         });
        QObject::connect(&socket, &Socket::OnSendComplete, [this] { log.push_back("sendcomplete"); });
        QObject::connect(&socket, &Socket::OnSendProgress, [this](int sent, int remaining) {
            // Sending "hello" in one go gives the entry "progress 5 0".
            log.push_back("progress " + std::to_string(sent) + " " + std::to_string(remaining));
        });
    }
    // Counts exact matches, so a progress entry matches only together with its numbers.
    int Count(const std::string& what) const { return static_cast<int>(std::count(log.begin(), log.end(), what)); }

    std::vector<std::string> log;
    std::vector<int> requests;
    std::string received;
    bool takeData = true;
    int lastTotal = 0;
    int stateAtClose = -1;
    int stateAtConnect = -1;
    int errorNumber = 0;
    std::string errorText;
    std::string errorSource;
};

// A plain blocking listener on 127.0.0.1 for the far end of a test.
class RawListener {
public:
    // ListenOn binds with port 0, so the kernel picks the port, which Port reads back from the
    // descriptor.
    RawListener() : m_fd(test::ListenOn("127.0.0.1")) {}
    ~RawListener() { ::close(m_fd); }
    int Port() const { return test::BoundPort(m_fd); }
    // Blocks until a connection is queued; callers start a connect first, and the kernel finishes
    // the handshake without the event loop.
    int AcceptOne() const { return ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC); }

private:
    int m_fd = -1;
};

// A client Socket connected to a raw peer; the peer's end is returned.
int ConnectPair(Socket& client, const RawListener& listener, Events& events)
{
    // The handshake completes in the listener's backlog, so AcceptOne returns before the event
    // loop has run; WaitUntil then lets the socket raise OnConnect.
    client.Connect("127.0.0.1", listener.Port());
    const int peer = listener.AcceptOne();
    EXPECT_TRUE(WaitUntil([&] { return events.Count("connect") == 1; }));
    return peer;
}

// Returns the thrown ModelError, or ModelError(0, "", "") when the call threw nothing, so a
// Number() of 0 means no throw; other exception types pass through.
ModelError Raised(const std::function<void()>& call)
{
    try {
        call();
    } catch (const ModelError& e) {
        return e;
    }
    return ModelError(0, "", "");
}

// Each errno maps to a number and that number to a text; the text also serves as the failure
// message of the first check.
TEST(SocketSupport, ErrorNumbersAndTexts)
{
    const struct {
        int error;
        int number;
        const char* text;
    } cases[] = {
        {ECONNREFUSED, 10061, "Connection refused."},
        {ECONNRESET, 10054, "Connection reset by peer."},
        {EADDRINUSE, 10048, "Address already in use."},
        {EADDRNOTAVAIL, 10049, "Cannot assign requested address."},
        {ENOTCONN, 10057, "Socket is not connected."},
        {EISCONN, 10056, "Socket is already connected."},
        {ETIMEDOUT, 10060, "Connection timed out."},
        {EHOSTUNREACH, 10065, "No route to host."},
        {EMFILE, 10024, "Too many open files."},
        {EAGAIN, 10035, "Resource temporarily unavailable."},
        {ENOTSOCK, 10038, "Socket operation on nonsocket."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SocketSupport::ErrorFromErrno(c.error), c.number) << c.text;
        EXPECT_EQ(SocketSupport::SocketErrorText(c.number), c.text);
    }
    EXPECT_EQ(SocketSupport::SocketErrorText(11001), "Host not found.");
    EXPECT_EQ(SocketSupport::SocketErrorText(11004), "Valid name, no data record of requested type.");
    // A number with no text of its own gives "Unknown error.".
    EXPECT_EQ(SocketSupport::SocketErrorText(10059), "Unknown error.");
}

TEST(Socket, RefusedConnectionEndsWithItsError)
{
    Socket socket;
    Events events(socket);
    // Nothing listens on the port, so the connect is refused, but only later: right after the call
    // the socket is still connecting.
    socket.Connect("127.0.0.1", test::UnusedPort());
    EXPECT_EQ(socket.State(), Socket::SocketStateConnecting);
    ASSERT_TRUE(WaitUntil([&] { return events.Count("error") == 1; }));
    EXPECT_EQ(events.errorNumber, 10061);
    EXPECT_EQ(events.errorText, "Connection refused.");
    // An error raised from the event loop carries an empty source, unlike the thrown errors in
    // MisuseRaisesFixedErrors.
    EXPECT_EQ(events.errorSource, "");
    EXPECT_EQ(socket.State(), Socket::SocketStateError);
    EXPECT_EQ(socket.SocketHandle(), -1);
    // Running on a little shows that the error is the only event: a refused connect raises no
    // close.
    test::RunEventsFor(50ms);
    EXPECT_EQ(events.log, std::vector<std::string>{"error"});
}

TEST(Socket, UnknownHostEndsWithHostNotFound)
{
    Socket socket;
    Events events(socket);
    // Names under the .invalid domain never resolve, so the lookup ends with a host-not-found
    // error.
    socket.Connect("corvale-test.invalid", 21);
    EXPECT_EQ(socket.State(), Socket::SocketStateResolvingHost);
    ASSERT_TRUE(WaitUntil([&] { return events.Count("error") == 1; }));
    EXPECT_EQ(events.errorNumber, 11001);
    EXPECT_EQ(events.errorText, "Host not found.");
    EXPECT_EQ(socket.State(), Socket::SocketStateError);
    // The handle stays until the caller closes the socket.
    EXPECT_NE(socket.SocketHandle(), -1);
    socket.CloseSocket();
    EXPECT_EQ(socket.State(), Socket::SocketStateClosed);
    EXPECT_EQ(socket.SocketHandle(), -1);
}

TEST(Socket, ConnectListenAcceptSendAndReceive)
{
    Socket listener;
    Events listenerEvents(listener);
    listener.Bind(0, "127.0.0.1");
    listener.Listen();
    EXPECT_EQ(listener.State(), Socket::SocketStateListening);
    const int port = test::BoundPort(listener.SocketHandle());

    Socket accepted;
    Events acceptedEvents(accepted);
    acceptedEvents.takeData = false;
    QObject::connect(&listener, &Socket::OnConnectionRequest, [&](int id) {
        // The listener is closed inside its own request handler before Accept; the checks below
        // show this raises no close on the listener.
        listener.CloseSocket();
        accepted.Accept(id);
    });

    Socket client;
    Events clientEvents(client);
    clientEvents.takeData = false;
    // Connecting by name passes through the resolving state; RemoteHost later keeps the name and
    // RemoteHostIP the resolved address.
    client.Connect("localhost", port);
    EXPECT_EQ(client.State(), Socket::SocketStateResolvingHost);
    ASSERT_TRUE(WaitUntil([&] { return clientEvents.Count("connect") == 1 && acceptedEvents.Count("sendcomplete"); }));
    EXPECT_EQ(clientEvents.stateAtConnect, Socket::SocketStateConnected);
    EXPECT_EQ(client.RemoteHost(), "localhost");
    EXPECT_EQ(client.RemoteHostIP(), "127.0.0.1");
    EXPECT_EQ(client.LocalIP(), "127.0.0.1");
    EXPECT_EQ(listener.State(), Socket::SocketStateClosed);
    EXPECT_EQ(listenerEvents.log, std::vector<std::string>{"request"});
    // An accepted connection raises no OnConnect; the first write notification
    // tells that sending may start.
    EXPECT_EQ(accepted.State(), Socket::SocketStateConnected);
    EXPECT_EQ(acceptedEvents.log, std::vector<std::string>{"sendcomplete"});
    EXPECT_EQ(accepted.RemoteHostIP(), "127.0.0.1");
    EXPECT_EQ(accepted.RemotePort(), client.LocalPort());

    // The client's first sendcomplete after connecting is the write-ready notice; the test waits
    // for it before sending.
    ASSERT_TRUE(WaitUntil([&] { return clientEvents.Count("sendcomplete") == 1; }));
    client.SendData("hello");
    // The progress entry is logged inside SendData, before the event loop runs, while the second
    // sendcomplete comes only from the event loop.
    EXPECT_EQ(clientEvents.log.back(), "progress 5 0");
    ASSERT_TRUE(WaitUntil([&] { return clientEvents.Count("sendcomplete") == 2 && accepted.BytesReceived() == 5; }));
    EXPECT_EQ(clientEvents.log,
              std::vector<std::string>({"connect", "sendcomplete", "progress 5 0", "sendcomplete"}));

    // Typed reads: a peek leaves the buffer, a typed get without a length
    // takes the whole buffer and keeps the value's width.
    accepted.SendData(SocketValue::Of<std::int32_t>(VarLong, 0x01020304));
    // The four-byte value goes to the client, whose Events leave it buffered for the read at the
    // end.
    ASSERT_TRUE(WaitUntil([&] { return client.BytesReceived() == 4; }));
    client.SendData("abc");
    // The accepted side now holds "hello" then "abc", 8 bytes in all.
    ASSERT_TRUE(WaitUntil([&] { return accepted.BytesReceived() == 8; }));
    SocketValue value;
    // A peek with an empty type and a length of 5 copies the first five bytes and leaves all 8
    // buffered.
    accepted.PeekData(value, {}, 5);
    EXPECT_EQ(value.bytes, "hello");
    EXPECT_EQ(accepted.BytesReceived(), 8);
    // Without a length the typed get empties the whole buffer (8 to 0) although the value keeps
    // only 4 bytes.
    accepted.GetData(value, VarLong);
    EXPECT_EQ(value.As<std::int32_t>(), 0x6c6c6568);  // "hell", little-endian
    EXPECT_EQ(accepted.BytesReceived(), 0);
    SocketValue untouched = SocketValue::Text("kept");
    // With the buffer empty the get leaves the value as it was.
    accepted.GetData(untouched);
    EXPECT_EQ(untouched.bytes, "kept");

    SocketValue number;
    // The bytes written by the typed send come back as the same number.
    client.GetData(number, VarLong);
    EXPECT_EQ(number.As<std::int32_t>(), 0x01020304);
}

TEST(Socket, PeerClosingWithDataPendingDeliversEverythingFirst)
{
    RawListener listener;
    Socket client;
    Events events(client);
    const int peer = ConnectPair(client, listener, events);
    // 1 << 20 is 1,048,576 bytes, more than socket buffers hold, so SendAll blocks until the
    // client drains it; hence the writer thread.
    const std::string payload(1 << 20, 'x');
    std::thread writer([&] {
        test::SendAll(peer, payload);
        ::close(peer);
    });
    // The join comes after the wait because the writer can only finish while the event loop drains
    // the client.
    const bool closed = WaitUntil([&] { return events.Count("close") == 1; });
    writer.join();
    ASSERT_TRUE(closed);
    // All bytes arrive before the close, and the close is the last event.
    EXPECT_EQ(events.received.size(), payload.size());
    EXPECT_EQ(events.log.back(), "close");
    EXPECT_EQ(events.stateAtClose, Socket::SocketStateClosed);
    EXPECT_EQ(client.SocketHandle(), -1);
    EXPECT_EQ(events.Count("error"), 0);
}

TEST(Socket, HalfCloseStillReceivesUntilThePeerCloses)
{
    RawListener listener;
    Socket client;
    Events events(client);
    const int peer = ConnectPair(client, listener, events);
    // The data is queued and the socket is closed at once; the client then waits in the closing
    // state.
    client.SendData("last words");
    client.CloseSocket();
    EXPECT_EQ(client.State(), Socket::SocketStateClosing);
    std::thread answer([peer] {
        std::string got;
        char buffer[64];
        ssize_t n;
        // This loop ends only at end of stream, which the peer sees after CloseSocket while the
        // client can still receive the reply.
        while ((n = ::recv(peer, buffer, sizeof(buffer), 0)) > 0)
            got.append(buffer, static_cast<std::size_t>(n));
        const std::string reply = "heard: " + got;
        ::send(peer, reply.data(), reply.size(), MSG_NOSIGNAL);
        ::close(peer);
    });
    const bool closed = WaitUntil([&] { return events.Count("close") == 1; });
    answer.join();
    ASSERT_TRUE(closed);
    // The reply sent after the client's close still reaches received before the close event.
    EXPECT_EQ(events.received, "heard: last words");
    EXPECT_EQ(events.stateAtClose, Socket::SocketStateClosed);
}

TEST(Socket, ResetByPeerEndsWithErrorAndNoClose)
{
    RawListener listener;
    Socket client;
    Events events(client);
    const int peer = ConnectPair(client, listener, events);
    // A linger of on with zero seconds makes close reset the connection instead of ending it
    // normally, which the client reports as an error with no close.
    const linger hard{1, 0};
    ::setsockopt(peer, SOL_SOCKET, SO_LINGER, &hard, sizeof(hard));
    ::close(peer);
    ASSERT_TRUE(WaitUntil([&] { return events.Count("error") == 1; }));
    EXPECT_EQ(events.errorNumber, 10054);
    EXPECT_EQ(client.State(), Socket::SocketStateError);
    test::RunEventsFor(50ms);
    EXPECT_EQ(events.Count("close"), 0);
}

TEST(Socket, ClosingOrRestartingDuringLookupDropsTheOldResult)
{
    RawListener listener;
    {
        Socket socket;
        Events events(socket);
        socket.Connect("localhost", listener.Port());
        // Closing while the lookup runs drops it at once: no pending lookup is left and nothing is
        // raised later.
        socket.CloseSocket();
        EXPECT_EQ(socket.State(), Socket::SocketStateClosed);
        EXPECT_EQ(SocketSupport::PendingLookupCount(), 0);
        test::RunEventsFor(300ms);
        EXPECT_TRUE(events.log.empty());
        EXPECT_EQ(socket.State(), Socket::SocketStateClosed);
    }
    Socket socket;
    Events events(socket);
    // The failed lookup of the first name must not reach the second connect: the log holds only
    // the new connect and its write-ready notice.
    socket.Connect("corvale-test.invalid", 21);
    socket.CloseSocket();
    socket.Connect("localhost", listener.Port());
    ASSERT_TRUE(WaitUntil([&] { return events.Count("connect") == 1; }));
    // The connect event can come before accept since the kernel completed the handshake.
    const int peer = listener.AcceptOne();
    test::RunEventsFor(300ms);
    EXPECT_EQ(events.log, std::vector<std::string>({"connect", "sendcomplete"}));
    ::close(peer);
}

TEST(Socket, MisuseRaisesFixedErrors)
{
    RawListener listener;
    Socket socket;
    // Connect with no remote host set throws at once; the state stays closed, yet a handle now
    // exists.
    const ModelError noHost = Raised([&] { socket.Connect(); });
    EXPECT_EQ(noHost.Number(), 10049u);
    EXPECT_EQ(noHost.Description(), "Cannot assign requested address.");
    EXPECT_EQ(noHost.Source(), "CSocket.Connect");
    EXPECT_EQ(socket.State(), Socket::SocketStateClosed);
    EXPECT_NE(socket.SocketHandle(), -1);

    // Sending on that unconnected handle gives a different number than sending on a socket with no
    // handle at all.
    const ModelError unconnected = Raised([&] { socket.SendData("x"); });
    EXPECT_EQ(unconnected.Number(), 10057u);
    EXPECT_EQ(unconnected.Source(), "CSocket.SendData");

    Socket fresh;
    const ModelError noHandle = Raised([&] { fresh.SendData("x"); });
    EXPECT_EQ(noHandle.Number(), 40006u);
    EXPECT_EQ(noHandle.Description(), "Wrong protocol or connection state for the requested transaction or request.");

    // 65536 is one past the largest port, which raises 6.
    const ModelError badPort = Raised([&] { fresh.Connect("127.0.0.1", 65536); });
    EXPECT_EQ(badPort.Number(), 6u);

    Events events(socket);
    const int peer = ConnectPair(socket, listener, events);
    // Connecting while connected and sending an empty string are refused with their own numbers.
    EXPECT_EQ(Raised([&] { socket.Connect("127.0.0.1", listener.Port()); }).Number(), 10056u);
    EXPECT_EQ(Raised([&] { socket.SendData(""); }).Number(), 9u);
    ::close(peer);
}

TEST(Socket, ListenTwiceBindsOnceAndClosingListenerRaisesNothing)
{
    Socket socket;
    Events events(socket);
    socket.Bind(0, "127.0.0.1");
    socket.Listen();
    // The second Listen neither throws nor rebinds; the socket stays listening.
    socket.Listen();
    EXPECT_EQ(socket.State(), Socket::SocketStateListening);
    socket.CloseSocket();
    EXPECT_EQ(socket.State(), Socket::SocketStateClosed);
    test::RunEventsFor(20ms);
    EXPECT_TRUE(events.log.empty());
    // An address that is no IPv4 literal raises the same number as a connect with no host.
    EXPECT_EQ(Raised([&] { socket.Bind(0, "not-an-address"); }).Number(), 10049u);
}

TEST(SocketSupport, DispatcherLivesWithRegistrationsAndDropsStaleNotifications)
{
    // Requires that no earlier test left a socket registered, since the dispatcher exists only
    // while some socket is registered.
    ASSERT_EQ(SocketSupport::RegisteredCount(), 0);
    EXPECT_FALSE(SocketSupport::DispatcherExists());
    auto first = std::make_unique<Socket>();
    first->Bind(0, "127.0.0.1");
    first->Listen();
    EXPECT_TRUE(SocketSupport::DispatcherExists());
    const int handle = first->SocketHandle();
    // A queued notification outlives its socket; the next socket very likely
    // gets the same descriptor number and must not receive it.
    SocketSupport::PostWriteNotification(handle);
    // Destroying the only registered socket ends the dispatcher.
    first.reset();
    EXPECT_FALSE(SocketSupport::DispatcherExists());
    Socket second;
    Events events(second);
    second.Bind(0, "127.0.0.1");
    second.Listen();
    EXPECT_TRUE(SocketSupport::DispatcherExists());
    // The notification queued for the old handle is dropped: the new socket logs nothing.
    test::RunEventsFor(30ms);
    EXPECT_TRUE(events.log.empty());
    // An unknown handle is not unregistered and returns false.
    EXPECT_FALSE(SocketSupport::UnregisterSocket(-1));
}

TEST(Socket, DatagramsByAddressAndByName)
{
    Socket receiver;
    receiver.SetProtocol(Socket::ProtocolUdp);
    receiver.Bind(0, "127.0.0.1");
    Events received(receiver);
    received.takeData = false;
    const int port = test::BoundPort(receiver.SocketHandle());

    Socket sender;
    sender.SetProtocol(Socket::ProtocolUdp);
    // With an IP literal as remote host, RemoteHostIP is set at once.
    sender.SetRemotePort(port);
    sender.SetRemoteHost("127.0.0.1");
    EXPECT_EQ(sender.RemoteHostIP(), "127.0.0.1");
    sender.SendData("ping");
    ASSERT_TRUE(WaitUntil([&] { return received.Count("data") == 1; }));
    SocketValue value;
    receiver.GetData(value);
    EXPECT_EQ(value.bytes, "ping");
    EXPECT_EQ(receiver.RemoteHostIP(), "127.0.0.1");
    // The receiver's remote address and port name the sender of the last datagram; the sender's
    // port is read after sending since it was never bound.
    EXPECT_EQ(receiver.RemotePort(), test::BoundPort(sender.SocketHandle()));

    Socket named;
    named.SetProtocol(Socket::ProtocolUdp);
    named.SetRemotePort(port);
    named.SetRemoteHost("localhost");
    // With a name, RemoteHostIP stays empty at this point, yet the datagram still arrives.
    EXPECT_EQ(named.RemoteHostIP(), "");
    named.SendData("by name");
    ASSERT_TRUE(WaitUntil([&] { return received.Count("data") == 2; }));
    receiver.GetData(value);
    EXPECT_EQ(value.bytes, "by name");
}

}  // namespace
}  // namespace corvale::socket_test
