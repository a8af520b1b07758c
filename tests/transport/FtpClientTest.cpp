/*
 * Tests the FTP client against scripted servers on the loopback interface. Each test starts a
 * ScriptedPeer whose lambda plays the server over a PeerConnection, logs the client in with
 * test::LogIn, and calls client methods. It then waits on FtpEvents for the event a method raises
 * and checks its status, LastFtpError, the session state and the commands the peer recorded in
 * order. ServeLogin, ServePasv and ServePassiveTransfer script the shared start of a session in
 * the order the client must follow: greeting, USER, PASS and PWD, then TYPE and PASV with a data
 * listener, then one command with its replies. For refused replies the tests expect the reply code
 * plus 16000 as the error number, so 550 gives 16550.
 */
#include "FtpTestKit.h"
#include "TestKit.h"

#include "platform/ModelError.h"
#include "support/TempProgramFolder.h"
#include "transport/FtpClient.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

namespace corvale::ftp_client_test {
namespace {

using namespace std::chrono_literals;
using test::FtpEvents;
using test::PeerConnection;
using test::ScriptedPeer;

// Blocks only the calling thread; inside a peer script it gives the client time to take what was
// sent before as an arrival of its own.
void Pause(std::chrono::milliseconds span)
{
    std::this_thread::sleep_for(span);
}

// The server side of a plain login; false when the client did not follow.
bool ServeLogin(PeerConnection& c)
{
    c.Send("220 ready\r\n");
    // rfind with position 0 is a prefix test, so any user name is accepted; a client that sends
    // anything else ends the script with false.
    if (c.ReadCommand().rfind("USER ", 0) != 0)
        return false;
    c.Send("331 Password required\r\n");
    // Only the PASS prefix is checked, so the password's value never matters to the peer.
    if (c.ReadCommand().rfind("PASS", 0) != 0)
        return false;
    c.Send("230 Logged in\r\n");
    // The client must ask for its folder right after the 230; the login completes only with the
    // 257 that follows.
    if (c.ReadCommand() != "PWD")
        return false;
    c.Send("257 \"/\" is current\r\n");
    return true;
}

// Answers a passive-mode PASV with a listener of its own; the reply names an
// address the client must not follow.
int ServePasv(PeerConnection& c)
{
    // Returns -1 without opening a listener when the client skips TYPE or sends something other
    // than PASV, so callers treat a negative result as "did not follow".
    if (c.ReadCommand().rfind("TYPE", 0) != 0)
        return -1;
    c.Send("200 Type set\r\n");
    if (c.ReadCommand() != "PASV")
        return -1;
    const int listener = test::ListenOn("127.0.0.1");
    c.Send(test::PasvReply("10.1.2.3", test::BoundPort(listener)));
    const int data = test::AcceptWithin(listener, 5s);
    ::close(listener);
    return data;
}

// One passive transfer after the login: the command, its preliminary reply
// and the bytes on the data connection (none without a preliminary reply),
// the data connection closed, then the final reply after the pause. False
// when the client did not follow.
bool ServePassiveTransfer(PeerConnection& c, const std::string& command, const char* preliminary,
                          const std::string& bytes, const char* finalReply,
                          std::chrono::milliseconds pause = std::chrono::milliseconds(0))
{
    if (!ServeLogin(c))
        return false;
    const int data = ServePasv(c);
    if (data < 0)
        return false;
    // The command is read before anything else is sent, so a client that sent the wrong command
    // still gets its data connection closed and is not left waiting on it.
    const bool followed = c.ReadCommand() == command;
    // With a null preliminary no bytes go out and the final reply alone answers the command, as a
    // refusal such as 550 does.
    if (followed && preliminary) {
        c.Send(preliminary);
        test::SendAll(data, bytes);
    }
    ::close(data);
    if (!followed)
        return false;
    // The pause separates the closed data connection from the final reply in time;
    // ListingEndsWithItsFinalReplyEvenWhenItComesLate uses 300 ms.
    Pause(pause);
    c.Send(finalReply);
    return true;
}

// Substring search over every line; an empty list gives false.
bool Contains(const std::vector<std::string>& lines, const std::string& text)
{
    for (const auto& line : lines) {
        if (line.find(text) != std::string::npos)
            return true;
    }
    return false;
}

TEST(FtpClientReplies, LoginWithRepliesSplitAcrossArrivals)
{
    ScriptedPeer peer([](PeerConnection& c) {
        // The greeting arrives in two pieces 100 ms apart, so the client must hold the first piece
        // until the line's CRLF comes.
        c.Send("220 Se");
        Pause(100ms);
        c.Send("rvice ready\r\n");
        if (c.ReadCommand() != "USER bob")
            return;
        c.Send("331 Password required\r\n");
        c.ReadCommand();
        c.Send("230-Welcome\r\n");
        Pause(50ms);
        c.Send("230-Rules\r\n");
        Pause(50ms);
        c.Send("230 Logged in\r\n");
        if (c.ReadCommand() != "PWD")
            return;
        c.Send("257 \"C:\\srv\\www\" is current\r\n");
        c.WaitForClose();
    });
    FtpClient client;
    FtpEvents events(client);
    ASSERT_EQ(test::LogIn(client, events, peer.Port(), "bob", "secret"), FtpClient::AsyncResultSuccess);
    EXPECT_EQ(client.CurrentDirectory(), "C:/srv/www");
    // The server message holds the continuation lines' text without their codes, joined by CRLF,
    // and not the final line's text; the second read is empty, so reading it clears it.
    EXPECT_EQ(client.FtpServerMessage(), "Welcome\r\nRules");
    EXPECT_EQ(client.FtpServerMessage(), "");
    EXPECT_EQ(events.states, std::vector<int>({2, 3, 4, 4, 5, 13, 0}));
    // In these messages, sent commands appear after "0 " and received replies after "1 ", as the
    // expected strings show.
    EXPECT_TRUE(Contains(events.messages, "0 USER bob"));
    EXPECT_TRUE(Contains(events.messages, "0 PWD "));
    EXPECT_TRUE(Contains(events.messages, "0 PASS ********"));
    EXPECT_TRUE(Contains(events.messages, "1 257 \"C:\\srv\\www\" is current"));
    // The password appears only masked as asterisks, never as itself.
    EXPECT_FALSE(Contains(events.messages, "secret"));
    client.CloseControlConnection();
    peer.Join();
    // The peer records every command it read, in order.
    EXPECT_EQ(peer.Commands(), std::vector<std::string>({"USER bob", "PASS secret", "PWD"}));
}

TEST(FtpClientReplies, FolderReplyWithoutQuotesFailsTheLoginAndCloses)
{
    ScriptedPeer peer([](PeerConnection& c) {
        // The script answers each command without checking it, so after the 230 the client's next
        // command gets the 257 whatever it is.
        c.Send("220 ready\r\n");
        c.ReadCommand();
        c.Send("230 Logged in\r\n");
        c.ReadCommand();
        c.Send("257 no quotes here\r\n");
        c.WaitForClose();
        c.Close();
    });
    FtpClient client;
    FtpEvents events(client);
    EXPECT_EQ(test::LogIn(client, events, peer.Port(), "bob", "secret"), FtpClient::AsyncResultError);
    // A 257 with no quoted path fails the login with 16001, leaves the folder empty and closes the
    // session.
    EXPECT_EQ(client.LastFtpError().Number(), 16001);
    EXPECT_EQ(client.LastFtpError().Description(),
              "Cannot retrieve the current directory path. Unexpected server response.");
    EXPECT_EQ(client.CurrentDirectory(), "");
    EXPECT_TRUE(test::WaitUntil([&] { return client.FtpSessionState() == FtpClient::FtpStateClosed; }));
}

TEST(FtpClientReplies, UnsolicitedServiceClosingReply)
{
    // Outside a method the client closes its side; inside one it is a refusal.
    ScriptedPeer idle([](PeerConnection& c) {
        if (!ServeLogin(c))
            return;
        Pause(100ms);
        // The 421 comes while no method runs, 100 ms after the login has completed.
        c.Send("421 Going down\r\n");
        c.WaitForClose();
        c.Close();
    });
    FtpClient first;
    FtpEvents firstEvents(first);
    ASSERT_EQ(test::LogIn(first, firstEvents, idle.Port(), "u", "p"), FtpClient::AsyncResultSuccess);
    EXPECT_TRUE(test::WaitUntil([&] { return first.FtpSessionState() == FtpClient::FtpStateClosed; }));
    // Only the login's completion is seen; the unsolicited 421 closes the session without a
    // completion of its own.
    EXPECT_EQ(firstEvents.completions.size(), 1u);

    ScriptedPeer busy([](PeerConnection& c) {
        if (!ServeLogin(c))
            return;
        // The 421 answers the CWD the client sends, so it fails that method with 16421.
        c.ReadCommand();
        c.Send("421 Going down\r\n");
        c.Close();
    });
    FtpClient second;
    FtpEvents events(second);
    ASSERT_EQ(test::LogIn(second, events, busy.Port(), "u", "p"), FtpClient::AsyncResultSuccess);
    EXPECT_TRUE(second.SetCurrentDirectory("www"));
    EXPECT_EQ(events.Wait("OnSetCurrentDirectory"), FtpClient::AsyncResultError);
    EXPECT_EQ(second.LastFtpError().Number(), 16421);
    EXPECT_EQ(second.LastFtpError().Description(), "Service not available, closing control connection.");
    EXPECT_EQ(second.LastFtpError().Source(), "VorEzozerU.CFtpClient");
    EXPECT_TRUE(test::WaitUntil([&] { return second.FtpSessionState() == FtpClient::FtpStateClosed; }));
}

TEST(FtpClientReplies, SilentServerTimesOutQuickly)
{
    std::atomic<bool> closedByClient{false};
    ScriptedPeer peer([&](PeerConnection& c) { closedByClient = c.WaitForClose(10s); });
    FtpClient client;
    FtpEvents events(client);
    client.SetTimeOut(1);
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(test::LogIn(client, events, peer.Port(), "u", "p"), FtpClient::AsyncResultTimeout);
    EXPECT_LT(clock.elapsed(), 5000);  // a second of silence, not the default minute
    EXPECT_FALSE(client.Busy());
    // After the timeout the client is Idle, not Closed, and no method is running.
    EXPECT_EQ(client.FtpSessionState(), FtpClient::FtpStateIdle);
    // The greeting is still owed: a session that late is given up.
    peer.Join();
    EXPECT_TRUE(closedByClient);
    // Lets any event raised late arrive, so a second OnConnect would be counted.
    test::RunEventsFor(100ms);
    EXPECT_EQ(events.Count("OnConnect"), 1);
}

TEST(FtpClientReplies, RefusedRepliesFillTheError)
{
    ScriptedPeer peer([](PeerConnection& c) {
        if (!ServeLogin(c))
            return;
        // The five replies answer, in order, DeleteFile a, DeleteFile b, CWD c, RNFR d (350 is its
        // go-ahead) and RNTO e.
        for (const char* reply : {"550 No such file\r\n", "554 Odd\r\n", "200 Fine\r\n", "350 Ready\r\n", "553 No\r\n"}) {
            // An empty command means the client closed the connection, so the script stops
            // sending.
            if (c.ReadCommand().empty())
                return;
            c.Send(reply);
        }
        c.WaitForClose();
    });
    FtpClient client;
    FtpEvents events(client);
    ASSERT_EQ(test::LogIn(client, events, peer.Port(), "u", "p"), FtpClient::AsyncResultSuccess);
    const struct {
        std::function<void()> call;
        const char* event;
        int number;
        const char* text;
    } cases[] = {
        {[&] { client.DeleteFile("a"); }, "OnDeleteFile", 16550, "Requested action not taken."},
        {[&] { client.DeleteFile("b"); }, "OnDeleteFile", 16554, ""},
        // A success code the step does not expect is a refusal too.
        {[&] { client.SetCurrentDirectory("c"); }, "OnSetCurrentDirectory", 16200, ""},
        {[&] { client.RenameFile("d", "e"); }, "OnRenameFile", 16553, "Requested action not taken."},
    };
    for (const auto& c : cases) {
        c.call();
        EXPECT_EQ(events.Wait(c.event), FtpClient::AsyncResultError) << c.number;
        EXPECT_EQ(client.LastFtpError().Number(), c.number);
        // Only 550 and 553 get a description in these cases; 554 and the unexpected 200 leave it
        // empty.
        EXPECT_EQ(client.LastFtpError().Description(), c.text);
        EXPECT_EQ(client.LastFtpError().Source(), "VorEzozerU.CFtpClient");
        EXPECT_FALSE(client.Busy());
    }
    client.CloseControlConnection();
    peer.Join();
    // The rename reached RNTO, so the 350 was taken as RNFR's go-ahead and only the 553 refused
    // it.
    EXPECT_EQ(peer.Commands().back(), "RNTO e");
}

TEST(FtpClientSafety, ArgumentsWithLineBreaksOrNulAreRefusedBeforeSending)
{
    test::TempProgramFolder home;
    home.Write("local.txt", "data");
    ScriptedPeer peer([](PeerConnection& c) {
        if (!ServeLogin(c))
            return;
        if (c.ReadCommand() == "PWD")
            c.Send("257 \"/\"\r\n");
        c.WaitForClose();
    });
    FtpClient client;
    FtpEvents events(client);
    ASSERT_EQ(test::LogIn(client, events, peer.Port(), "u", "p"), FtpClient::AsyncResultSuccess);
    // Built with an explicit length of 8 so the NUL and what follows stay in the string; a plain
    // literal would end at the NUL.
    const std::string nul("a\0DELE b", 8);
    const std::string local = home.PathOf("local.txt");
    const struct {
        std::function<void()> call;
        const char* event;
    } cases[] = {
        {[&] { EXPECT_FALSE(client.SetCurrentDirectory("a\r\nDELE b")); }, "OnSetCurrentDirectory"},
        {[&] { client.CreateDirectory("a\nb"); }, "OnCreateDirectory"},
        {[&] { client.RemoveDirectory(nul); }, "OnRemoveDirectory"},
        {[&] { client.DeleteFile("x\rDELE y"); }, "OnDeleteFile"},
        {[&] { client.RenameFile("a", "b\r\nDELE c"); }, "OnRenameFile"},
        {[&] { client.RenameFile("a\n", "b"); }, "OnRenameFile"},
        {[&] { EXPECT_FALSE(client.DownloadFile("x\r\nDELE y", home.PathOf("down.txt"), true)); }, "OnDownloadFile"},
        {[&] { client.UploadFile(local, "x\nDELE y", 0); }, "OnUploadFile"},
    };
    for (const auto& c : cases) {
        c.call();
        // The short 100 ms wait holds because the refusal needs no reply from the server.
        EXPECT_EQ(events.Wait(c.event, 100ms), FtpClient::AsyncResultError) << c.event;
        EXPECT_EQ(client.LastFtpError().Number(), FtpClient::ErrorUnsafeArgument) << c.event;
        // Each refusal leaves the session Idle, so the next case can start a method at once.
        EXPECT_EQ(client.FtpSessionState(), FtpClient::FtpStateIdle);
    }
    // A harmless request afterwards is the first thing the server hears.
    client.GetCurrentDirectory();
    EXPECT_EQ(events.Wait("OnGetCurrentDirectory"), FtpClient::AsyncResultSuccess);
    client.CloseControlConnection();
    peer.Join();
    // Only the login's PWD and the harmless one reach the peer; none of the refused arguments was
    // written to the connection.
    EXPECT_EQ(peer.Commands(), std::vector<std::string>({"USER u", "PASS p", "PWD", "PWD"}));

    // Login values are checked before any connection is made; the error
    // never repeats the password.
    for (const auto& [user, password] : {std::pair<std::string, std::string>{"bob\r\nDELE x", "pw"},
                                         std::pair<std::string, std::string>{"bob", "pw\nSITE x"}}) {
        FtpClient fresh;
        FtpEvents freshEvents(fresh);
        // UnusedPort has no listener, so the error has to come from the argument check rather than
        // from connecting.
        EXPECT_EQ(test::LogIn(fresh, freshEvents, test::UnusedPort(), user, password), FtpClient::AsyncResultError);
        EXPECT_EQ(fresh.LastFtpError().Number(), FtpClient::ErrorUnsafeArgument);
        // The password here is "pw" or starts with it, so finding "pw" nowhere shows the
        // description does not carry the password.
        EXPECT_EQ(fresh.LastFtpError().Description().find("pw"), std::string::npos);
        // The client reports one state and nothing of a connection.
        EXPECT_EQ(freshEvents.states, std::vector<int>({0}));
    }
}

TEST(FtpClientSafety, ActiveModeListensOnTheControlAddressAndAcceptsOnlyTheServer)
{
    test::TempProgramFolder home;
    std::mutex mutex;
    std::string offered;
    int viaOtherAddress = 0;
    bool intruderTurnedAway = false;
    ScriptedPeer peer([&](PeerConnection& c) {
        if (!ServeLogin(c) || c.ReadCommand() != "TYPE I")
            return;
        c.Send("200 Type set\r\n");
        const std::string port = c.ReadCommand();
        std::string address;
        int number = 0;
        // ParseHostPort takes the address and port from the PORT argument; the script stops on
        // anything it cannot parse.
        if (port.rfind("PORT ", 0) != 0 || !test::ParseHostPort(port.substr(5), address, number))
            return;
        // The listener is not reachable on another local address, and a
        // connection from another address is dropped.
        const int other = test::ConnectTo("127.0.0.2", number);
        const int intruder = test::ConnectTo("127.0.0.1", number, "127.0.0.2");
        bool dropped = false;
        if (intruder >= 0) {
            pollfd wait{intruder, POLLIN, 0};
            char byte;
            // Dropped only when within 5 s the socket becomes readable and recv gives end of file
            // or an error, that is the client closed it; a timeout leaves it false.
            dropped = ::poll(&wait, 1, 5000) == 1 && ::recv(intruder, &byte, 1, 0) <= 0;
            ::close(intruder);
        }
        {
            // Written under the mutex from the peer's thread; the test reads them only after Join.
            std::lock_guard lock(mutex);
            offered = address;
            viaOtherAddress = other;
            intruderTurnedAway = dropped;
        }
        if (other >= 0)
            ::close(other);
        c.Send("200 PORT ok\r\n");
        if (c.ReadCommand() != "RETR httpd.conf")
            return;
        const int data = test::ConnectTo("127.0.0.1", number);
        c.Send("150 Opening\r\n");
        test::SendAll(data, "ServerRoot /srv\r\n");
        ::close(data);
        c.Send("226 Done\r\n");
        c.WaitForClose();
    });
    FtpClient client;
    FtpEvents events(client);
    ASSERT_EQ(test::LogIn(client, events, peer.Port(), "u", "p"), FtpClient::AsyncResultSuccess);
    ASSERT_TRUE(client.DownloadFile("httpd.conf", home.PathOf("httpd.conf"), true));
    EXPECT_EQ(events.Wait("OnDownloadFile"), FtpClient::AsyncResultSuccess);
    EXPECT_EQ(home.Read("httpd.conf"), "ServerRoot /srv\r\n");
    client.CloseControlConnection();
    peer.Join();
    EXPECT_EQ(offered, "127.0.0.1");
    EXPECT_EQ(viaOtherAddress, -1);
    EXPECT_TRUE(intruderTurnedAway);
}

TEST(FtpClientSafety, PassiveReplyAddressIsNotFollowed)
{
    test::TempProgramFolder home;
    ScriptedPeer peer([](PeerConnection& c) {
        if (ServePassiveTransfer(c, "RETR httpd.conf", "150 Opening\r\n", "passive", "226 Done\r\n"))
            c.WaitForClose();
    });
    FtpClient client;
    FtpEvents events(client);
    client.SetPassiveMode(true);
    ASSERT_EQ(test::LogIn(client, events, peer.Port(), "u", "p"), FtpClient::AsyncResultSuccess);
    ASSERT_TRUE(client.DownloadFile("httpd.conf", home.PathOf("httpd.conf"), true));
    EXPECT_EQ(events.Wait("OnDownloadFile"), FtpClient::AsyncResultSuccess);
    EXPECT_EQ(home.Read("httpd.conf"), "passive");
}

TEST(FtpClientSafety, DownloadSucceedsOnlyWithTheDataClosedAndAFinalSuccess)
{
    // 200000 bytes, so the data takes more than one read on the client's side.
    const std::string payload(200000, 'p');
    const struct {
        const char* name;
        const char* finalReply;  // nullptr: the control connection is lost instead
        bool replyBeforeData;
        int status;
        int number;
    } cases[] = {
        {"226 after the data", "226 Done\r\n", false, FtpClient::AsyncResultSuccess, 0},
        {"150 and 226 in one arrival before the data", "150 Opening\r\n226 Done\r\n", true,
         FtpClient::AsyncResultSuccess, 0},
        {"426 after the data", "426 Aborted\r\n", false, FtpClient::AsyncResultError, 16426},
        {"451 after the data", "451 Local error\r\n", false, FtpClient::AsyncResultError, 16451},
        {"control connection lost", nullptr, false, FtpClient::AsyncResultError, 16426},
    };
    for (const auto& k : cases) {
        test::TempProgramFolder home;
        ScriptedPeer peer([&](PeerConnection& c) {
            if (!ServeLogin(c))
                return;
            const int data = ServePasv(c);
            if (data < 0 || c.ReadCommand().rfind("RETR", 0) != 0)
                return;
            // Both replies go out in one arrival before any data; the client must still wait for
            // the data connection to close before it reports success.
            if (k.replyBeforeData) {
                c.Send(k.finalReply);
                Pause(100ms);
            } else {
                c.Send("150 Opening\r\n");
            }
            test::SendAll(data, payload);
            ::close(data);
            // Otherwise the final reply comes 100 ms after the data connection closed; with no
            // final reply the control connection is closed instead, which the table expects as
            // 16426.
            if (!k.replyBeforeData) {
                Pause(100ms);
                if (k.finalReply)
                    c.Send(k.finalReply);
                else
                    c.Close();
            }
            c.WaitForClose();
        });
        FtpClient client;
        FtpEvents events(client);
        client.SetPassiveMode(true);
        ASSERT_EQ(test::LogIn(client, events, peer.Port(), "u", "p"), FtpClient::AsyncResultSuccess) << k.name;
        ASSERT_TRUE(client.DownloadFile("httpd.conf", home.PathOf("httpd.conf"), true)) << k.name;
        EXPECT_EQ(events.Wait("OnDownloadFile"), k.status) << k.name;
        // The success cases expect error number 0, so a successful download leaves no error
        // behind.
        EXPECT_EQ(client.LastFtpError().Number(), k.number) << k.name;
        if (k.status == FtpClient::AsyncResultSuccess) {
            EXPECT_EQ(home.Read("httpd.conf"), payload) << k.name;
        }
        EXPECT_FALSE(client.Busy()) << k.name;
        client.CloseControlConnection();
    }
}

// Lowers the open-file limit to what is in use, so that no new socket can be
// made, and restores it.
class NoNewDescriptors {
public:
    NoNewDescriptors()
    {
        // UBSan checks the type of an object of a kind it has not met
        // before through a pipe, which needs descriptors: the error the
        // client throws meanwhile is met once before, as the client meets
        // it (a member called on it, which is where clang checks).
        try {
            throw ModelError(0, "", "");
        } catch (const ModelError& error) {
            (void)error.Number();
        }
        ::getrlimit(RLIMIT_NOFILE, &m_saved);
        // dup returns the lowest free descriptor number. With descriptors 0 to 6 in use it gives
        // 7, and a soft limit of 7 then allows only 0 to 6, so any new socket fails while those
        // already open keep working.
        const int lowestFree = ::dup(0);
        ::close(lowestFree);
        rlimit tight = m_saved;
        tight.rlim_cur = static_cast<rlim_t>(lowestFree);
        ::setrlimit(RLIMIT_NOFILE, &tight);
    }
    // Restores both the soft and hard limit read in the constructor.
    ~NoNewDescriptors() { ::setrlimit(RLIMIT_NOFILE, &m_saved); }

private:
    rlimit m_saved{};
};

TEST(FtpClientSafety, ActivePortAttemptsAreBounded)
{
    test::TempProgramFolder home;
    ScriptedPeer peer([](PeerConnection& c) {
        if (!ServeLogin(c) || c.ReadCommand().rfind("TYPE", 0) != 0)
            return;
        c.Send("200 Type set\r\n");
        // The peer waits without reading PORT, since a client that cannot make a socket has no
        // PORT to send.
        c.WaitForClose();
    });
    FtpClient client;
    FtpEvents events(client);
    ASSERT_EQ(test::LogIn(client, events, peer.Port(), "u", "p"), FtpClient::AsyncResultSuccess);
    const std::string target = home.PathOf("never.conf");
    int status = -1;
    {
        // The limit holds only for this block, so the wait for OnDownloadFile must happen inside
        // it; the 5 s bound shows the attempts to open a port end on their own.
        NoNewDescriptors limit;
        ASSERT_TRUE(client.DownloadFile("httpd.conf", target, true));
        status = events.Wait("OnDownloadFile", 5s);
    }
    EXPECT_EQ(status, FtpClient::AsyncResultError);
    // A failure to open the data socket is reported as 16425 and the client is free again.
    EXPECT_EQ(client.LastFtpError().Number(), 16425);
    EXPECT_FALSE(client.Busy());
}

TEST(FtpClientSafety, UploadIsSentOnceWhateverTheRepliesInBetween)
{
    // The final reply arrives in two pieces while the file is still going
    // out: its first piece leaves the preliminary reply as the one parsed.
    test::TempProgramFolder home;
    // Larger than what the system buffers between the two ends, so that the
    // client is still sending when the piece arrives.
    const std::string bytes(16 << 20, 'u');
    home.Write("up.conf", bytes);
    std::atomic<std::size_t> received{0};
    ScriptedPeer peer([&](PeerConnection& c) {
        if (!ServeLogin(c))
            return;
        const int data = ServePasv(c);
        if (data < 0 || c.ReadCommand() != "STOR httpd.conf")
            return;
        c.Send("150 Opening\r\n");
        char buffer[4096];
        ssize_t n;
        bool split = false;
        while ((n = ::recv(data, buffer, sizeof(buffer), 0)) > 0) {
            received += static_cast<std::size_t>(n);
            // After 20000 bytes the peer sends "2", the first character of "226 Done", while the
            // client is still sending.
            if (!split && received > 20000) {
                c.Send("2");
                split = true;
                // The pause keeps that one character on its own at the client before the rest of
                // the reply.
                Pause(200ms);
            }
        }
        ::close(data);
        // The rest of the final reply, "26 Done", comes only after the data connection is drained
        // and closed.
        c.Send("26 Done\r\n");
        c.WaitForClose();
    });
    FtpClient client;
    FtpEvents events(client);
    client.SetPassiveMode(true);
    ASSERT_EQ(test::LogIn(client, events, peer.Port(), "u", "p"), FtpClient::AsyncResultSuccess);
    client.UploadFile(home.PathOf("up.conf"), "httpd.conf", 0);
    EXPECT_EQ(events.Wait("OnUploadFile"), FtpClient::AsyncResultSuccess);
    // The peer received exactly the file's size, so the upload was not sent again after the split
    // reply.
    EXPECT_EQ(received.load(), bytes.size());
    client.CloseControlConnection();
}

TEST(FtpClientReplies, ListingEndsWithItsFinalReplyEvenWhenItComesLate)
{
    // The data connection closes well before the 226: the listing must wait
    // for it, and the folder change after it must get its own 550.
    ScriptedPeer peer([](PeerConnection& c) {
        if (!ServePassiveTransfer(c, "LIST", "150 Here comes the listing\r\n",
                                  "drwxr-xr-x 2 a b 4096 Jan 15 10:30 docs\r\n", "226 Directory send OK\r\n", 300ms) ||
            c.ReadCommand() != "CWD missing")
            return;
        c.Send("550 Failed to change directory\r\n");
        c.WaitForClose();
    });
    FtpClient client;
    FtpEvents events(client);
    client.SetPassiveMode(true);
    ASSERT_EQ(test::LogIn(client, events, peer.Port(), "u", "p"), FtpClient::AsyncResultSuccess);
    client.EnumFiles();
    ASSERT_EQ(events.Wait("OnEnumFiles"), FtpClient::AsyncResultSuccess);
    // The listing's success is reported only after the late 226 has been read.
    EXPECT_TRUE(Contains(events.messages, "1 226 Directory send OK"));
    ASSERT_NE(client.CurrentDirectoryFiles(), nullptr);
    // One entry parsed from the single listing line.
    EXPECT_EQ(client.CurrentDirectoryFiles()->Count(), 1);
    ASSERT_TRUE(client.SetCurrentDirectory("missing"));
    EXPECT_EQ(events.Wait("OnSetCurrentDirectory"), FtpClient::AsyncResultError);
    // The 550 that answers CWD missing is the one reported, not anything left from the listing.
    EXPECT_EQ(client.LastFtpError().Number(), 16550);
    client.CloseControlConnection();
}

TEST(FtpClientReplies, LateAnswerToACancelledCommandIsNotTakenForTheNext)
{
    ScriptedPeer peer([](PeerConnection& c) {
        if (!ServeLogin(c))
            return;
        // CWD first gets no reply until CWD second has been read, so its answer arrives while the
        // second command is running.
        if (c.ReadCommand() != "CWD first")
            return;
        // The client gives up on this one; its answer comes after the next
        // command has gone out.
        if (c.ReadCommand() != "CWD second")
            return;
        // The 250 answers the cancelled CWD; the client must skip it and report the 550 that comes
        // 100 ms later.
        c.Send("250 first done\r\n");
        Pause(100ms);
        c.Send("550 second refused\r\n");
        c.WaitForClose();
    });
    FtpClient client;
    FtpEvents events(client);
    ASSERT_EQ(test::LogIn(client, events, peer.Port(), "u", "p"), FtpClient::AsyncResultSuccess);
    ASSERT_TRUE(client.SetCurrentDirectory("first"));
    client.CancelAsyncMethod();
    // The short 100 ms wait holds because cancelling needs no reply from the server.
    EXPECT_EQ(events.Wait("OnSetCurrentDirectory", 100ms), FtpClient::AsyncResultCancelled);
    ASSERT_TRUE(client.SetCurrentDirectory("second"));
    EXPECT_EQ(events.Wait("OnSetCurrentDirectory"), FtpClient::AsyncResultError);
    EXPECT_EQ(client.LastFtpError().Number(), 16550);
    client.CloseControlConnection();
}

TEST(FtpClientReplies, AnEndlessReplyIsCutOffAndTimedAsAWhole)
{
    // Continuation lines without end: the client gives up with an error of
    // its own well before it has read everything offered.
    std::atomic<std::size_t> offered{0};
    ScriptedPeer endless([&](PeerConnection& c) {
        if (!ServeLogin(c) || c.ReadCommand().rfind("CWD", 0) != 0)
            return;
        // 1000 continuation lines of 17 bytes each, 17000 bytes a block, none of which ends the
        // reply.
        const std::string block = [] {
            std::string lines;
            for (int i = 0; i < 1000; ++i)
                lines += "150-still going\r\n";
            return lines;
        }();
        // 40 MB at most; the client closes long before.
        while (offered < (40u << 20)) {
            c.Send(block);
            offered += block.size();
            // Waiting 1 ms for the close between blocks lets the peer stop soon after the client
            // gives up.
            if (c.WaitForClose(1ms))
                break;
        }
        c.Close();
    });
    FtpClient client;
    FtpEvents events(client);
    ASSERT_EQ(test::LogIn(client, events, endless.Port(), "u", "p"), FtpClient::AsyncResultSuccess);
    ASSERT_TRUE(client.SetCurrentDirectory("www"));
    EXPECT_EQ(events.Wait("OnSetCurrentDirectory"), FtpClient::AsyncResultError);
    // The reply grows past what the client accepts, so it ends the method with its own error and
    // closes the session.
    EXPECT_EQ(client.LastFtpError().Number(), FtpClient::ErrorReplyTooLong);
    EXPECT_EQ(client.LastFtpError().Description(), "The server's reply is too long.");
    EXPECT_TRUE(test::WaitUntil([&] { return client.FtpSessionState() == FtpClient::FtpStateClosed; }));
    endless.Join();
    // The peer stopped before offering 40 MiB, so the client closed before reading everything
    // offered.
    EXPECT_LT(offered.load(), std::size_t(40u << 20));

    // A reply that trickles in, each line well within the timeout, still
    // times out as a whole.
    ScriptedPeer trickle([](PeerConnection& c) {
        for (int i = 0; i < 40; ++i) {
            c.Send("220-welcome\r\n");
            if (c.WaitForClose(200ms))
                break;
        }
        c.Close();
    });
    FtpClient slow;
    FtpEvents slowEvents(slow);
    slow.SetTimeOut(1);
    EXPECT_EQ(test::LogIn(slow, slowEvents, trickle.Port(), "u", "p"), FtpClient::AsyncResultTimeout);
    slow.CloseControlConnection();
}

TEST(FtpClientSafety, OnlyACompleteDownloadReplacesTheLocalFile)
{
    // kept is the local file's prior content; whole is 1 MiB, the 1048576 bytes the preliminary
    // replies announce.
    const std::string kept(35840, 'k');
    const std::string whole(1 << 20, 'w');
    const struct {
        const char* name;
        const char* preliminary;  // nullptr: RETR is refused at once
        std::size_t sent;
        const char* finalReply;
        int status;
        int number;
    } cases[] = {
        {"the remote file is missing", nullptr, 0, "550 Failed to open file\r\n", FtpClient::AsyncResultError,
         16550},
        {"half of the announced size, then 226", "150 Opening BINARY mode data connection for f (1048576 bytes)\r\n",
         whole.size() / 2, "226 Transfer complete\r\n", FtpClient::AsyncResultError, 16426},
        {"half of a size announced in capitals after other brackets, then 226",
         "150 Opening (BINARY) mode data connection for f (1048576 BYTES)\r\n", whole.size() / 2,
         "226 Transfer complete\r\n", FtpClient::AsyncResultError, 16426},
        {"the announced size", "150 Opening BINARY mode data connection for f (1048576 bytes)\r\n", whole.size(),
         "226 Transfer complete\r\n", FtpClient::AsyncResultSuccess, 0},
        {"no size announced", "150 Opening data connection\r\n", whole.size(), "226 Transfer complete\r\n",
         FtpClient::AsyncResultSuccess, 0},
    };
    for (const auto& k : cases) {
        test::TempProgramFolder home;
        home.Write("httpd.conf", kept);
        ScriptedPeer peer([&](PeerConnection& c) {
            if (ServePassiveTransfer(c, "RETR httpd.conf", k.preliminary, whole.substr(0, k.sent), k.finalReply))
                c.WaitForClose();
        });
        FtpClient client;
        FtpEvents events(client);
        client.SetPassiveMode(true);
        ASSERT_EQ(test::LogIn(client, events, peer.Port(), "u", "p"), FtpClient::AsyncResultSuccess) << k.name;
        ASSERT_TRUE(client.DownloadFile("httpd.conf", home.PathOf("httpd.conf"), true)) << k.name;
        EXPECT_EQ(events.Wait("OnDownloadFile"), k.status) << k.name;
        EXPECT_EQ(client.LastFtpError().Number(), k.number) << k.name;
        const std::string local = home.Read("httpd.conf");
        // The local file is the whole download on success and its prior content otherwise.
        EXPECT_TRUE(local == (k.status == FtpClient::AsyncResultSuccess ? whole : kept))
            << k.name << ": " << local.size() << " bytes";
        // Nothing is left beside it.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(home.Path()), {}), 1) << k.name;
        client.CloseControlConnection();
    }
}

TEST(FtpClientReplies, ListingsWithLargeSizesAndDosLines)
{
    const struct {
        const char* name;
        std::string listing;
        std::int64_t size;  // of the second entry
    } cases[] = {
        {"a 3 GiB file", "drwxr-xr-x 2 a b 4096 Jan 15 10:30 docs\r\n-rw-r--r-- 1 a b 3221225472 Jan 15 10:30 big\r\n",
         3221225472LL},
        {"DOS, fixed columns", "01-15-04  10:30AM       <DIR>          docs\r\n"
                               "01-15-04  10:30AM           3221225472 big\r\n",
         3221225472LL},
        {"DOS, four-digit years and single blanks", "01-15-2004 10:30 AM <DIR> docs\r\n01-15-2004 10:30 PM 12 big\r\n",
         12},
    };
    for (const auto& k : cases) {
        ScriptedPeer peer([&](PeerConnection& c) {
            if (ServePassiveTransfer(c, "LIST", "150 Here comes the listing\r\n", k.listing, "226 Directory send OK\r\n"))
                c.WaitForClose();
        });
        FtpClient client;
        FtpEvents events(client);
        client.SetPassiveMode(true);
        ASSERT_EQ(test::LogIn(client, events, peer.Port(), "u", "p"), FtpClient::AsyncResultSuccess) << k.name;
        client.EnumFiles();
        ASSERT_EQ(events.Wait("OnEnumFiles"), FtpClient::AsyncResultSuccess) << k.name;
        const FtpFiles* files = client.CurrentDirectoryFiles();
        ASSERT_NE(files, nullptr) << k.name;
        ASSERT_EQ(files->Count(), 2) << k.name;
        // Items are numbered from 1: the first is the folder, the second the file.
        EXPECT_TRUE(files->Item(1)->IsDirectory()) << k.name;
        EXPECT_EQ(files->Item(2)->FileName(), "big") << k.name;
        EXPECT_EQ(files->Item(2)->FileSize(), k.size) << k.name;
        client.CloseControlConnection();
    }
}

TEST(FtpClientReplies, CancelDuringDownloadEndsWithStatusCancelled)
{
    test::TempProgramFolder home;
    ScriptedPeer peer([](PeerConnection& c) {
        if (!ServeLogin(c))
            return;
        const int data = ServePasv(c);
        if (data < 0 || c.ReadCommand().rfind("RETR", 0) != 0)
            return;
        c.Send("150 Opening\r\n");
        // Sends 1000 bytes, then holds the data connection open until the client closes the
        // control connection, so the download can only end by a cancel.
        test::SendAll(data, std::string(1000, 'x'));
        c.WaitForClose();
        ::close(data);
    });
    FtpClient client;
    FtpEvents events(client);
    client.SetPassiveMode(true);
    ASSERT_EQ(test::LogIn(client, events, peer.Port(), "u", "p"), FtpClient::AsyncResultSuccess);
    ASSERT_TRUE(client.DownloadFile("httpd.conf", home.PathOf("httpd.conf"), true));
    // While it runs, other methods are not started.
    EXPECT_FALSE(client.DownloadFile("other", home.PathOf("other"), true));
    EXPECT_TRUE(client.SetCurrentDirectory("www"));
    // Waits until the client has reported progress, so the cancel comes in the middle of the
    // transfer.
    ASSERT_TRUE(test::WaitUntil([&] { return !events.progress.empty(); }));
    // Clears the states so only those the cancel reports are compared.
    events.states.clear();
    client.CancelAsyncMethod();
    // The cancel reports its single state before CancelAsyncMethod returns.
    EXPECT_EQ(events.states, std::vector<int>({0}));
    // The 10 ms wait holds because the cancelled status is raised without any reply from the
    // server.
    EXPECT_EQ(events.Wait("OnDownloadFile", 10ms), FtpClient::AsyncResultCancelled);
    // The first progress report counts the 1000 bytes the peer sent.
    EXPECT_EQ(events.progress.front(), 1000);
}

}  // namespace
}  // namespace corvale::ftp_client_test
