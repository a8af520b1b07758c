#include "common/FileChecks.h"
#include "connections/ConfigBackups.h"
#include "connections/ConfigTransfer.h"
#include "connections/Servers.h"
#include "connections/StoredPassword.h"
#include "connections/WizardRecord.h"
#include "connections/ui/ConnectionWizard.h"
#include "model/ConfigFile.h"
#include "platform/AtomicFile.h"
#include "support/ConnectionWizardWalk.h"
#include "support/MessageScript.h"
#include "support/TransferChecks.h"
#include "support/FtpTestServer.h"
#include "support/TempProgramFolder.h"

#include <QEventLoop>
#include <QTimer>

#include <arpa/inet.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <map>
#include <regex>

namespace corvale::test::remote_transfer_test {
namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

// The server's file, as the server keeps it and as a transfer in ASCII mode
// brings it home.
const std::string kServerConf = "ServerName www.example.org\nListen 80\n";
const std::string kFetchedConf = "ServerName www.example.org\r\nListen 80\r\n";

// An FTP server whose users share one folder tree: "admin" logs in with
// "s3cret"; "truncate" gets only half of each file it downloads; "reader"
// may not store, rename or delete. The others (password "s3cret") have the
// faults their names script (tests/support/ftp_server.py): "muteSTOR",
// "muteRNTO" and "muteRNTO2" go without the answer to their first store,
// first rename and second rename, and so on.
class RemoteTransfer : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(ftpRoot + "/etc/apache");
        home.Write("ftp/etc/apache/httpd.conf", kServerConf);
        // In the login folder, a file no transfer may take for the server's.
        home.Write("ftp/httpd.conf", "ServerName wrong.example.org\n");
        std::vector<FtpTestServer::User> users {{"admin", "s3cret", ftpRoot}, {"truncate", "t", ftpRoot},
                                                {"reader", "s3cret", ftpRoot}};
        for (const char* scripted : {"muteSTOR", "muteRNTO", "muteRNTO2", "muteTYPE", "closeRNTO", "slowRNTO",
                                     "slowRNTO2", "refuseRNTO2-closeRNTO3", "refuseRNTO2-lateRNTO3"})
            users.push_back({scripted, "s3cret", ftpRoot});
        server = std::make_unique<FtpTestServer>(users);
        ASSERT_GT(server->Port(), 0) << "python3-pyftpdlib is needed (scripts/deps.sh installs it)";
    }

    std::string Port() const { return std::to_string(server->Port()); }

    // A configured remote server.
    void AddServer(const std::string& name, const std::string& user, const std::string& folder,
                   const std::string& version = "", std::string port = "")
    {
        if (port.empty())
            port = Port();
        home.Write("Corvale.ini", "[" + name + "]\nSERVER_NAME=" + name + "\nAPACHE_VERSION=" + version +
                                      "\nCONNECT_TYPE=1\nREMOTE_HOST=127.0.0.1\nUSERNAME=" + user +
                                      "\nPASSWORD=" + ScramblePassword(user == "truncate" ? "t" : "s3cret") +
                                      "\nREMOTE_FOLDER=" + folder + "\nPORT_NUMBER=" + port +
                                      "\nOS_TYPE=Linux / Unix\n");
    }

    // Synchronize as the transfer page runs it, at a fixed time and with a
    // second for each FTP step; the status line's last text in `status`,
    // every text it showed in `statuses`.
    TransferOutcome SynchronizeQuickly(std::time_t when, std::string& status)
    {
        record.uploadMode = true;
        record.syncServerName = "Web";
        ConfigTransfer transfer(record);
        transfer.SetClock([when] { return when; });
        transfer.SetTimeOut(1);
        statuses.clear();
        QObject::connect(&transfer, &ConfigTransfer::StatusChanged,
                         [this](const std::string& text) { statuses.push_back(text); });
        QEventLoop loop;
        QObject::connect(&transfer, &ConfigTransfer::Ended, &loop, &QEventLoop::quit);
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        transfer.Start();
        if (transfer.Outcome() == TransferOutcome::Pending)
            loop.exec();
        status = transfer.Status();
        return transfer.Outcome();
    }

    TempProgramFolder home;
    const std::string ftpRoot = home.PathOf("ftp");
    std::unique_ptr<FtpTestServer> server;
    WizardRecord record;
    Names statuses;
};

TEST_F(RemoteTransfer, NewRemoteServerFromStartToFinish)
{
    PageDriver driver(60000);
    // The port goes into the hidden box.
    WalkNewServer(driver, {.name = "Web One", .host = "127.0.0.1", .port = QString::fromStdString(Port()),
                           .user = "admin", .password = "s3cret", .folder = "/etc/apache"});
    WalkTransfer(driver, [](QDialog& page) { EXPECT_FALSE(ControlOf<QWidget>(page, "cmdBack")->isVisible()); });
    EXPECT_TRUE(RunConnectionWizard(record));
    EXPECT_TRUE(driver.Faults().empty()) << ::testing::PrintToString(driver.Faults());
    EXPECT_EQ(driver.Seen(), (Names {"frmWelcome", "frmConnect", "frmRemote", "frmConnecting"}));

    EXPECT_EQ(home.Read("Web One/Backup/httpd.conf"), kFetchedConf);
    EXPECT_EQ(home.Read("Web One/WorkArea/httpd.conf"), kFetchedConf);
    EXPECT_EQ(FilesOf(home.PathOf("Web One/Backup")), Names {"httpd.conf"});
    const std::string ini = home.Read("Corvale.ini");
    EXPECT_EQ(KeysOf(ini, "Web One"), (Names {"SERVER_NAME", "APACHE_VERSION", "CONNECT_TYPE", "REMOTE_HOST",
                                                "USERNAME", "PASSWORD", "REMOTE_FOLDER", "PORT_NUMBER", "OS_TYPE"}));
    EXPECT_NE(ini.find("PASSWORD=" + ScramblePassword("s3cret") + "\n"), std::string::npos);
    EXPECT_EQ(ini.find("s3cret"), std::string::npos);
    EXPECT_NE(ini.find("CONNECT_TYPE=1\n"), std::string::npos);
    EXPECT_NE(ini.find("REMOTE_FOLDER=/etc/apache\n"), std::string::npos);
}

// A server on another FTP port, added from a fresh program folder: its port
// is written into Corvale.ini first, in a section of the server's name and
// nothing else, and the wizard is walked as its user can (the port box is
// hidden). The download, Get and Synchronize all reach the server on that
// port, and the section ends as the server's only one, with all its keys.
TEST_F(RemoteTransfer, AServerOnAnotherPortIsGivenItsPortInCorvaleIni)
{
    ASSERT_NE(Port(), "21");
    ASSERT_FALSE(fs::exists(home.PathOf("Corvale.ini")));
    home.Write("Corvale.ini", "[Web]\nPORT_NUMBER=" + Port() + "\n");
    EXPECT_FALSE(AnyServerConfigured()) << "the start-up prompt still offers the wizard";

    // Each step's pages are walked by a driver of their own.
    {
        PageDriver driver(60000);
        WalkNewServer(driver, {.name = "Web", .version = "", .host = "127.0.0.1", .user = "admin",
                               .password = "s3cret", .folder = "/etc/apache"});
        WalkTransfer(driver, [](QDialog& page) {
            EXPECT_EQ(Text(page, "lblConnStatus").toStdString(), "Download Complete.");
        });
        EXPECT_TRUE(RunConnectionWizard(record));
        EXPECT_TRUE(driver.Faults().empty()) << ::testing::PrintToString(driver.Faults());
        EXPECT_TRUE(driver.Done());
    }
    EXPECT_EQ(home.Read("Web/WorkArea/httpd.conf"), kFetchedConf);
    Servers servers;
    ASSERT_TRUE(servers.FillServerListFromIni());
    EXPECT_EQ(servers.Names(), Names {"Web"});
    EXPECT_TRUE(AnyServerConfigured());
    const std::string ini = home.Read("Corvale.ini");
    EXPECT_EQ(KeysOf(ini, "Web"), (Names {"PORT_NUMBER", "SERVER_NAME", "APACHE_VERSION", "CONNECT_TYPE",
                                            "REMOTE_HOST", "USERNAME", "PASSWORD", "REMOTE_FOLDER", "OS_TYPE"}));
    EXPECT_NE(ini.find("\nPORT_NUMBER=" + Port() + "\n"), std::string::npos) << ini;

    home.Write("ftp/etc/apache/httpd.conf", "Listen 81\n");
    {
        PageDriver driver(60000);
        WalkTransfer(driver);
        EXPECT_EQ(RunGetConfig(record, "Web"), TransferOutcome::Succeeded);
        EXPECT_TRUE(driver.Faults().empty()) << ::testing::PrintToString(driver.Faults());
    }
    EXPECT_EQ(home.Read("Web/WorkArea/httpd.conf"), "Listen 81\r\n");

    home.Write("Web/WorkArea/httpd.conf", "Listen 8080\r\n");
    {
        MessageScript messages({MsgResult::Yes});  // no checker for an empty version
        PageDriver driver(60000);
        WalkUpload(driver);
        EXPECT_EQ(RunSynchronize(record, "Web"), TransferOutcome::Succeeded);
        EXPECT_TRUE(driver.Faults().empty()) << ::testing::PrintToString(driver.Faults());
    }
    EXPECT_EQ(home.Read("ftp/etc/apache/httpd.conf"), "Listen 8080\n");
    EXPECT_EQ(home.Read("Corvale.ini"), ini);
}

// A new server that cannot be fetched leaves nothing behind and offers Back
// to the FTP page, which still holds what was typed.
TEST_F(RemoteTransfer, NewRemoteServerThatFailsOffersBack)
{
    struct Case {
        const char* label;
        std::string host;
        std::string port;
        const char* user;
        const char* password;
        const char* folder;
        std::string status;
    };
    const std::string closedPort = std::to_string(UnusedLocalPort());
    home.Write("ftp/etc/big/httpd.conf", std::string(kMaxConfigFileBytes + 1, '#'));
    // The status line says why the connection failed, in the FTP client's
    // words, so that the parameter at fault can be told.
    const std::string failed = "Error connecting to server Web with the given parameters. Please try again.";
    const Case cases[] = {
        {"wrong password", "127.0.0.1", Port(), "admin", "wrong", "/etc/apache", failed + " Not logged in."},
        {"nothing listening", "127.0.0.1", closedPort, "admin", "s3cret", "/etc/apache",
         failed + " Connection refused."},
        {"port in the host box", "127.0.0.1:" + Port(), "", "admin", "s3cret", "/etc/apache",
         failed + " Host not found."},
        {"missing folder", "127.0.0.1", Port(), "admin", "s3cret", "/etc/apache2",
         failed + " Requested action not taken."},
        {"truncated download", "127.0.0.1", Port(), "truncate", "t", "/etc/apache", "Error downloading config file."},
        {"file too large", "127.0.0.1", Port(), "admin", "s3cret", "/etc/big",
         std::string("Error downloading config file. ") + kTextConfigTooLarge},
    };
    for (const auto& c : cases) {
        WizardRecord record;
        PageDriver driver(60000);
        WalkNewServer(driver, {.version = "", .os = "Windows", .host = QString::fromStdString(c.host),
                               .port = QString::fromStdString(c.port), .user = c.user, .password = c.password,
                               .folder = c.folder});
        driver.Then("frmConnecting", [&](QDialog& page) {
            EXPECT_EQ(Text(page, "lblConnStatus").toStdString(), c.status) << c.label;
            EXPECT_TRUE(ControlOf<QWidget>(page, "cmdBack")->isVisible()) << c.label;
            EXPECT_TRUE(Enabled(page, "cmdBack")) << c.label;
            EXPECT_TRUE(record.connectFailed) << c.label;
            EXPECT_FALSE(fs::exists(home.PathOf("Web"))) << c.label;
            Click(page, "cmdBack");
        }, FinishOffered);
        driver.Then("frmRemote", [&](QDialog& page) {
            EXPECT_FALSE(record.connectFailed) << c.label;
            EXPECT_EQ(ControlOf<QLineEdit>(page, "txtUsername")->text().toStdString(), c.user) << c.label;
            EXPECT_EQ(ControlOf<QLineEdit>(page, "txtFolder")->text().toStdString(), c.folder) << c.label;
            Click(page, "CmdCancel");
        });
        EXPECT_FALSE(RunConnectionWizard(record)) << c.label;
        EXPECT_TRUE(driver.Faults().empty()) << c.label << ::testing::PrintToString(driver.Faults());
        EXPECT_TRUE(driver.Done()) << c.label;
        EXPECT_FALSE(fs::exists(home.PathOf("Corvale.ini"))) << c.label;
        EXPECT_FALSE(fs::exists(home.PathOf("Web"))) << c.label;
    }
}

// A server that takes the connection and never greets: the page waits with
// the window alive, and closing it gives the new server up.
TEST_F(RemoteTransfer, ClosingTheWindowWhileWaitingKeepsNoServer)
{
    const int silent = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(::bind(silent, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(silent, 4), 0);
    ASSERT_EQ(::getsockname(silent, reinterpret_cast<sockaddr*>(&address), &length), 0);
    const int port = ntohs(address.sin_port);

    PageDriver driver(60000);
    WalkNewServer(driver, {.version = "", .os = "Windows", .host = "127.0.0.1", .port = QString::number(port),
                           .user = "admin"});
    driver.Then(
        "frmConnecting",
        [](QDialog& page) {
            EXPECT_FALSE(Enabled(page, "cmdNext"));
            page.close();
        },
        [](QDialog& page) { return Text(page, "lblConnStatus") == "Connected to 127.0.0.1. Please wait..."; });
    EXPECT_FALSE(RunConnectionWizard(record));
    ::close(silent);
    EXPECT_TRUE(driver.Faults().empty()) << ::testing::PrintToString(driver.Faults());
    EXPECT_TRUE(driver.Done());
    EXPECT_TRUE(record.wizardServerName.empty());
    EXPECT_FALSE(fs::exists(home.PathOf("Web")));
    EXPECT_FALSE(fs::exists(home.PathOf("Corvale.ini")));
}

// A Get keeps the previous download as the next numbered backup and, when
// the working copy it replaces holds edits never synchronized, that copy as
// the number after it. A working copy that Corvale has only read (which
// gives it Corvale's line ends and blanks) holds no edits.
TEST_F(RemoteTransfer, GetKeepsThePreviousDownloadAndTheEditedWorkingCopy)
{
    const std::string previous = "ServerName old.example.org \n\tListen 80\n";
    const struct {
        const char* label;
        std::string workingCopy;
        bool readByCorvale;
        bool kept;
    } cases[] = {
        {"edited working copy", "ServerName old.example.org\r\nListen 81\r\n", false, true},
        {"previous download", previous, false, false},
        {"previous download as read", previous, true, false},
    };
    for (const auto& c : cases) {
        AddServer("Web", "admin", "/etc/apache");
        fs::remove_all(home.PathOf("Web"));
        home.Write("Web/Backup/httpd.conf", previous);
        for (int n = 1; n <= 4; ++n)
            home.Write("Web/Backup/httpd" + std::to_string(n) + ".conf", "older " + std::to_string(n));
        home.Write("Web/WorkArea/httpd.conf", c.workingCopy);
        if (c.readByCorvale) {
            ConfigFile model;
            model.SetFileName(home.PathOf("Web/WorkArea/httpd.conf"));
            ASSERT_TRUE(model.ReadFile());
            ASSERT_NE(home.Read("Web/WorkArea/httpd.conf"), previous);
        }
        const std::string ini = home.Read("Corvale.ini");

        PageDriver driver(60000);
        WalkTransfer(driver, [](QDialog& page) {
            EXPECT_EQ(Text(page, "Label2"), "Trying to connect to the Apache server and retrieve the current "
                                            "configuration information. Please wait.....");
            EXPECT_FALSE(ControlOf<QWidget>(page, "cmdBack")->isVisible());
        });
        EXPECT_EQ(RunGetConfig(record, " Web "), TransferOutcome::Succeeded) << c.label;
        EXPECT_TRUE(driver.Faults().empty()) << ::testing::PrintToString(driver.Faults());
        EXPECT_FALSE(record.refreshMode);
        EXPECT_EQ(home.Read("Web/Backup/httpd5.conf"), previous) << c.label;
        EXPECT_EQ(home.Read("Web/Backup/httpd.conf"), kFetchedConf);
        EXPECT_EQ(home.Read("Web/WorkArea/httpd.conf"), kFetchedConf);
        Names backups {"httpd.conf", "httpd1.conf", "httpd2.conf", "httpd3.conf", "httpd4.conf", "httpd5.conf"};
        if (c.kept) {
            backups.push_back("httpd6.conf");
            EXPECT_EQ(home.Read("Web/Backup/httpd6.conf"), c.workingCopy) << c.label;
        }
        EXPECT_EQ(FilesOf(home.PathOf("Web/Backup")), backups) << c.label;
        EXPECT_EQ(home.Read("Corvale.ini"), ini);
    }
}

// A Get that cannot fetch the whole file from the server's own folder
// leaves the working copy and every backup as they were.
TEST_F(RemoteTransfer, FailedGetReplacesNothing)
{
    struct Case {
        const char* label;
        const char* user;
        const char* folder;
    };
    const Case cases[] = {
        {"truncated download", "truncate", "/etc/apache"},
        {"missing folder", "admin", "/etc/apache2"},
    };
    for (const auto& c : cases) {
        AddServer("Web", c.user, c.folder);
        fs::remove_all(home.PathOf("Web"));
        home.Write("Web/Backup/httpd.conf", "previous download");
        home.Write("Web/WorkArea/httpd.conf", "edited working copy");

        PageDriver driver(60000);
        WalkTransfer(driver, [&](QDialog& page) {
            EXPECT_FALSE(ControlOf<QWidget>(page, "cmdBack")->isVisible()) << c.label;
        });
        EXPECT_EQ(RunGetConfig(record, "Web"), TransferOutcome::Failed) << c.label;
        EXPECT_TRUE(driver.Faults().empty()) << c.label << ::testing::PrintToString(driver.Faults());
        EXPECT_EQ(home.Read("Web/WorkArea/httpd.conf"), "edited working copy") << c.label;
        // The previous download was kept as a numbered backup before the
        // attempt; nothing took its place.
        EXPECT_EQ(FilesOf(home.PathOf("Web/Backup")), Names {"httpd1.conf"}) << c.label;
        EXPECT_EQ(home.Read("Web/Backup/httpd1.conf"), "previous download") << c.label;
    }
}

TEST_F(RemoteTransfer, SynchronizeKeepsTheServersFileUnderItsDatedName)
{
    AddServer("Web", "admin", "/etc/apache");
    home.Write("Web/WorkArea/httpd.conf", "ServerName www.example.org\r\nListen 8080\r\n");
    MessageScript messages({MsgResult::Yes});  // no checker for an empty version
    PageDriver driver(60000);
    WalkUpload(driver, [](QDialog& page) {
        EXPECT_EQ(Text(page, "lblConnStatus").toStdString(), "Config file uploaded successfully.");
    });
    EXPECT_EQ(RunSynchronize(record, "Web"), TransferOutcome::Succeeded);
    EXPECT_TRUE(driver.Faults().empty()) << ::testing::PrintToString(driver.Faults());
    EXPECT_EQ(home.Read("ftp/etc/apache/httpd.conf"), "ServerName www.example.org\nListen 8080\n");
    const Names files = FilesOf(ftpRoot + "/etc/apache");
    ASSERT_EQ(files.size(), 2u);
    EXPECT_TRUE(std::regex_match(files[1], std::regex(R"(httpd\d{6}-\d{6}\.conf)"))) << files[1];
    EXPECT_EQ(files[0], "httpd.conf");
    EXPECT_EQ(home.Read("ftp/etc/apache/" + files[1]), kServerConf);
    EXPECT_EQ(home.Read("ftp/httpd.conf"), "ServerName wrong.example.org\n");
}

// An upload that cannot store the new file and keep the server's file, in
// the server's own folder, changes nothing anywhere.
TEST_F(RemoteTransfer, SynchronizeWithoutBackupUploadsNothing)
{
    struct Case {
        const char* label;
        const char* user;
        const char* folder;
        const char* status;
    };
    const Case cases[] = {
        {"missing folder", "admin", "/etc/apache2",
         "The remote folder could not be opened. The server's config file was not changed."},
        {"store refused", "reader", "/etc/apache", "File Upload Error"},
    };
    for (const auto& c : cases) {
        AddServer("Web", c.user, c.folder);
        home.Write("Web/WorkArea/httpd.conf", "Listen 8080\r\n");
        home.Write("ftp/etc/apache/httpd.conf", kServerConf);
        const Names before = FilesOf(ftpRoot + "/etc/apache");
        MessageScript messages({MsgResult::Yes});
        PageDriver driver(60000);
        WalkUpload(driver, [&](QDialog& page) {
            EXPECT_EQ(Text(page, "lblConnStatus").toStdString(), c.status) << c.label;
        });
        EXPECT_EQ(RunSynchronize(record, "Web"), TransferOutcome::Failed) << c.label;
        EXPECT_TRUE(driver.Faults().empty()) << c.label << ::testing::PrintToString(driver.Faults());
        EXPECT_EQ(FilesOf(ftpRoot + "/etc/apache"), before) << c.label;
        EXPECT_EQ(home.Read("ftp/httpd.conf"), "ServerName wrong.example.org\n") << c.label;
    }
}

// A server folder without httpd.conf (deleted, say) is given the working
// copy: there is nothing to back up.
TEST_F(RemoteTransfer, SynchronizeGivesAServerWithoutAFileTheWorkingCopy)
{
    AddServer("Web", "admin", "/etc/apache");
    home.Write("Web/WorkArea/httpd.conf", "Listen 8080\r\n");
    fs::remove(ftpRoot + "/etc/apache/httpd.conf");
    MessageScript messages({MsgResult::Yes});
    PageDriver driver(60000);
    WalkUpload(driver, [](QDialog& page) {
        EXPECT_EQ(Text(page, "lblConnStatus").toStdString(), "Config file uploaded successfully.");
    });
    EXPECT_EQ(RunSynchronize(record, "Web"), TransferOutcome::Succeeded);
    EXPECT_TRUE(driver.Faults().empty()) << ::testing::PrintToString(driver.Faults());
    EXPECT_EQ(FilesOf(ftpRoot + "/etc/apache"), Names {"httpd.conf"});
    EXPECT_EQ(home.Read("ftp/etc/apache/httpd.conf"), "Listen 8080\n");
}

// A Synchronize that cannot finish leaves the server's folder as it was,
// its file in place: also when a step goes unanswered after the server's
// file was renamed (the session is then given up, and the file is put back
// on a new one), and when the file is there but cannot be renamed.
TEST_F(RemoteTransfer, SynchronizeThatFailsLeavesTheServersFileInPlace)
{
    const std::time_t when = std::time(nullptr);
    const std::string dated = DatedBackupName(when);
    const std::string putBack = "Error synchronizing config file. The server's config file was put back in place.";
    const struct {
        const char* label;
        const char* user;
        bool datedNameTaken;
        std::string status;
    } cases[] = {
        {"store unanswered", "muteSTOR", false, "File Upload Error"},
        {"backup rename unanswered", "muteRNTO", false, putBack},
        {"backup rename refused", "admin", true, "The current config file could not be backed up. Nothing was uploaded."},
    };
    for (const auto& c : cases) {
        AddServer("Web", c.user, "/etc/apache");
        home.Write("Web/WorkArea/httpd.conf", "Listen 8080\r\n");
        fs::remove_all(ftpRoot + "/etc/apache");
        home.Write("ftp/etc/apache/httpd.conf", kServerConf);
        if (c.datedNameTaken)
            fs::create_directories(ftpRoot + "/etc/apache/" + dated);
        const Names before = FilesOf(ftpRoot + "/etc/apache");
        std::string status;
        EXPECT_EQ(SynchronizeQuickly(when, status), TransferOutcome::Failed) << c.label;
        EXPECT_EQ(status, c.status) << c.label;
        EXPECT_EQ(FilesOf(ftpRoot + "/etc/apache"), before) << c.label;
        EXPECT_EQ(home.Read("ftp/etc/apache/httpd.conf"), kServerConf) << c.label;
    }
}

// After a step whose answer did not come, the status line says what the
// server's folder holds, and what it cannot know; success is shown only once
// the working copy is in place, and a server out of reach is named as such.
TEST_F(RemoteTransfer, SynchronizeSaysWhereTheServersFileIs)
{
    const std::time_t when = std::time(nullptr);
    const std::string dated = DatedBackupName(when);
    const std::string uploaded = "Listen 8080\n";
    const std::string uploadedSuccessfully = "Config file uploaded successfully.";
    const std::string putBack = "Error synchronizing config file. The server's config file was put back in place.";
    using Files = std::map<std::string, std::string>;
    const struct {
        const char* label;
        std::string user;
        bool serverHasFile;
        TransferOutcome outcome;
        std::string status;
        Files after;  // the server's folder once the server has done all it was asked
    } cases[] = {
        {"upload", "admin", true, TransferOutcome::Succeeded, uploadedSuccessfully,
         {{"httpd.conf", uploaded}, {dated, kServerConf}}},
        {"store's TYPE unanswered", "muteTYPE", true, TransferOutcome::Failed, "File Upload Error",
         {{"httpd.conf", kServerConf}}},
        {"put-back done, then the connection closed", "refuseRNTO2-closeRNTO3", true, TransferOutcome::Failed,
         putBack, {{"httpd.conf", kServerConf}}},
        {"put-back done, answered late", "refuseRNTO2-lateRNTO3", true, TransferOutcome::Failed, putBack,
         {{"httpd.conf", kServerConf}}},
        {"backup rename done after the client looked", "slowRNTO", true, TransferOutcome::Failed,
         "Error synchronizing config file. The server's config file may be kept as " + dated +
             ". The new config file is kept as httpd.conf.upload.",
         {{dated, kServerConf}, {"httpd.conf.upload", uploaded}}},
        {"placing rename done, unanswered", "muteRNTO2", true, TransferOutcome::Succeeded, uploadedSuccessfully,
         {{"httpd.conf", uploaded}, {dated, kServerConf}}},
        {"placing rename done after the client looked", "slowRNTO2", true, TransferOutcome::Failed,
         "Error synchronizing config file. The server's config file is kept as " + dated +
             ". The new config file may be in place, or kept as httpd.conf.upload.",
         {{"httpd.conf", uploaded}, {dated, kServerConf}}},
        {"no file, placing rename done, unanswered", "muteRNTO", false, TransferOutcome::Succeeded,
         uploadedSuccessfully, {{"httpd.conf", uploaded}}},
        {"no file, placing rename done, then the connection closed", "closeRNTO", false, TransferOutcome::Succeeded,
         uploadedSuccessfully, {{"httpd.conf", uploaded}}},
        {"server out of reach", "", true, TransferOutcome::Failed,
         "The server could not be reached. The server's config file was not changed.",
         {{"httpd.conf", kServerConf}}},
    };
    for (const auto& c : cases) {
        const bool reachable = !c.user.empty();
        AddServer("Web", reachable ? c.user : "admin", "/etc/apache", "",
                  reachable ? Port() : std::to_string(UnusedLocalPort()));
        home.Write("Web/WorkArea/httpd.conf", "Listen 8080\r\n");
        fs::remove_all(ftpRoot + "/etc/apache");
        fs::create_directories(ftpRoot + "/etc/apache");
        if (c.serverHasFile)
            home.Write("ftp/etc/apache/httpd.conf", kServerConf);
        std::string status;
        EXPECT_EQ(SynchronizeQuickly(when, status), c.outcome) << c.label;
        EXPECT_EQ(status, c.status) << c.label;
        // Success is the last word of an upload that succeeded, and of no other.
        for (std::size_t i = 0; i < statuses.size(); ++i) {
            const bool last = i + 1 == statuses.size();
            EXPECT_EQ(statuses[i].find("success") != std::string::npos,
                      last && c.outcome == TransferOutcome::Succeeded)
                << c.label << ": " << statuses[i];
        }
        Files after;
        for (const auto& name : FilesOf(ftpRoot + "/etc/apache"))
            after[name] = home.Read("ftp/etc/apache/" + name);
        EXPECT_EQ(after, c.after) << c.label;
    }
}

}  // namespace
}  // namespace corvale::test::remote_transfer_test
