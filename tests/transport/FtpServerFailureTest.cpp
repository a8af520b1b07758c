#include "FtpTestKit.h"
#include "TestKit.h"

#include "support/FtpTestServer.h"
#include "support/TempProgramFolder.h"
#include "transport/FtpClient.h"

#include <gtest/gtest.h>

#include <functional>

namespace corvale::ftp_server_failure_test {
namespace {

using namespace std::chrono_literals;
using test::FtpEvents;
using test::FtpTestServer;

// Servers that fail under the client in the middle of its work: pyftpdlib
// with the users that refuse an upload midway ("quota") and that lose the
// control connection ("hangup"), both in the server folder of the test.
class FtpServerFailure : public ::testing::Test {
protected:
    FtpServerFailure()
        : server({{"quota", "q", serverFolder.Path()}, {"hangup", "h", serverFolder.Path()}})
    {
    }

    test::TempProgramFolder serverFolder;
    test::TempProgramFolder home;
    FtpTestServer server;
};

TEST_F(FtpServerFailure, UploadRefusedMidwayEndsWithTheServersReply)
{
    ASSERT_GT(server.Port(), 0);
    // Far more than the connection buffers hold, so the refusal comes while
    // the client is still sending.
    home.Write("big.bin", std::string(16 << 20, 'q'));
    for (const bool passive : {false, true}) {
        FtpClient client;
        FtpEvents events(client);
        ASSERT_EQ(test::LogIn(client, events, server.Port(), "quota", "q"), FtpClient::AsyncResultSuccess);
        client.SetPassiveMode(passive);
        client.UploadFile(home.PathOf("big.bin"), "big.bin", 0);
        EXPECT_EQ(events.Wait("OnUploadFile", 10s), FtpClient::AsyncResultError) << passive;
        // The server's refusal, not the reset of the data connection.
        EXPECT_EQ(client.LastFtpError().Number(), 16552) << passive << " " << client.LastFtpError().Description();
        EXPECT_EQ(client.LastServerResponse(), "552 Quota exceeded\r\n") << passive;
        EXPECT_FALSE(client.Busy()) << passive;
        // The session goes on.
        client.DeleteFile("big.bin");
        EXPECT_EQ(events.Wait("OnDeleteFile", 5s), FtpClient::AsyncResultSuccess) << passive;
    }
}

TEST_F(FtpServerFailure, EveryMethodEndsWithAnErrorWhenTheControlConnectionDrops)
{
    ASSERT_GT(server.Port(), 0);
    home.Write("up.conf", "Listen 80\r\n");
    serverFolder.Write("old.conf", "Listen 81\r\n");
    const struct {
        const char* name;
        bool passive;
        std::function<void(FtpClient&, const test::TempProgramFolder&)> start;
        const char* event;
        int error;
    } cases[] = {
        {"put active", false, [](FtpClient& c, const auto& h) { c.UploadFile(h.PathOf("up.conf"), "up.conf", 0); },
         "OnUploadFile", 16426},
        {"put passive", true, [](FtpClient& c, const auto& h) { c.UploadFile(h.PathOf("up.conf"), "up.conf", 0); },
         "OnUploadFile", 16426},
        {"list active", false, [](FtpClient& c, const auto&) { c.EnumFiles(); }, "OnEnumFiles", 16426},
        {"list passive", true, [](FtpClient& c, const auto&) { c.EnumFiles(); }, "OnEnumFiles", 16426},
        {"delete", false, [](FtpClient& c, const auto&) { c.DeleteFile("old.conf"); }, "OnDeleteFile", 16421},
    };
    for (const auto& c : cases) {
        FtpClient client;
        FtpEvents events(client);
        ASSERT_EQ(test::LogIn(client, events, server.Port(), "hangup", "h"), FtpClient::AsyncResultSuccess) << c.name;
        client.SetPassiveMode(c.passive);
        c.start(client, home);
        EXPECT_EQ(events.Wait(c.event, 5s), FtpClient::AsyncResultError) << c.name;
        EXPECT_EQ(client.LastFtpError().Number(), c.error) << c.name;
        EXPECT_EQ(client.FtpSessionState(), FtpClient::FtpStateClosed) << c.name;
        EXPECT_FALSE(client.Busy()) << c.name;
        EXPECT_EQ(events.completions.size(), 2u) << c.name;  // the login and this one
    }
}

}  // namespace
}  // namespace corvale::ftp_server_failure_test
