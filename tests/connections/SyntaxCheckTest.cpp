/*
 * Checks how the upload step tests an Apache configuration. It picks a checker program by Apache
 * version, decides pass or fail from the checker's output, and asks before uploading a file that
 * did not pass. The RealCheck tests copy the delivered checker into a temporary program folder and
 * run it through RunUploadSyntaxCheck, whose CommandRunner output signals are collected to compare
 * with the returned text; they need /usr/sbin/apache2.
 */
#include "connections/CommandRunner.h"
#include "connections/SyntaxCheck.h"
#include "connections/WizardRecord.h"
#include "support/MessageScript.h"
#include "platform/ProgramFolder.h"
#include "support/TempProgramFolder.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace corvale::syntax_check_test {
namespace {

namespace fs = std::filesystem;
using test::TempProgramFolder;

// Any 1.3 version takes kChecker13, and 2 or higher, 10.1 included, takes kChecker20. Blanks
// around the version are ignored. Versions before 1.3, 1.4, empty or blank text and non-numeric
// text get no checker.
TEST(SyntaxCheck, CheckerByVersion)
{
    const std::pair<const char*, const char*> cases[] = {
        {"1.3", kChecker13},   {"1.3.29", kChecker13}, {"1.3.2", kChecker13}, {" 1.3.29 ", kChecker13},
        {"2.0.49", kChecker20}, {"2.0.24", kChecker20}, {"2", kChecker20},     {"10.1", kChecker20},
        {"1.2.6", ""},          {"1.1.1", ""},          {"1.2", ""},           {"", ""},
        {"   ", ""},            {"abc", ""},            {"v2.0", ""},          {"1.4", ""},
    };
    for (const auto& [version, checker] : cases)
        EXPECT_EQ(CheckerForVersion(version), checker) << '"' << version << '"';
}

// Passing needs a line that, trimmed, is exactly "Syntax OK" in that case with one space. The
// words inside a path in an error message do not count.
TEST(SyntaxCheck, PassesOnlyOnALineThatSaysSo)
{
    const std::pair<const char*, bool> cases[] = {
        {"Syntax OK\n", true},
        {"Syntax OK", true},
        {"  Syntax OK \r\n", true},
        {"AH00558: could not determine the server's name\nSyntax OK\n", true},
        {"syntax ok\n", false},
        {"SYNTAX OK\n", false},
        {"Syntax OKAY\n", false},
        {"Syntax  OK\n", false},
        {"", false},
        {"AH00526: Syntax error on line 2 of /opt/corvale/Syntax OK/WorkArea/httpd.conf:\n"
         "Invalid command 'Bogus'\n",
         false},
    };
    for (const auto& [output, passed] : cases)
        EXPECT_EQ(SyntaxCheckPassed(output), passed) << output;
}

// Output that passes uploads without asking. Otherwise there is one Yes/No error question, and its
// answer is the result.
TEST(SyntaxCheck, NextAsksOnlyWhenTheCheckDidNotPass)
{
    {
        test::MessageScript messages;
        EXPECT_TRUE(ConfirmUploadAfterCheck("Syntax OK\n"));
        EXPECT_TRUE(messages.Asked().empty());
    }
    for (const MsgResult answer : {MsgResult::Yes, MsgResult::No}) {
        test::MessageScript messages({answer});
        EXPECT_EQ(ConfirmUploadAfterCheck("Syntax error\n"), answer == MsgResult::Yes);
        ASSERT_EQ(messages.Asked().size(), 1u);
        EXPECT_EQ(messages.Asked()[0].text, "Uploading this conf file may render Apache Server Unstable\n"
                                            "Continue with Upload ?");
        EXPECT_EQ(messages.Asked()[0].buttons, MsgButtons::YesNo);
        EXPECT_EQ(messages.Asked()[0].icon, MsgIcon::Error);
        EXPECT_EQ(messages.Asked()[0].title, "Corvale");
        // Enter must not upload a file that failed its check.
        EXPECT_EQ(messages.Asked()[0].defaultButton, MsgResult::No);
    }
}

// A program folder with the delivered checker in place, as installed.
class RealCheck : public ::testing::Test {
protected:
    // The delivered kChecker20 is copied to the same relative place under the program folder.
    // connectFailed is set first so each test can see whether the run clears it.
    void SetUp() override
    {
        ASSERT_TRUE(fs::exists("/usr/sbin/apache2")) << "apache2-bin is needed (scripts/deps.sh installs it)";
        const fs::path target = home.PathOf(kChecker20);
        fs::create_directories(target.parent_path());
        fs::copy_file(DeliveredChecker(), target);
        record.connectFailed = true;
    }

    // A staged copy is used when CORVALE_STAGE_DIR is set and holds the file; otherwise the copy
    // in the source tree's data folder.
    static fs::path DeliveredChecker()
    {
        if (const char* stage = std::getenv("CORVALE_STAGE_DIR")) {
            const fs::path staged = fs::path(stage) / kChecker20;
            if (fs::exists(staged))
                return staged;
        }
        return fs::path(test::SourceDir()) / "data" / kChecker20;
    }

    // A server section and its working copy; "@HOME@" in the text stands
    // for the program's folder.
    void AddServer(const std::string& name, const std::string& version, std::string conf) const
    {
        for (auto at = conf.find("@HOME@"); at != std::string::npos; at = conf.find("@HOME@"))
            conf.replace(at, 6, home.Path());
        home.Write("Corvale.ini", "[" + name + "]\nSERVER_NAME=" + name + "\nAPACHE_VERSION=" + version + "\n");
        home.Write(name + "/WorkArea/httpd.conf", conf);
    }

    // Events are cleared so they hold only the output of this run.
    std::string Check(const std::string& name)
    {
        record.syncServerName = name;
        events.clear();
        return RunUploadSyntaxCheck(record, runner);
    }

    // Joins the output signals, to compare them with the text the run returned.
    std::string Joined() const
    {
        std::string all;
        for (const auto& text : events)
            all += text;
        return all;
    }

    TempProgramFolder home;
    WizardRecord record;
    CommandRunner runner;
    std::vector<std::string> events;
    // The connection is made as the fixture is built, after runner (declared earlier), so every
    // output the runner sends lands in events.
    QMetaObject::Connection connection = QObject::connect(
        &runner, &CommandRunner::ReceiveOutputs, [this](const std::string& text) { events.push_back(text); });
};

// Lines end in CRLF, every path lies in the program folder once @HOME@ is replaced, and it listens
// only on the loopback address.
const char* const kGoodConf =
    "ServerRoot \"@HOME@\"\r\n"
    "ServerName localhost\r\n"
    "Listen 127.0.0.1:8080\r\n"
    "ErrorLog \"@HOME@/error.log\"\r\n"
    "DocumentRoot \"@HOME@\"\r\n"
    "<Directory \"@HOME@\">\r\n"
    "    Options Indexes FollowSymLinks\r\n"
    "</Directory>\r\n";

const char* const kBrokenConf =
    "ServerName localhost\r\n"
    "BogusDirective on\r\n";

TEST_F(RealCheck, AGoodConfigurationPasses)
{
    AddServer("web", "2.0.49", kGoodConf);
    const std::string output = Check("web");
    EXPECT_TRUE(SyntaxCheckPassed(output)) << output;
    EXPECT_FALSE(record.connectFailed);
    // The checker runs as "<checker> -f <working copy> -t".
    EXPECT_EQ(runner.Arguments(), (std::vector<std::string>{home.PathOf(kChecker20), "-f",
                                                         home.PathOf("web/WorkArea/httpd.conf"), "-t"}));
    ASSERT_FALSE(events.empty());
    // The last signal is an empty text that follows the real output.
    EXPECT_EQ(events.back(), "");
    EXPECT_EQ(Joined(), output);
}

// A configuration using ${...} environment variables and loading no MPM module still passes the
// check.
TEST_F(RealCheck, DebianStyleVariablesAndNoMpmStillCheck)
{
    AddServer("deb", "2.0.49",
              "DefaultRuntimeDir ${APACHE_RUN_DIR}\n"
              "PidFile ${APACHE_PID_FILE}\n"
              "Mutex file:${APACHE_LOCK_DIR} default\n"
              "User ${APACHE_RUN_USER}\n"
              "Group ${APACHE_RUN_GROUP}\n"
              "ErrorLog ${APACHE_LOG_DIR}/error.log\n"
              "ServerName localhost\n");
    const std::string output = Check("deb");
    EXPECT_TRUE(SyntaxCheckPassed(output)) << output;
}

TEST_F(RealCheck, ABrokenConfigurationFailsWithApachesMessage)
{
    struct Case {
        const char* server;
        bool outputNamesTheWords;
    };
    // A server named after the words puts them into Apache's message.
    for (const Case c : {Case{"web", false}, Case{"My Server", false}, Case{"Syntax OK", true}}) {
        AddServer(c.server, "2.0.49", kBrokenConf);
        const std::string output = Check(c.server);
        EXPECT_FALSE(SyntaxCheckPassed(output)) << output;
        EXPECT_NE(output.find("Syntax error on line 2 of " + home.PathOf(c.server + std::string("/WorkArea/httpd.conf"))),
                  std::string::npos)
            << output;
        EXPECT_NE(output.find("Invalid command 'BogusDirective'"), std::string::npos) << output;
        EXPECT_EQ(output.find("Syntax OK") != std::string::npos, c.outputNamesTheWords) << output;
        test::MessageScript messages({MsgResult::No});
        EXPECT_FALSE(ConfirmUploadAfterCheck(output));
        EXPECT_EQ(messages.Asked().size(), 1u);
    }
}

TEST_F(RealCheck, AWorkingCopyPathWithBlanksPassesIntact)
{
    AddServer("My Web Server", "2.0.49", kGoodConf);
    const std::string output = Check("My Web Server");
    EXPECT_TRUE(SyntaxCheckPassed(output)) << output;
    EXPECT_EQ(runner.Arguments().at(2), home.PathOf("My Web Server/WorkArea/httpd.conf"));
}

// For versions without a checker, the returned text names the version, and nothing is run, sent or
// asked; connectFailed is still cleared.
TEST_F(RealCheck, VersionsWithoutAChecker)
{
    for (const char* version : {"1.2.6", "1.1.1", ""}) {
        AddServer("old", version, kGoodConf);
        test::MessageScript messages;
        EXPECT_EQ(Check("old"), std::string("Syntax checking not supported with current Apache Server ") + version);
        EXPECT_TRUE(events.empty()) << version;
        EXPECT_TRUE(messages.Asked().empty()) << version;
        EXPECT_FALSE(record.connectFailed);
    }
}

// Version 1.3.29 selects kChecker13, which SetUp never copies in, so a "not found" message is
// shown, the output is empty and does not pass. The script answers Ok to that message and No to
// any later question.
TEST_F(RealCheck, AMissingCheckerIsReportedAndNothingPasses)
{
    AddServer("web13", "1.3.29", kGoodConf);
    test::MessageScript messages({MsgResult::Ok, MsgResult::No});
    const std::string output = Check("web13");
    EXPECT_EQ(output, "");
    ASSERT_GE(messages.Asked().size(), 1u);
    EXPECT_EQ(messages.Asked()[0].text, "File or command not found");
    EXPECT_EQ(runner.Arguments().at(0), home.PathOf(kChecker13));
    EXPECT_FALSE(ConfirmUploadAfterCheck(output));
}

// Both the source copy and any staged copy of the checker must carry the owner's execute bit.
TEST(SyntaxCheck, TheDeliveredCheckerIsExecutable)
{
    std::vector<fs::path> copies{fs::path(test::SourceDir()) / "data" / kChecker20};
    if (const char* stage = std::getenv("CORVALE_STAGE_DIR"))
        copies.push_back(fs::path(stage) / kChecker20);
    for (const auto& copy : copies) {
        struct stat info {};
        ASSERT_EQ(::stat(copy.c_str(), &info), 0) << copy;
        EXPECT_TRUE(info.st_mode & S_IXUSR) << copy;
    }
}

}  // namespace
}  // namespace corvale::syntax_check_test
