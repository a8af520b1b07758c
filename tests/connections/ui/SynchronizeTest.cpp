/*
 * Drives the synchronize wizard against a local server set up in a temporary program folder.
 * PageDriver scripts each page and MessageScript scripts each message box. The fixture's AddServer
 * writes the ini entry, the live file and the work-area file, InstallChecker copies the syntax
 * checker in, and LiveFiles lists what is in the live folder afterwards. Each test runs
 * RunSynchronize and checks its outcome, the pages and questions seen, and whether the live file
 * was replaced (its old contents kept in a second file beside it) or left as it was.
 */
#include "connections/SyntaxCheck.h"
#include "connections/WizardRecord.h"
#include "connections/ui/ConnectionWizard.h"
#include "support/ConnectionWizardWalk.h"
#include "support/MessageScript.h"
#include "support/TempProgramFolder.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>

namespace corvale::test::synchronize_test {
namespace {

namespace fs = std::filesystem;

// A local server whose live file lies in the program folder's "live".
class LocalSynchronize : public ::testing::Test {
protected:
    // Writes the three files a local server needs: an ini section whose LOCAL_CONF points at
    // live/httpd.conf, that live file holding "Listen 80", and the work-area file that a
    // synchronize uploads. The work-area file names this folder as ServerRoot and puts error.log
    // inside it, so a checker run against it resolves paths within the temporary folder.
    void AddServer(const std::string& version)
    {
        home.Write("Corvale.ini", "[Web]\nSERVER_NAME=Web\nAPACHE_VERSION=" + version +
                                      "\nCONNECT_TYPE=0\nLOCAL_CONF=" + home.PathOf("live/httpd.conf") + "\n");
        home.Write("live/httpd.conf", "Listen 80\n");
        home.Write("Web/WorkArea/httpd.conf", "ServerName localhost\nServerRoot \"" + home.Path() +
                                                  "\"\nErrorLog \"" + home.Path() + "/error.log\"\n");
    }

    // Copies kChecker20 to the same relative path under the program folder. The source is
    // CORVALE_STAGE_DIR when that variable is set and holds the file, otherwise the source tree's
    // data folder. Parent folders are created first because copy_file does not create them, and
    // copy_file throws if the source is missing or the target already exists.
    void InstallChecker() const
    {
        fs::path delivered = fs::path(SourceDir()) / "data" / kChecker20;
        if (const char* stage = std::getenv("CORVALE_STAGE_DIR"); stage && fs::exists(fs::path(stage) / kChecker20))
            delivered = fs::path(stage) / kChecker20;
        fs::create_directories(fs::path(home.PathOf(kChecker20)).parent_path());
        fs::copy_file(delivered, home.PathOf(kChecker20));
    }

    // Sorts the names so tests can index them. "httpd.conf" sorts before any name that continues
    // "httpd" with a digit, because '.' comes before the digits, so a kept copy lands at index 1.
    std::vector<std::string> LiveFiles() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(home.PathOf("live")))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    TempProgramFolder home;
    WizardRecord record;
};

// With a 2.0.49 server and the checker installed, the welcome page shows passing output and no
// question is asked. The server name is given with spaces around it. Afterwards the live file
// equals the work-area file, and live/ holds exactly one extra file containing the old contents.
TEST_F(LocalSynchronize, PassedCheckGoesStraightToTheUpload)
{
    // Fails rather than skips when the binary is absent, so a missing dependency shows up as a
    // failure.
    ASSERT_TRUE(fs::exists("/usr/sbin/apache2")) << "apache2-bin is needed (scripts/deps.sh installs it)";
    AddServer("2.0.49");
    InstallChecker();
    MessageScript messages;
    PageDriver driver;
    driver.Then("frmWelcome", [](QDialog& page) {
        EXPECT_EQ(Text(page, "lblCaption"), "Config file transfer");
        EXPECT_EQ(Text(page, "Label2"), "This will transfer the updated config file to the Apache server.");
        auto& output = *ControlOf<QPlainTextEdit>(page, "txtOutputs");
        EXPECT_TRUE(output.isVisible());
        EXPECT_TRUE(SyntaxCheckPassed(output.toPlainText().toStdString())) << output.toPlainText().toStdString();
        Click(page, "cmdNext");
    });
    driver.Then("frmConnecting", [](QDialog& page) {
        EXPECT_EQ(Text(page, "Label2"), "The wizard will now attempt to connect to the Apache server and upload the "
                                        "modified config file.");
        EXPECT_EQ(Text(page, "lblConnStatus"), "File synchronized successfully");
        Click(page, "cmdNext");
    }, FinishOffered);
    EXPECT_EQ(RunSynchronize(record, " Web "), TransferOutcome::Succeeded);
    EXPECT_TRUE(driver.Faults().empty()) << ::testing::PrintToString(driver.Faults());
    EXPECT_TRUE(messages.Asked().empty());
    EXPECT_EQ(home.Read("live/httpd.conf"), home.Read("Web/WorkArea/httpd.conf"));
    const auto live = LiveFiles();
    ASSERT_EQ(live.size(), 2u);
    EXPECT_EQ(home.Read("live/" + live[1]), "Listen 80\n");
    // Only the length of the kept copy's name is compared with the sample name, not its
    // characters.
    EXPECT_EQ(live[1].size(), std::string("httpd071503-142530.conf").size()) << live[1];
}

// Runs twice on a 1.2.6 server, which the welcome page reports it cannot syntax-check, answering
// the continue question No and then Yes. No ends Pending with live/ untouched; Yes walks through
// the transfer pages and ends with the work-area file live.
TEST_F(LocalSynchronize, UncheckedFileAsksBeforeUploading)
{
    for (const MsgResult answer : {MsgResult::No, MsgResult::Yes}) {
        AddServer("1.2.6");
        MessageScript messages({answer});
        PageDriver driver;
        driver.Then("frmWelcome", [](QDialog& page) {
            EXPECT_EQ(ControlOf<QPlainTextEdit>(page, "txtOutputs")->toPlainText(),
                      "Syntax checking not supported with current Apache Server 1.2.6");
            Click(page, "cmdNext");
        });
        // Only the Yes round queues the transfer pages, so the driver's script matches the pages
        // each answer leads to.
        if (answer == MsgResult::Yes) {
            WalkTransfer(driver);
        }
        const TransferOutcome outcome = RunSynchronize(record, "Web");
        EXPECT_TRUE(driver.Faults().empty()) << ::testing::PrintToString(driver.Faults());
        EXPECT_TRUE(driver.Done());
        // Exactly one question is asked in either round, and it is the continue question.
        ASSERT_EQ(messages.Asked().size(), 1u);
        EXPECT_EQ(messages.Asked()[0].text, UploadWelcomeTexts::kContinueQuestion);
        if (answer == MsgResult::No) {
            EXPECT_EQ(outcome, TransferOutcome::Pending);
            EXPECT_EQ(home.Read("live/httpd.conf"), "Listen 80\n");
            EXPECT_EQ(LiveFiles().size(), 1u);
        } else {
            EXPECT_EQ(outcome, TransferOutcome::Succeeded);
            EXPECT_EQ(home.Read("live/httpd.conf"), home.Read("Web/WorkArea/httpd.conf"));
        }
    }
}

// Apache names the file and the directive it stumbled on in lines longer
// than the box is wide: the box shows each of them whole, without scrolling
// sideways.
TEST_F(LocalSynchronize, TheCheckersLongLinesShowWhole)
{
    ASSERT_TRUE(fs::exists("/usr/sbin/apache2")) << "apache2-bin is needed (scripts/deps.sh installs it)";
    AddServer("2.0.49");
    home.Write("Web/WorkArea/httpd.conf", "ServerName localhost\nFrobnicateTheRequestHandlersOfThisServer On\n");
    InstallChecker();
    // A No answer is scripted for the question the run raises; with it the run ends Pending and
    // the live file stays as AddServer wrote it.
    MessageScript messages({MsgResult::No});
    PageDriver driver;
    driver.Then("frmWelcome", [](QDialog& page) {
        auto& output = *ControlOf<QPlainTextEdit>(page, "txtOutputs");
        const QString text = output.toPlainText();
        EXPECT_TRUE(text.contains("FrobnicateTheRequestHandlersOfThisServer")) << text.toStdString();
        // Measures with the box's own font, so the test first proves its premise that some line is
        // wider than the viewport.
        const QFontMetrics metrics(output.font());
        int longest = 0;
        for (const QString& line : text.split('\n'))
            longest = std::max(longest, metrics.horizontalAdvance(line));
        ASSERT_GT(longest, output.viewport()->width()) << "the check wants a line wider than the box";
        // A scroll bar maximum of 0 means there is no sideways range to scroll.
        EXPECT_EQ(output.horizontalScrollBar()->maximum(), 0);
        int shownLines = 0;
        // Text with k newlines has k+1 blocks, so any more layout lines than that means some block
        // was wrapped.
        for (QTextBlock block = output.document()->begin(); block.isValid(); block = block.next())
            shownLines += block.layout()->lineCount();
        EXPECT_GT(shownLines, text.count('\n') + 1) << "a long line is wrapped onto more lines";
        Click(page, "cmdNext");
    });
    EXPECT_EQ(RunSynchronize(record, "Web"), TransferOutcome::Pending);
    EXPECT_TRUE(driver.Faults().empty()) << ::testing::PrintToString(driver.Faults());
    EXPECT_EQ(home.Read("live/httpd.conf"), "Listen 80\n");
}

// Cancel on the welcome page ends the run Pending, leaves the live file as written and adds
// nothing to live/.
TEST_F(LocalSynchronize, CancelUploadsNothing)
{
    AddServer("1.2.6");
    PageDriver driver;
    driver.Then("frmWelcome", [](QDialog& page) { Click(page, "CmdCancel"); });
    EXPECT_EQ(RunSynchronize(record, "Web"), TransferOutcome::Pending);
    EXPECT_TRUE(driver.Done());
    EXPECT_EQ(home.Read("live/httpd.conf"), "Listen 80\n");
    EXPECT_EQ(LiveFiles().size(), 1u);
}

}  // namespace
}  // namespace corvale::test::synchronize_test
