/*
 * Runs the FtpClient against real FTP servers, pyftpdlib and vsftpd, in a parameterised suite, and
 * then against the kit's test server with users that misbehave. The FtpServer fixture starts each
 * server kind on first use in SetUp. It keeps that server in the static s_servers map, shared by
 * every test of its kind, and deletes all of them in TearDownTestSuite. Each test gets its own
 * client, event recorder and local home folder. Tests start a client method, block in
 * FtpEvents::Wait for its completion signal, then check the status, the last error and the files
 * on the server's disk. FtpMisbehavingServer instead builds a fresh temporary root and
 * FtpTestServer for each test and removes both in TearDown.
 */
#include "FtpTestKit.h"
#include "TestKit.h"

#include "support/TempProgramFolder.h"
#include "transport/FtpClient.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace corvale::ftp_server_test {
namespace {

using namespace std::chrono_literals;
using test::FtpEvents;
using test::RealFtpServer;

// Every path against both real servers: each kind is started once for the
// suite and each test works in files and folders of its own. A kind that
// cannot run here is skipped.
class FtpServer : public ::testing::TestWithParam<std::string> {
protected:
    // Runs once after the suite's last test, so a server started in SetUp serves every test of its
    // kind; clearing the map leaves no dangling pointers behind.
    static void TearDownTestSuite()
    {
        for (auto& [kind, server] : s_servers)
            delete server;
        s_servers.clear();
    }

    void SetUp() override
    {
        // An empty reason means the kind can run; Unavailable returns empty for any kind but
        // vsftpd, so only vsftpd tests can be skipped here.
        const std::string why = RealFtpServer::Unavailable(GetParam());
        if (!why.empty())
            GTEST_SKIP() << why;
        // Indexing the map inserts a null slot on first use, so each kind is built once and
        // reused; if the constructor throws, the slot stays null and the next test tries again.
        RealFtpServer*& server = s_servers[GetParam()];
        if (!server)
            server = new RealFtpServer(GetParam());
        m_server = server;
    }

    const RealFtpServer& Server() const { return *m_server; }
    // Picks the expected server-side bytes in the ASCII transfer cases, where the two servers
    // differ.
    bool IsVsftpd() const { return GetParam() == "vsftpd"; }

    // The default password logs in; callers pass another to check refusal.
    int LogIn(const std::string& password = RealFtpServer::kPassword)
    {
        return test::LogIn(client, events, m_server->Port(), m_server->User(), password);
    }
    // Logs in and changes into the work folder.
    void LogInToWork()
    {
        ASSERT_EQ(LogIn(), FtpClient::AsyncResultSuccess);
        // The bool only says the request could start; its outcome arrives as the
        // OnSetCurrentDirectory event waited on next.
        ASSERT_TRUE(client.SetCurrentDirectory(RealFtpServer::kWorkFolder));
        ASSERT_EQ(events.Wait("OnSetCurrentDirectory"), FtpClient::AsyncResultSuccess);
    }
    // Maps a work-relative name to where the server keeps it on disk, so tests check the server's
    // side directly rather than through the client.
    std::string ServerPath(const std::string& relative) const { return m_server->PathOf(relative); }

    // Owns the servers by raw pointer, keyed by kind; freed only in TearDownTestSuite.
    static std::map<std::string, RealFtpServer*> s_servers;
    RealFtpServer* m_server = nullptr;
    test::TempProgramFolder home;
    FtpClient client;
    // Declared after client, so it is built once client exists and can connect to its signals.
    FtpEvents events{client};
};

std::map<std::string, RealFtpServer*> FtpServer::s_servers;

// The name generator makes the parameter the test name's suffix, e.g. ".../vsftpd".
INSTANTIATE_TEST_SUITE_P(Servers, FtpServer, ::testing::Values("pyftpdlib", "vsftpd"),
                         [](const auto& info) { return info.param; });

// 300 rounds of all 256 byte values give 76,800 bytes, including NUL, CR and LF, so any
// translation in image mode shows up as a mismatch.
std::string AllBytes()
{
    std::string bytes;
    for (int round = 0; round < 300; ++round) {
        for (int b = 0; b < 256; ++b)
            bytes.push_back(static_cast<char>(b));
    }
    return bytes;
}

TEST_P(FtpServer, LoginWithGoodAndBadPassword)
{
    ASSERT_EQ(LogIn(), FtpClient::AsyncResultSuccess);
    EXPECT_EQ(client.CurrentDirectory(), "/");
    EXPECT_EQ(client.FtpSessionState(), FtpClient::FtpStateIdle);
    // The password must never appear in any session protocol message the client emits.
    for (const auto& message : events.messages)
        EXPECT_EQ(message.find(RealFtpServer::kPassword), std::string::npos) << message;

    FtpClient wrong;
    FtpEvents wrongEvents(wrong);
    EXPECT_EQ(test::LogIn(wrong, wrongEvents, Server().Port(), Server().User(), "not-the-password"),
              FtpClient::AsyncResultError);
    EXPECT_EQ(wrong.LastFtpError().Number(), 16530);
    EXPECT_EQ(wrong.LastFtpError().Description(), "Not logged in.");
    // The refused session is closed, possibly after the error event, so the state is polled rather
    // than read once.
    EXPECT_TRUE(test::WaitUntil([&] { return wrong.FtpSessionState() == FtpClient::FtpStateClosed; }));

    FtpClient anonymous;
    FtpEvents anonymousEvents(anonymous);
    // With an empty user name the client reports "anonymous" as its user, and the login still ends
    // in an error.
    EXPECT_EQ(test::LogIn(anonymous, anonymousEvents, Server().Port(), "", ""), FtpClient::AsyncResultError);
    EXPECT_EQ(anonymous.UserName(), "anonymous");
}

TEST_P(FtpServer, FoldersAreCreatedChangedAndRemoved)
{
    LogInToWork();
    client.CreateDirectory("conf");
    EXPECT_EQ(events.Wait("OnCreateDirectory"), FtpClient::AsyncResultSuccess);
    EXPECT_TRUE(std::filesystem::is_directory(ServerPath("conf")));
    ASSERT_TRUE(client.SetCurrentDirectory("conf"));
    EXPECT_EQ(events.Wait("OnSetCurrentDirectory"), FtpClient::AsyncResultSuccess);
    client.GetCurrentDirectory();
    EXPECT_EQ(events.Wait("OnGetCurrentDirectory"), FtpClient::AsyncResultSuccess);
    // The client takes the current folder from the reply to GetCurrentDirectory, giving the full
    // path after the relative change.
    EXPECT_EQ(client.CurrentDirectory(), "/work/conf");
    ASSERT_TRUE(client.SetCurrentDirectory("missing"));
    // A missing folder is refused and the session stays usable for the next change.
    EXPECT_EQ(events.Wait("OnSetCurrentDirectory"), FtpClient::AsyncResultError);
    EXPECT_EQ(client.LastFtpError().Number(), 16550);
    ASSERT_TRUE(client.SetCurrentDirectory(RealFtpServer::kWorkFolder));
    EXPECT_EQ(events.Wait("OnSetCurrentDirectory"), FtpClient::AsyncResultSuccess);
    client.RemoveDirectory("conf");
    EXPECT_EQ(events.Wait("OnRemoveDirectory"), FtpClient::AsyncResultSuccess);
    EXPECT_FALSE(std::filesystem::exists(ServerPath("conf")));
    client.QuitSession();
    EXPECT_EQ(events.Wait("OnQuitSession"), FtpClient::AsyncResultSuccess);
    // After QUIT the session closes on its own, which may trail the event, hence the polling.
    EXPECT_TRUE(test::WaitUntil([&] { return client.FtpSessionState() == FtpClient::FtpStateClosed; }));
}

TEST_P(FtpServer, WaitingWhileBusyWithTheNextMethodStartedFromAHandler)
{
    // The way a form drives the client: start, let events run while Busy,
    // and chain the next request from a completion handler.
    Server().MakeFolder("www");
    // Chains the next request from the completion handler, as a form would; it fires only on
    // success.
    QObject::connect(&client, &FtpClient::OnSetCurrentDirectory, [&](int status) {
        if (status == FtpClient::AsyncResultSuccess)
            client.GetCurrentDirectory();
    });
    client.SetFtpServer("127.0.0.1");
    client.SetRemotePort(Server().Port());
    client.SetUserName(Server().User());
    client.SetPassword(RealFtpServer::kPassword);
    client.Connect();
    // Waits on Busy rather than on an event, the way a form would, so Busy must stay set across
    // the whole connect.
    ASSERT_TRUE(test::WaitUntil([&] { return !client.Busy(); }));
    // A zero limit only reads the event already recorded by the time Busy cleared.
    ASSERT_EQ(events.Wait("OnConnect", std::chrono::milliseconds(0)), FtpClient::AsyncResultSuccess);
    ASSERT_TRUE(client.SetCurrentDirectory("work/www"));
    ASSERT_TRUE(test::WaitUntil([&] { return !client.Busy(); }));
    // Busy must also cover the chained request: exactly one GetCurrentDirectory completed before
    // Busy cleared.
    EXPECT_EQ(events.Count("OnGetCurrentDirectory"), 1);
    EXPECT_EQ(client.CurrentDirectory(), "/work/www");
}

TEST_P(FtpServer, TransfersRenameAndDeleteKeepEveryByte)
{
    // CR LF line ends, so ASCII mode has something to convert.
    const std::string text = "ServerRoot \"/etc/apache2\"\r\nListen 80\r\n\r\n# end\r\n";
    const struct {
        const char* name;
        int mode;
        bool passive;
        std::string bytes;
        std::string onServer;
    } cases[] = {
        {"image active", 1, false, AllBytes(), AllBytes()},
        {"image passive", 1, true, AllBytes(), AllBytes()},
        // In ASCII mode pyftpdlib stores its own line ends and hands CR LF
        // back; vsftpd, as installed, moves the bytes as they are.
        {"ascii active", 0, false, text, IsVsftpd() ? text : "ServerRoot \"/etc/apache2\"\nListen 80\n\n# end\n"},
        {"ascii passive", 0, true, text, IsVsftpd() ? text : "ServerRoot \"/etc/apache2\"\nListen 80\n\n# end\n"},
    };
    LogInToWork();
    int round = 0;
    for (const auto& c : cases) {
        // A fresh name per case ("file1.conf", "file2.conf", ...), so a file left by an earlier
        // case cannot pass a later check.
        const std::string remote = "file" + std::to_string(++round) + ".conf";
        client.SetTransferMode(c.mode);
        client.SetPassiveMode(c.passive);
        home.Write("up.conf", c.bytes);
        client.UploadFile(home.PathOf("up.conf"), remote, 0);
        ASSERT_EQ(events.Wait("OnUploadFile"), FtpClient::AsyncResultSuccess)
            << c.name << " " << client.LastFtpError().Number() << " " << client.LastFtpError().Source();
        // Server bytes are checked separately from the round trip, since in ASCII mode they may
        // differ from what was sent.
        EXPECT_EQ(test::ReadFile(ServerPath(remote)), c.onServer) << c.name;

        // Cleared so back() below is this download's final count, not the upload's.
        events.progress.clear();
        // The third argument true replaces the local file; DownloadFile with false resumes it, as
        // the offset test shows.
        ASSERT_TRUE(client.DownloadFile(remote, home.PathOf("down.conf"), true)) << c.name;
        ASSERT_EQ(events.Wait("OnDownloadFile"), FtpClient::AsyncResultSuccess) << c.name;
        EXPECT_EQ(home.Read("down.conf"), c.bytes) << c.name;
        ASSERT_FALSE(events.progress.empty());
        // The last progress report equals the whole file size.
        EXPECT_EQ(events.progress.back(), static_cast<qint64>(c.bytes.size())) << c.name;

        client.RenameFile(remote, remote + ".old");
        ASSERT_EQ(events.Wait("OnRenameFile"), FtpClient::AsyncResultSuccess) << c.name;
        EXPECT_EQ(test::ReadFile(ServerPath(remote + ".old")), c.onServer) << c.name;
        EXPECT_FALSE(std::filesystem::exists(ServerPath(remote))) << c.name;

        client.DeleteFile(remote + ".old");
        ASSERT_EQ(events.Wait("OnDeleteFile"), FtpClient::AsyncResultSuccess) << c.name;
        EXPECT_FALSE(std::filesystem::exists(ServerPath(remote + ".old"))) << c.name;
    }
    // A refused download leaves the client idle with the server's code, and
    // the local file it would have replaced as it was.
    const std::string kept(35840, 'k');
    home.Write("absent.conf", kept);
    ASSERT_TRUE(client.DownloadFile("absent.conf", home.PathOf("absent.conf"), true));
    EXPECT_EQ(events.Wait("OnDownloadFile"), FtpClient::AsyncResultError);
    EXPECT_EQ(client.LastFtpError().Number(), 16550);
    // A plain == keeps a failure from printing two 35 KB strings.
    EXPECT_TRUE(home.Read("absent.conf") == kept);
}

TEST_P(FtpServer, ListingsAndFolderChangesStayInStep)
{
    // A listing's final reply may come after its data connection has closed;
    // the next command must not take it for its own answer.
    Server().MakeFolder("step/inner");
    LogInToWork();
    for (const bool passive : {true, false}) {
        client.SetPassiveMode(passive);
        for (int round = 0; round < 20; ++round) {
            // The folder "inner" is empty; "step" holds only "inner".
            ASSERT_TRUE(client.SetCurrentDirectory(round % 2 ? "/work/step" : "/work/step/inner"));
            ASSERT_EQ(events.Wait("OnSetCurrentDirectory"), FtpClient::AsyncResultSuccess) << round;
            client.EnumFiles();
            ASSERT_EQ(events.Wait("OnEnumFiles"), FtpClient::AsyncResultSuccess) << round;
            ASSERT_NE(client.CurrentDirectoryFiles(), nullptr);
            EXPECT_EQ(client.CurrentDirectoryFiles()->Count(), round % 2) << client.CurrentDirectoryListing();
            // A failing change right after each listing: if it took the listing's late final reply
            // for its own, it would report success.
            ASSERT_TRUE(client.SetCurrentDirectory("missing"));
            ASSERT_EQ(events.Wait("OnSetCurrentDirectory"), FtpClient::AsyncResultError) << round;
            EXPECT_EQ(client.LastFtpError().Number(), 16550) << round;
        }
    }
}

TEST_P(FtpServer, DownloadResumesAndUploadStartsAtAnOffset)
{
    const std::string bytes = AllBytes();
    Server().Write("whole.bin", bytes);
    home.Write("part.bin", bytes.substr(0, 1000));
    client.SetPassiveMode(true);
    LogInToWork();
    // With false the client resumes from the 1000 bytes already present locally, sending REST
    // 1000.
    ASSERT_TRUE(client.DownloadFile("whole.bin", home.PathOf("part.bin"), false));
    ASSERT_EQ(events.Wait("OnDownloadFile"), FtpClient::AsyncResultSuccess);
    EXPECT_EQ(home.Read("part.bin"), bytes);
    // Progress counts from the resume offset, so its first report already exceeds 1000.
    EXPECT_GT(events.progress.front(), 1000);
    // Messages are recorded as "<type> <text>", so this finds the REST command with its type
    // prefix.
    EXPECT_TRUE(std::find(events.messages.begin(), events.messages.end(), "0 REST 1000") != events.messages.end());

    Server().Write("half.bin", bytes.substr(0, 500));
    home.Write("whole.bin", bytes);
    events.progress.clear();
    // Starts the upload at byte 500, the length already on the server, and appends the rest.
    client.UploadFile(home.PathOf("whole.bin"), "half.bin", 500);
    ASSERT_EQ(events.Wait("OnUploadFile"), FtpClient::AsyncResultSuccess);
    EXPECT_EQ(test::ReadFile(ServerPath("half.bin")), bytes);
    EXPECT_GT(events.progress.front(), 500);
    // Progress again includes the offset and ends at the full 76,800 bytes.
    EXPECT_EQ(events.progress.back(), static_cast<qint64>(bytes.size()));
}

TEST_P(FtpServer, DownloadIntoAMissingFolderFailsAtOnce)
{
    Server().Write("empty.conf", "");
    LogInToWork();
    ASSERT_TRUE(client.DownloadFile("empty.conf", home.PathOf("no/such/folder/empty.conf"), true));
    EXPECT_EQ(events.Wait("OnDownloadFile"), FtpClient::AsyncResultError);
    // The local target folder does not exist, so the download ends in error.
    EXPECT_EQ(client.LastFtpError().Number(), 76);
    // An empty file is fetched as an empty file.
    ASSERT_TRUE(client.DownloadFile("empty.conf", home.PathOf("empty.conf"), true));
    EXPECT_EQ(events.Wait("OnDownloadFile"), FtpClient::AsyncResultSuccess);
    // A zero-byte remote file still creates the local file.
    EXPECT_TRUE(std::filesystem::exists(home.PathOf("empty.conf")));
}

// No configuration is larger than the bound: a download beyond it fails with
// its own error, and the local file stays as it was.
TEST_P(FtpServer, DownloadsAreBoundedBySize)
{
    // One case exactly at the bound and one a byte over; the local file holds "kept", 4 bytes,
    // before each download.
    const struct {
        const char* name;
        std::size_t size;
        int status;
        int number;
    } cases[] = {
        {"at.conf", kMaxConfigFileBytes, FtpClient::AsyncResultSuccess, 0},
        {"over.conf", kMaxConfigFileBytes + 1, FtpClient::AsyncResultError, FtpClient::ErrorTransferTooLarge},
    };
    client.SetPassiveMode(true);
    LogInToWork();
    for (const auto& c : cases) {
        Server().Write(c.name, std::string(c.size, 'x'));
        home.Write(c.name, "kept");
        ASSERT_TRUE(client.DownloadFile(c.name, home.PathOf(c.name), true)) << c.name;
        EXPECT_EQ(events.Wait("OnDownloadFile"), c.status) << c.name;
        EXPECT_EQ(client.LastFtpError().Number(), c.number) << c.name;
        // The over-size download must leave the local 4-byte file untouched, not truncated or
        // partly written.
        EXPECT_EQ(std::filesystem::file_size(home.PathOf(c.name)), c.status == FtpClient::AsyncResultSuccess ? c.size : 4u)
            << c.name;
    }
    // Nothing is left beside them, and the session goes on.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(home.Path()), {}), 2);
    // The refusal does not end the session; another download works.
    ASSERT_TRUE(client.DownloadFile("at.conf", home.PathOf("again.conf"), true));
    EXPECT_EQ(events.Wait("OnDownloadFile"), FtpClient::AsyncResultSuccess);
}

TEST_P(FtpServer, ListingOfFilesFoldersAndLinks)
{
    Server().MakeFolder("list/docs");
    Server().Write("list/httpd.conf", std::string(123, 'c'));
    // A relative link target, resolved beside the link inside "list".
    Server().Link("httpd.conf", "list/current");
    LogInToWork();
    ASSERT_TRUE(client.SetCurrentDirectory("list"));
    ASSERT_EQ(events.Wait("OnSetCurrentDirectory"), FtpClient::AsyncResultSuccess);
    client.EnumFiles();
    ASSERT_EQ(events.Wait("OnEnumFiles"), FtpClient::AsyncResultSuccess) << client.CurrentDirectoryListing();
    const FtpFiles* files = client.CurrentDirectoryFiles();
    ASSERT_NE(files, nullptr);
    std::map<std::string, std::shared_ptr<FtpFile>> byName;
    for (const auto& entry : *files)
        byName[entry->FileName()] = entry;
    // Exactly three entries: the listing is expected to hold no "." or "..".
    ASSERT_EQ(byName.size(), 3u) << client.CurrentDirectoryListing();
    EXPECT_TRUE(byName.at("docs")->IsDirectory());
    EXPECT_EQ(byName.at("httpd.conf")->FileSize(), 123);
    EXPECT_FALSE(byName.at("httpd.conf")->IsDirectory());
    // A ten-character mode string, as in "-rw-r--r--".
    EXPECT_EQ(byName.at("httpd.conf")->Permissions().size(), 10u);
    // For a link the file path holds the link's target, not its own name.
    EXPECT_EQ(byName.at("current")->FilePath(), "httpd.conf");
}

}  // namespace
}  // namespace corvale::ftp_server_test

namespace corvale::ftp_server_test {
namespace {

// The kit's server with users that misbehave on purpose.
class FtpMisbehavingServer : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "corvale-ftp-XXXXXX").string();
        // mkdtemp replaces the X's in place, so pattern then names the created folder.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_home = pattern;
        // The folder that badcode and muteCWD are sent into by SetCurrentDirectory.
        std::filesystem::create_directories(m_home + "/www");
        m_server = std::make_unique<test::FtpTestServer>(std::vector<test::FtpTestServer::User>{
            {"flood", "pw", m_home}, {"badcode", "pw", m_home}, {"muteCWD", "pw", m_home}});
        ASSERT_GT(m_server->Port(), 0);
    }
    void TearDown() override
    {
        // Stops the server before deleting the folder it serves.
        m_server.reset();
        std::error_code ec;
        std::filesystem::remove_all(m_home, ec);
    }
    int LogIn(const std::string& user) { return test::LogIn(client, events, m_server->Port(), user, "pw"); }

    std::string m_home;
    std::unique_ptr<test::FtpTestServer> m_server;
    FtpClient client;
    FtpEvents events{client};
};

TEST_F(FtpMisbehavingServer, AListingAboveTheBoundFails)
{
    client.SetPassiveMode(true);
    ASSERT_EQ(LogIn("flood"), FtpClient::AsyncResultSuccess);
    client.EnumFiles();
    EXPECT_EQ(events.Wait("OnEnumFiles"), FtpClient::AsyncResultError);
    EXPECT_EQ(client.LastFtpError().Number(), FtpClient::ErrorTransferTooLarge);
    // A listing refused for size keeps no file list.
    EXPECT_EQ(client.CurrentDirectoryFiles(), nullptr);
}

// A reply code must begin with 1 to 5; "050" is no preliminary reply but a
// protocol error, and the session ends.
TEST_F(FtpMisbehavingServer, AReplyCodeOutsideOneToFiveIsAProtocolError)
{
    ASSERT_EQ(LogIn("badcode"), FtpClient::AsyncResultSuccess);
    ASSERT_TRUE(client.SetCurrentDirectory("www"));
    EXPECT_EQ(events.Wait("OnSetCurrentDirectory"), FtpClient::AsyncResultError);
    EXPECT_EQ(client.LastFtpError().Number(), FtpClient::ErrorBadReplyCode);
    EXPECT_TRUE(test::WaitUntil([&] { return client.FtpSessionState() == FtpClient::FtpStateClosed; }));
}

// A command the server never answers leaves the session out of step: it is
// closed at the timeout, so no later method takes that answer, should it
// come, for its own, or waits out a timeout for a reply that came.
TEST_F(FtpMisbehavingServer, AnUnansweredCommandEndsTheSessionAndTheNextMethodFailsAtOnce)
{
    // A short timeout, well within the 10 s the test waits for the event.
    client.SetTimeOut(1);
    ASSERT_EQ(LogIn("muteCWD"), FtpClient::AsyncResultSuccess);
    ASSERT_TRUE(client.SetCurrentDirectory("www"));
    EXPECT_EQ(events.Wait("OnSetCurrentDirectory", 10s), FtpClient::AsyncResultTimeout);
    // Looked at before the next call: a method that cannot start leaves the
    // state idle, closed session or not.
    EXPECT_TRUE(test::WaitUntil([&] { return client.FtpSessionState() == FtpClient::FtpStateClosed; }));

    // The closed session makes the call refuse to start, returning false without going busy.
    EXPECT_FALSE(client.SetCurrentDirectory("/"));
    EXPECT_FALSE(client.Busy());
    EXPECT_EQ(client.LastFtpError().Number(), FtpClient::ErrorNotConnected);
    // Still one: a method that cannot start emits no completion event.
    EXPECT_EQ(events.Count("OnSetCurrentDirectory"), 1);

    // A new session is in step: each command is answered in turn.
    ASSERT_EQ(LogIn("muteCWD"), FtpClient::AsyncResultSuccess);
    for (const char* folder : {"/", "www", "/www"}) {
        ASSERT_TRUE(client.SetCurrentDirectory(folder));
        EXPECT_EQ(events.Wait("OnSetCurrentDirectory", 10s), FtpClient::AsyncResultSuccess) << folder;
    }
}

}  // namespace
}  // namespace corvale::ftp_server_test
