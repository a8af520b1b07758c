// The typical request from start to finish against real peers: a server
// added from an FTP server, one folder restricted to one host, the
// administrator's address changed, and the file put back after Apache's own
// syntax check. The server's new file differs from its old one only in the
// lines edited, and the old one is kept beside it under its dated name.

#include "support/Corpus.h"
#include "SheetSweep.h"

#include "connections/CommandRunner.h"
#include "connections/SyntaxCheck.h"
#include "connections/WizardRecord.h"
#include "support/ConnectionWizardWalk.h"
#include "console/ContextMenu.h"
#include "console/PropertyPage.h"
#include "console/PropertySheetWindow.h"
#include "support/EntryAnswer.h"
#include "support/FtpTestServer.h"

#include <QAction>
#include <QLineEdit>
#include <QToolBar>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

namespace corvale::test::administrators_day_test {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// How often each line occurs, in the form the model writes every line:
// TABs as blanks, a line ending in a backslash joined with the next, without
// indentation, trailing blanks or line end. Blank lines are left out: the
// writer drops them and frames each section with a line of four blanks.
std::map<std::string, int> LineCounts(const std::string& text)
{
    std::map<std::string, int> counts;
    std::istringstream lines(text);
    std::string pending;
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty() && line.back() == '\\') {
            line.pop_back();
            pending += line;
            continue;
        }
        line = pending + line;
        pending.clear();
        std::replace(line.begin(), line.end(), '\t', ' ');
        const auto first = line.find_first_not_of(" \r");
        if (first == std::string::npos)
            continue;
        ++counts[line.substr(first, line.find_last_not_of(" \r") - first + 1)];
    }
    return counts;
}

// The lines `after` has more of than `before` ("+ line") and fewer ("- line").
std::vector<std::string> ChangedLines(const std::string& before, const std::string& after)
{
    std::map<std::string, int> counts = LineCounts(after);
    for (const auto& [line, count] : LineCounts(before))
        counts[line] -= count;
    std::vector<std::string> changed;
    for (const auto& [line, count] : counts)
        for (int i = 0; i < (count < 0 ? -count : count); ++i)
            changed.push_back((count > 0 ? "+ " : "- ") + line);
    return changed;
}

ScopeNode* FindNode(ScopeNode& from, const std::function<bool(const ScopeNode&)>& wanted)
{
    if (wanted(from))
        return &from;
    for (ScopeNode* child : from.Children())
        if (ScopeNode* found = FindNode(*child, wanted))
            return found;
    return nullptr;
}

class AdministratorsDayTest : public SheetSweep {
protected:
    void SetUp() override
    {
        SheetSweep::SetUp();
        InstallDeliveredFiles();
        const CorpusFile unix20 = CorpusFileNamed("unix-2.0.conf");
        original = MaterialiseCorpusFile(unix20, folder.PathOf("root"));
        folder.Write("ftp/etc/apache/httpd.conf", original);
        ftp = std::make_unique<FtpTestServer>(std::vector<FtpTestServer::User>{{"admin", "s3cret", ftpRoot}});
        ASSERT_GT(ftp->Port(), 0) << "python3-pyftpdlib is needed (scripts/deps.sh installs it)";
    }

    // Opens the node's sheet and shows its page of that registered name.
    QWidget* ShowPage(ScopeNode& node, const std::string& name, PropertySheetWindow*& sheet)
    {
        window->SelectScopeNode(node);
        sheet = window->OpenProperties();
        Pump();
        if (!sheet)
            return nullptr;
        for (int i = 0; i < sheet->PageCount(); ++i)
            if (sheet->PageClass(i) == name) {
                sheet->ShowPage(i);
                Pump();
                return dynamic_cast<QWidget*>(sheet->Page(i));
            }
        return nullptr;
    }

    const std::string ftpRoot = folder.PathOf("ftp");
    std::unique_ptr<FtpTestServer> ftp;
    std::string original;
};

TEST_F(AdministratorsDayTest, RestrictAFolderChangeTheAdministratorAndSynchronize)
{
    ASSERT_TRUE(fs::exists("/usr/sbin/apache2")) << "apache2-bin is needed (scripts/deps.sh)";
    Start();

    // Connect: a new remote server, fetched by FTP.
    {
        PageDriver driver(60000);
        WalkNewServer(driver, {.host = "127.0.0.1", .port = QString::number(ftp->Port()), .user = "admin",
                               .password = "s3cret", .folder = "/etc/apache"});
        WalkTransfer(driver);
        Run("Connect", *root);
        ASSERT_TRUE(driver.Done() && driver.Faults().empty()) << ::testing::PrintToString(driver.Faults());
    }
    ScopeNode* web = Find("Web");
    ASSERT_NE(web, nullptr);
    ExpandAll(*web);

    // The document folder's Directory Security: only this computer, by the
    // wizard and its Computer dialog. The folder's <Limit PUT DELETE> holds
    // lines of its own, which the edit must leave alone.
    const QString htdocs = QString::fromStdString(folder.PathOf("root") + "/htdocs");
    ScopeNode* directory = FindNode(Get("Main Server", web), [&](const ScopeNode& node) {
        return node.DisplayName().contains(htdocs);
    });
    ASSERT_NE(directory, nullptr) << Dump(*web);
    {
        PropertySheetWindow* sheet = nullptr;
        QWidget* page = ShowPage(*directory, "ppgDirectorySecurity", sheet);
        ASSERT_NE(page, nullptr);
        PageDriver driver;
        driver.Then("FrmPermissionWizard", [](QDialog& wizard) {
            Click(wizard, "OptAllow");
            // The Computer dialog runs its own loop: open it after this step.
            QTimer::singleShot(0, &wizard, [&wizard] { Click(wizard, "CmdAdd"); });
        });
        driver.Then("FrmAddIp", [](QDialog& computer) {
            Click(computer, "OptSingle");
            FillAndOk(computer, {{"TxtIp", "127.0.0.1"}});
        });
        driver.Then("FrmPermissionWizard", [](QDialog& wizard) { Click(wizard, "cmdOk"); });
        Click(*page, "CmdWizard");
        Pump();
        ASSERT_TRUE(driver.Done() && driver.Faults().empty()) << ::testing::PrintToString(driver.Faults());
        sheet->Apply();
        Pump();
        sheet->close();
        Pump();
    }

    // The Main Server's administrator.
    {
        PropertySheetWindow* sheet = nullptr;
        QWidget* page = ShowPage(Get("Main Server", Find("Web")), "ppgServerSettings", sheet);
        ASSERT_NE(page, nullptr);
        auto& admin = *test::ControlOf<QLineEdit>(*page, "txtServerAdmin");
        EXPECT_EQ(admin.text(), "webmaster@example.com");
        admin.setText("admin@example.org");
        emit admin.textEdited(admin.text());
        sheet->Apply();
        Pump();
        sheet->close();
        Pump();
    }
    EXPECT_TRUE(messages.empty()) << messages.front().text;

    // Synchronize: the check passes without a question, and the file goes up.
    {
        PageDriver driver(60000);
        WalkUpload(driver, [](QDialog& page) {
            EXPECT_EQ(Text(page, "lblConnStatus").toStdString(), "Config file uploaded successfully.");
        });
        window->SelectScopeNode(*Find("Web"));
        ClickToolbar("Put");
        Pump();
        EXPECT_TRUE(driver.Done() && driver.Faults().empty()) << ::testing::PrintToString(driver.Faults());
    }
    EXPECT_TRUE(messages.empty()) << messages.front().text;

    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(ftpRoot + "/etc/apache"))
        files.push_back(entry.path().filename().string());
    std::sort(files.begin(), files.end());
    ASSERT_EQ(files.size(), 2u) << ::testing::PrintToString(files);
    EXPECT_EQ(files[0], "httpd.conf");
    EXPECT_TRUE(std::regex_match(files[1], std::regex(R"(httpd\d{6}-\d{6}\.conf)"))) << files[1];
    EXPECT_EQ(ReadFile(ftpRoot + "/etc/apache/" + files[1]), original);

    // Only the edited lines differ: the wizard's Order and Allow in place of
    // the section's own, its Deny added, and ServerAdmin's new value.
    const std::string uploaded = ReadFile(ftpRoot + "/etc/apache/httpd.conf");
    EXPECT_EQ(ChangedLines(original, uploaded),
              (std::vector<std::string>{"+ Allow From 127.0.0.1", "- Allow from all", "+ Deny From ALL",
                                        "+ Order Deny,Allow", "- Order allow,deny", "+ ServerAdmin admin@example.org",
                                        "- ServerAdmin webmaster@example.com"}))
        << "--- the server's new file:\n" << uploaded;
    const std::string section = "<Directory \"" + folder.PathOf("root") + "/htdocs\">";
    EXPECT_NE(uploaded.find(section + "\nOptions Indexes FollowSymLinks MultiViews\nAllowOverride AuthConfig FileInfo "
                            "Limit\nOrder Deny,Allow\nAllow From 127.0.0.1\nDeny From ALL\n    \n<Limit PUT DELETE>\n"
                            "Order deny,allow\nDeny from all\n</Limit>\n    \n</Directory>\n"),
              std::string::npos) << uploaded;
    WizardRecord record;
    record.syncServerName = "Web";
    CommandRunner dos;
    const std::string output = RunUploadSyntaxCheck(record, dos);
    EXPECT_TRUE(SyntaxCheckPassed(output)) << output;
}

}  // namespace
}  // namespace corvale::test::administrators_day_test
