/*
 * Drives the server node's commands (Connect, Disconnect, Synchronize and the toolbar's Get and
 * Put) through the shell's window, then checks the tree's server nodes, the model list, the ini
 * file, the server folders and the messages shown. ServerCommandsTest swaps in its own connection
 * wizard in SetUp, controlled through wizardServer and wizardWritesServer, and restores the
 * previous one in TearDown, so every Connect runs without a dialog. RemoteCommandsTest adds a
 * local FTP test server that holds a different file for a remote server named web. Its tests walk
 * the transfer wizard's pages with a PageDriver before clicking Get or Put. Replies queued in
 * answers answer the message boxes in order.
 */
#include "support/ShellFixture.h"

#include "connections/StoredPassword.h"
#include "support/ConnectionWizardWalk.h"
#include "support/FtpTestServer.h"

#include "console/ContextMenu.h"

#include <QAction>
#include <QMenu>
#include <QTest>
#include <QToolBar>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <system_error>

namespace corvale::test::server_commands_test {
namespace {

namespace fs = std::filesystem;

// A small configuration with one directive and one Directory section, used as each server's
// working copy unless a test writes its own.
constexpr const char* kServerConf = "ServerAdmin admin@example.org\n<Directory /var/www>\n</Directory>\n";

class ServerCommandsTest : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        // The replacement wizard counts its runs. With no wizardServer it returns and leaves the
        // record empty, as a cancel would; otherwise it may write that server's files, then names
        // the server.
        m_previousWizard = Corvale::SetConnectionWizard([this](WizardRecord& record, QWidget*) {
            ++wizardRuns;
            if (wizardServer.empty())
                return;
            if (wizardWritesServer)
                WriteServer(wizardServer, kServerConf);
            // The name is padded with a space on each side, yet the node names checked later have
            // none, so the name is taken trimmed.
            record.wizardServerName = " " + wizardServer + " ";
        });
    }
    void TearDown() override
    {
        // Restores the wizard saved in SetUp before the base class tears down, so the replacement
        // never outlives this fixture.
        Corvale::SetConnectionWizard(m_previousWizard);
        ShellFixture::TearDown();
    }

    // Returns the display names of the root's children in tree order, which is the order in which
    // servers were added.
    std::vector<std::string> ServerNodes() const
    {
        std::vector<std::string> names;
        for (const ScopeNode* node : root->Children())
            names.push_back(node->DisplayName().toStdString());
        return names;
    }

    // Counts the replacement wizard's runs, including the ones that behave as a cancel.
    int wizardRuns = 0;
    // The server the wizard reports; empty means the wizard acts as if cancelled.
    std::string wizardServer;
    // When false, the wizard names the server without writing its files, as after a failed
    // transfer.
    bool wizardWritesServer = true;

private:
    // The wizard that was in place before SetUp, put back in TearDown.
    Corvale::ConnectionWizard m_previousWizard;
};

TEST_F(ServerCommandsTest, ConnectLoadsTheNewServerAtTheNextPosition)
{
    WriteServer("alpha", kServerConf);
    Start();
    // Cancelled: nothing.
    Run("Connect", *root);
    // The wizard did run once, but because it returned no server, no node was added.
    EXPECT_EQ(wizardRuns, 1);
    EXPECT_EQ(ServerNodes(), std::vector<std::string>{"alpha"});
    // A server whose transfer failed has no working copy: no node, no message.
    wizardServer = "broken";
    wizardWritesServer = false;
    Run("Connect", *root);
    EXPECT_EQ(ServerNodes(), std::vector<std::string>{"alpha"});
    EXPECT_TRUE(messages.empty());
    wizardServer = "beta";
    wizardWritesServer = true;
    Run("Connect", *root);
    EXPECT_EQ(ServerNodes(), (std::vector<std::string>{"alpha", "beta"}));
    // Last is the highest model position in use: alpha is at 0 and beta at 1, while broken took
    // none.
    EXPECT_EQ(shell->Models().Last(), 1);
    EXPECT_EQ(shell->Models().Find(PathOf("beta")), shell->Models().All()[1].get());
    EXPECT_TRUE(messages.empty());
}

// The server node's menu as the window shows it: D is Disconnect, S is
// Synchronize.
TEST_F(ServerCommandsTest, DisconnectAndSynchronizeHaveAccessKeys)
{
    WriteServer("alpha", kServerConf);
    Start();
    window->SelectScopeNode(Get("alpha"));
    const struct {
        Qt::Key key;
        const char* caption;
    } cases[] = {{Qt::Key_D, "Disconnect"}, {Qt::Key_S, "Synchronize"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        QMenu menu;
        window->FillContextMenu(menu);
        QString triggered;
        QObject::connect(&menu, &QMenu::triggered, [&](QAction* action) { triggered = action->text(); });
        // The handlers are not what is tested: No to the question, Cancel
        // on the synchronizing wizard's first page.
        answers = {MsgResult::No};
        // A driver is made for each case, but only the Synchronize case gives it a step, which
        // cancels at the welcome page.
        PageDriver driver(60000);
        if (c.key == Qt::Key_S)
            driver.Then("frmWelcome", [](QDialog& page) { Click(page, "CmdCancel"); });
        menu.popup(window->mapToGlobal(QPoint(20, 20)));
        // The menu must be exposed before a key click can reach it.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
        QTest::keyClick(&menu, c.key);
        // Pumping lets the triggered action and its handler run before triggered is read.
        Pump();
        EXPECT_EQ(triggered.remove('&').toStdString(), c.caption);
    }
    // No was answered to the disconnect question, so alpha is still listed after both keys.
    EXPECT_EQ(ServerNodes(), std::vector<std::string>{"alpha"});
}

TEST_F(ServerCommandsTest, DisconnectOfOneServerOfThreeLeavesTheOthersWorking)
{
    for (const char* name : {"alpha", "beta", "gamma"})
        WriteServer(name, kServerConf);
    folder.Write("beta/Backup/httpd.conf", kServerConf);  // as a fetched server has
    Start();
    ExpandAll(Get("beta"));

    answers = {MsgResult::No};
    Run("Disconnect", Get("beta"));
    ASSERT_EQ(messages.size(), 1u);
    // The question comes before anything is removed, and answering No leaves all three servers in
    // place.
    EXPECT_EQ(messages[0].text, "Do you really wish to disconnect the server");
    EXPECT_EQ(messages[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(messages[0].icon, MsgIcon::Error);
    EXPECT_EQ(messages[0].defaultButton, MsgResult::No);  // Enter keeps the server
    EXPECT_EQ(ServerNodes(), (std::vector<std::string>{"alpha", "beta", "gamma"}));

    answers = {MsgResult::Yes};
    Run("Disconnect", Get("beta"));
    EXPECT_EQ(ServerNodes(), (std::vector<std::string>{"alpha", "gamma"}));
    // Yes removes beta's folder and its ini section, keeps a copy in the top-level Backup folder,
    // and closes the gap in the model list so that gamma moves to index 1.
    EXPECT_FALSE(fs::exists(folder.PathOf("beta")));
    EXPECT_EQ(folder.Read("Corvale.ini").find("[beta]"), std::string::npos);
    ASSERT_TRUE(fs::exists(folder.PathOf("Backup")));
    EXPECT_FALSE(fs::is_empty(folder.PathOf("Backup")));  // the dated copy
    EXPECT_EQ(shell->Models().Last(), 1);
    EXPECT_EQ(shell->Models().Find(PathOf("alpha")), shell->Models().All()[0].get());
    EXPECT_EQ(shell->Models().Find(PathOf("gamma")), shell->Models().All()[1].get());
    EXPECT_EQ(shell->Models().Find(PathOf("beta")), nullptr);

    // The third server still expands, lists and takes a new section.
    ExpandAll(Get("gamma"));
    EXPECT_NE(Find("/var/www", &Get("gamma")), nullptr);
    // Selecting under gamma makes gamma's model current, which shows that Find and the shifted
    // position agree.
    window->SelectScopeNode(Get("Main Server", &Get("gamma")));
    EXPECT_EQ(shell->Models().Current(), shell->Models().Find(PathOf("gamma")));
    // The next Connect takes the freed position.
    wizardServer = "delta";
    // delta lands at index 2 of the model list, after alpha and gamma.
    Run("Connect", *root);
    EXPECT_EQ(ServerNodes(), (std::vector<std::string>{"alpha", "gamma", "delta"}));
    EXPECT_EQ(shell->Models().Find(PathOf("delta")), shell->Models().All()[2].get());
}

TEST_F(ServerCommandsTest, TheSampleServerIsDisconnectedLikeAnyOther)
{
    // Sample is written without an ini section, so only its folder lists it; Disconnect still
    // removes its files.
    WriteServer("Sample", kServerConf, false, /*inIni=*/false);
    WriteServer("alpha", kServerConf);
    Start();
    answers = {MsgResult::Yes};
    Run("Disconnect", Get("Sample"));
    EXPECT_EQ(ServerNodes(), std::vector<std::string>{"alpha"});
    EXPECT_FALSE(fs::exists(PathOf("Sample")));
    // Its files are gone, so a new start no longer lists it.
    Start();
    EXPECT_EQ(ServerNodes(), std::vector<std::string>{"alpha"});
}

TEST_F(ServerCommandsTest, GetOfAServerWhoseWorkingCopyVanishedForgetsIt)
{
    WriteServer("alpha", kServerConf);
    WriteServer("beta", kServerConf, /*remote=*/true);
    Start();
    // beta is remote, so Get applies to its node; its working copy is removed before the click.
    fs::remove(PathOf("beta"));
    window->SelectScopeNode(Get("beta"));
    ClickToolbar("Get");
    Pump();
    ASSERT_EQ(messages.size(), 1u);
    // Get finds the working copy gone, says so once and forgets the server, so both its node and
    // its ini section go.
    EXPECT_EQ(messages[0].text, "Config file for the specified server has been moved/removed.");
    EXPECT_EQ(ServerNodes(), std::vector<std::string>{"alpha"});
    EXPECT_EQ(folder.Read("Corvale.ini").find("[beta]"), std::string::npos);
    // Its folder stays: there was no working copy to keep a dated copy of.
    EXPECT_TRUE(fs::exists(folder.PathOf("beta/WorkArea")));
}

// A working copy that cannot be looked at (here a link to itself, which no
// look gets past) may still be there: its server is not forgotten, and Get
// says why it ends.
TEST_F(ServerCommandsTest, GetOfAServerWhoseWorkingCopyCannotBeLookedAtKeepsIt)
{
    WriteServer("alpha", kServerConf);
    WriteServer("beta", kServerConf, /*remote=*/true);
    Start();
    const std::string workingCopy = folder.PathOf("beta/WorkArea/httpd.conf");
    fs::remove(workingCopy);
    // A symlink named httpd.conf that points to itself makes any examination fail with ELOOP
    // rather than report the file as absent.
    fs::create_symlink("httpd.conf", workingCopy);
    window->SelectScopeNode(Get("beta"));
    ClickToolbar("Get");
    Pump();
    ASSERT_EQ(messages.size(), 1u);
    // The message quotes the path and the system's text for ELOOP, while the server stays listed,
    // stays in the ini, and the link is left untouched.
    EXPECT_EQ(messages[0].text, "\"" + workingCopy + "\" could not be examined: " +
                                    std::generic_category().message(ELOOP) + ".");
    EXPECT_EQ(ServerNodes(), (std::vector<std::string>{"alpha", "beta"}));
    EXPECT_NE(folder.Read("Corvale.ini").find("[beta]"), std::string::npos);
    EXPECT_TRUE(fs::is_symlink(workingCopy));
}

// A remote server "web" whose live file lies on a real FTP server.
class RemoteCommandsTest : public ServerCommandsTest {
protected:
    void SetUp() override
    {
        ServerCommandsTest::SetUp();
        fs::create_directories(ftpRoot + "/etc/apache");
        folder.Write("ftp/etc/apache/httpd.conf", "Listen 81\n<Directory /srv/fresh>\n</Directory>\n");
        server = std::make_unique<FtpTestServer>(std::vector<FtpTestServer::User>{{"admin", "s3cret", ftpRoot}});
        // Port is above zero only if the FTP test server started; otherwise the test stops here.
        ASSERT_GT(server->Port(), 0) << "python3-pyftpdlib is needed (scripts/deps.sh installs it)";
        WriteServer("alpha", kServerConf);
        folder.Write("web/WorkArea/httpd.conf", kServerConf);
        // web is listed as a remote server that points at the local FTP server's port and user,
        // with its password stored in scrambled form.
        AddIniSection("web", /*remote=*/true, "Linux / Unix",
                      "REMOTE_HOST=127.0.0.1\nPORT_NUMBER=" + std::to_string(server->Port()) +
                          "\nUSERNAME=admin\nPASSWORD=" + ScramblePassword("s3cret") +
                          "\nREMOTE_FOLDER=/etc/apache\n");
    }

    // The folder the FTP server serves as the root for its single user.
    const std::string ftpRoot = folder.PathOf("ftp");
    std::unique_ptr<FtpTestServer> server;
};

TEST_F(RemoteCommandsTest, GetFetchesTheServersFileAndLoadsEveryServerAgain)
{
    Start();
    ExpandAll(Get("web"));
    EXPECT_NE(Find("/var/www", &Get("web")), nullptr);
    PageDriver driver(60000);
    // The transfer wizard's pages must be queued on the driver before Get opens them.
    WalkTransfer(driver);
    window->SelectScopeNode(Get("web"));
    ClickToolbar("Get");
    Pump();
    EXPECT_TRUE(driver.Faults().empty()) << ::testing::PrintToString(driver.Faults());
    EXPECT_TRUE(driver.Done());
    // The fetched file is stored with CRLF line ends although the FTP copy was written with LF.
    EXPECT_EQ(folder.Read("web/WorkArea/httpd.conf"), "Listen 81\r\n<Directory /srv/fresh>\r\n</Directory>\r\n");
    // Every server is loaded again from its working copy.
    EXPECT_EQ(ServerNodes(), (std::vector<std::string>{"alpha", "web"}));
    EXPECT_EQ(shell->Models().Last(), 1);
    ExpandAll(Get("web"));
    ExpandAll(Get("alpha"));
    EXPECT_NE(Find("/srv/fresh", &Get("web")), nullptr);
    EXPECT_EQ(Find("/var/www", &Get("web")), nullptr);
    EXPECT_NE(Find("/var/www", &Get("alpha")), nullptr);
}

// Get shows the tree as it was where its nodes still exist, though the
// fetched file's sections now stand on other lines: the nodes shown expanded
// are expanded again and the selected server stays selected.
TEST_F(RemoteCommandsTest, GetKeepsTheExpandedNodesAndTheSelectionThatStillExist)
{
    folder.Write("web/WorkArea/httpd.conf", "ServerAdmin admin@example.org\n"
                                            "<VirtualHost *:80>\n<Directory /srv/site>\n<IfModule mod_a.c>\n"
                                            "</IfModule>\n</Directory>\n</VirtualHost>\n"
                                            "<Directory /var/www>\n<Location /old>\n</Location>\n</Directory>\n"
                                            "<IfModule mod_b.c>\n<Location /one>\n</Location>\n</IfModule>\n"
                                            "<IfModule mod_b.c>\n<Location /two>\n</Location>\n</IfModule>\n");
    // The fetched file drops /var/www with its /old location and adds lines before the virtual
    // host, so every section it keeps now starts on a different line.
    folder.Write("ftp/etc/apache/httpd.conf", "Listen 81\nTimeout 300\n<Location /new>\n</Location>\n"
                                              "<VirtualHost *:80>\n<Directory /srv/site>\n<IfModule mod_a.c>\n"
                                              "</IfModule>\n</Directory>\n</VirtualHost>\n"
                                              "<IfModule mod_b.c>\n<Location /one>\n</Location>\n</IfModule>\n"
                                              "<IfModule mod_b.c>\n<Location /two>\n</Location>\n</IfModule>\n");
    Start();
    // The nodes the pane shows expanded, each by its names from its server.
    auto expanded = [this] {
        std::vector<std::string> shown;
        std::function<void(const ScopeNode&, const std::string&)> walk = [&](const ScopeNode& node,
                                                                           const std::string& above) {
            for (const ScopeNode* child : node.Children()) {
                const std::string path = above + child->DisplayName().toStdString();
                if (window->TreeItemOf(*child)->isExpanded())
                    shown.push_back(path);
                walk(*child, path + " > ");
            }
        };
        walk(*root, "");
        return shown;
    };
    // Expands web, its Main Server, the virtual host, /srv/site and /var/www, all looked up under
    // web.
    for (const char* name : {"web", "Main Server", "*:80", "/srv/site", "/var/www"})
        window->ExpandNode(Get(name, &Get("web")));
    // Of two sections alike, the second.
    auto secondModB = [this] {
        std::vector<ScopeNode*> alike;
        for (ScopeNode* node : Get("Main Server", &Get("web")).Children())
            if (node->DisplayName() == "mod_b.c")
                alike.push_back(node);
        // Returns null unless exactly two mod_b.c nodes sit directly under web's Main Server.
        return alike.size() == 2 ? alike[1] : nullptr;
    };
    ASSERT_NE(secondModB(), nullptr);
    window->ExpandNode(*secondModB());
    window->ExpandNode(Get("alpha"));
    // Expanded, then collapsed again by the user.
    window->ExpandNode(Get("Main Server", &Get("alpha")));
    window->TreeItemOf(Get("Main Server", &Get("alpha")))->setExpanded(false);
    // Before Get, alpha, the chosen web nodes and the second mod_b.c are expanded. alpha's Main
    // Server and the first mod_b.c are not.
    ASSERT_EQ(expanded(), (std::vector<std::string>{"alpha", "web", "web > Main Server", "web > Main Server > *:80",
                                                    "web > Main Server > *:80 > /srv/site",
                                                    "web > Main Server > /var/www", "web > Main Server > mod_b.c"}));
    // The virtual host's tag is saved so the test can show it changes once the section stands on
    // another line.
    const QVariant hostLine = Get("*:80").Tag();
    window->SelectScopeNode(Get("web"));
    PageDriver driver(60000);
    WalkTransfer(driver);
    ClickToolbar("Get");
    Pump();
    EXPECT_TRUE(driver.Done());
    // After Get, the same paths are expanded except /var/www, which the fetched file no longer
    // has.
    EXPECT_EQ(expanded(), (std::vector<std::string>{"alpha", "web", "web > Main Server", "web > Main Server > *:80",
                                                    "web > Main Server > *:80 > /srv/site",
                                                    "web > Main Server > mod_b.c"}));
    ASSERT_NE(secondModB(), nullptr);
    // Of the two alike sections, it is the second one that is expanded again, not the first.
    EXPECT_TRUE(window->TreeItemOf(*secondModB())->isExpanded());
    EXPECT_NE(Get("*:80").Tag(), hostLine);
    EXPECT_NE(Find("/new", &Get("web")), nullptr);
    // web remains both the window's current node and the scope pane's current item.
    EXPECT_EQ(window->CurrentScopeNode(), &Get("web"));
    EXPECT_EQ(window->ScopePane()->currentItem(), window->TreeItemOf(Get("web")));
}

TEST_F(RemoteCommandsTest, SynchronizeChecksThenPutsTheWorkingCopyInPlaceOfTheServersFile)
{
    Start();
    // No checker is installed beside the program: the check cannot pass,
    // and the user goes on anyway.
    answers = {MsgResult::Ok, MsgResult::Yes};
    PageDriver driver(60000);
    WalkUpload(driver, [](QDialog& page) {
        EXPECT_EQ(Text(page, "lblConnStatus").toStdString(), "Config file uploaded successfully.");
    });
    window->SelectScopeNode(Get("web"));
    ClickToolbar("Put");
    Pump();
    EXPECT_TRUE(driver.Faults().empty()) << ::testing::PrintToString(driver.Faults());
    EXPECT_TRUE(driver.Done());
    // The working copy, as an ASCII transfer stores it.
    std::string stored = folder.Read("web/WorkArea/httpd.conf");
    // Turns CRLF into LF in the working copy so it can be compared with the file the FTP server
    // received.
    for (size_t at; (at = stored.find("\r\n")) != std::string::npos;)
        stored.erase(at, 1);
    EXPECT_NE(stored.find("<Directory /var/www>"), std::string::npos);
    EXPECT_EQ(folder.Read("ftp/etc/apache/httpd.conf"), stored);
    // The server's previous file is kept beside it under its dated name.
    int files = 0;
    // Counts regular files only, which should be the uploaded httpd.conf and the previous file
    // kept under its dated name.
    for (const auto& entry : fs::directory_iterator(ftpRoot + "/etc/apache"))
        files += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 2);
    // The tree and the models are left alone.
    EXPECT_EQ(ServerNodes(), (std::vector<std::string>{"alpha", "web"}));
}

}  // namespace
}  // namespace corvale::test::server_commands_test
