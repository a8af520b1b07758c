/*
 * Tests the connection wizard's pages one at a time, then whole runs through RunConnectionWizard.
 * Page tests build a page on a WizardRecord and drive its controls by object name with Type,
 * Choose and Click. They then check which inputs enable Next, which messages MessageScript
 * records, and what the record holds afterwards. Run tests queue one handler per expected page in
 * PageDriver, in order, and ExpectRanThrough checks the exact page sequence. Each test gets its
 * own program folder from TempProgramFolder, so writes to Corvale.ini and server folders can be
 * checked.
 */
#include "connections/WizardRecord.h"
#include "connections/ui/ConnectionWizard.h"
#include "connections/ui/WizardServerPage.h"
#include "connections/ui/WizardLocalPage.h"
#include "connections/ui/WizardRemotePage.h"
#include "connections/ui/WizardWelcomePage.h"
#include "support/ConnectionWizardWalk.h"
#include "support/MessageScript.h"
#include "support/TabRound.h"
#include "common/FileChecks.h"
#include "platform/AtomicFile.h"
#include "support/TempProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>
#include <sys/stat.h>
#include <gtest/gtest.h>

namespace corvale::test::wizard_pages_test {
namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

// Reads a line edit's text by object name; Chosen and Checked below do the same for a combo box's
// current text and a radio button's state, so expectations can compare plain strings and bools.
std::string Box(QWidget& page, const char* box)
{
    return ControlOf<QLineEdit>(page, box)->text().toStdString();
}

std::string Chosen(QWidget& page, const char* combo)
{
    return ControlOf<QComboBox>(page, combo)->currentText().toStdString();
}

bool Checked(QWidget& page, const char* option)
{
    return ControlOf<QRadioButton>(page, option)->isChecked();
}

// The server page's fields filled in.
// The server page filled in and left by Next.
void FillServer(QDialog& page, const QString& name, bool remote)
{
    // Only the name and the local/remote choice are given; the later expectations (version 2.0.49,
    // system "Linux / Unix") show which values FillServerPage picks for the rest.
    FillServerPage(page, {.name = name, .remote = remote});
    Click(page, "cmdNext");
}

// Checks a whole run: no driver faults, the driver done, and the page names seen in exactly this
// order, repeats included.
void ExpectRanThrough(const PageDriver& driver, const Names& pages)
{
    EXPECT_TRUE(driver.Faults().empty()) << ::testing::PrintToString(driver.Faults());
    EXPECT_TRUE(driver.Done());
    EXPECT_EQ(driver.Seen(), pages);
}

TEST(WizardPages, WelcomeTextsAndCancel)
{
    TempProgramFolder home;
    WizardRecord record;
    record.wizardServerName = "left over";
    record.connectFailed = true;
    // Building the page already clears connectFailed, before it is shown.
    WizardWelcomePage page(record);
    EXPECT_FALSE(record.connectFailed);
    EXPECT_EQ(page.windowTitle(), "Connection Wizard");
    EXPECT_EQ(Text(page, "lblCaption"), "Welcome to Corvale connection wizard");
    EXPECT_EQ(Text(page, "Label2"), "This wizard will help you configure new connections to Apache server config files.");
    EXPECT_EQ(Text(page, "Label1"), "Click Next to continue.");
    page.show();
    // The output box that a synchronize fills is hidden here.
    EXPECT_FALSE(ControlOf<QPlainTextEdit>(page, "txtOutputs")->isVisible());
    Click(page, "CmdCancel");
    // After Cancel, Next reports End and the record's server name is emptied, so nothing of the
    // earlier name survives.
    EXPECT_EQ(page.Next(), WizardStep::End);
    EXPECT_TRUE(record.wizardServerName.empty());
}

// Tab and Shift+Tab go round each page's controls once, in reading order
// (Next waits for the page's fields, the options for a choice).
TEST(WizardPages, TabGoesRoundEachPageInReadingOrder)
{
    TempProgramFolder home;
    WizardRecord record;
    WizardWelcomePage welcome(record);
    WizardServerPage server(record);
    WizardLocalPage local(record);
    WizardRemotePage remote(record);
    const std::pair<QDialog*, std::vector<std::string>> pages[] = {
        {&welcome, {"cmdNext", "CmdCancel"}},
        {&server, {"txtServer", "txtVersion", "CmbOS", "optLocal", "optRemote", "cmdBack", "CmdCancel"}},
        {&local, {"txtFilename", "cmdBrowse", "cmdBack", "CmdCancel"}},
        {&remote, {"txtRemoteHost", "txtUsername", "txtPassword", "txtFolder", "cmdBack", "CmdCancel"}},
    };
    // Each page is shown for its own round and hidden after it, so only one page holds focus at a
    // time; an empty fault string means the cycle matched in both directions.
    for (const auto& [page, order] : pages) {
        page->show();
        EXPECT_EQ(ReadingRoundFault(*page, order), "") << page->objectName().toStdString();
        page->hide();
    }
}

// Alt+N, pressed anywhere on a page, is Next.
TEST(WizardPages, NextHasTheAccessKeyN)
{
    TempProgramFolder home;
    WizardRecord record;
    WizardWelcomePage welcome(record);
    WizardServerPage server(record);
    const std::pair<QDialog*, std::function<void(QDialog&)>> pages[] = {
        {&welcome, [](QDialog&) {}},
        {&server, [](QDialog& page) { FillServerPage(page, {.remote = false}); }},
    };
    for (const auto& [page, fill] : pages) {
        SCOPED_TRACE(page->objectName().toStdString());
        page->show();
        page->activateWindow();
        // Key events go to the active window, so the page must really be active before the key is
        // sent.
        ASSERT_TRUE(QTest::qWaitForWindowActive(page));
        fill(*page);
        // '&' is stripped because it marks the access-key letter in the button text.
        EXPECT_EQ(ControlOf<QPushButton>(*page, "cmdNext")->text().remove('&'), "Next >");
        // The key goes to whichever control has focus, which shows the shortcut works from
        // anywhere on the page.
        QTest::keyClick(page->focusWidget() ? page->focusWidget() : page, Qt::Key_N, Qt::AltModifier);
        // An access key presses its button as a click of the mouse does,
        // shown pressed for a moment.
        EXPECT_TRUE(QTest::qWaitFor([page = page] { return page->result() == QDialog::Accepted; }, 5000));
        EXPECT_FALSE(page->isVisible());
    }
}

TEST(WizardPages, ServerPageNextNeedsNameSystemAndChoice)
{
    TempProgramFolder home;
    // Each case fills some fields and states whether Next should then be enabled.
    struct Case {
        const char* name;
        const char* version;  // nullptr: none chosen
        const char* os;
        const char* option;
        bool enabled;
    };
    // An empty or blank name, a missing system or a missing local/remote choice keeps Next
    // disabled; a missing version alone does not.
    const Case cases[] = {
        {"", "2.0.49", "Windows", "optLocal", false},
        {"   ", "2.0.49", "Windows", "optLocal", false},
        {"Web", "2.0.49", nullptr, "optRemote", false},
        {"Web", "2.0.49", "Windows", nullptr, false},
        {"Web", nullptr, "Linux / Unix", "optRemote", true},
        {"Web", "1.3.29", "Windows", "optLocal", true},
    };
    for (const auto& c : cases) {
        WizardRecord record;
        WizardServerPage page(record);
        page.show();
        // A fresh page starts with Next disabled, before anything is typed.
        EXPECT_FALSE(Enabled(page, "cmdNext"));
        Type(page, "txtServer", c.name);
        if (c.version)
            Choose(page, "txtVersion", c.version);
        if (c.os)
            Choose(page, "CmbOS", c.os);
        if (c.option)
            Click(page, c.option);
        EXPECT_EQ(Enabled(page, "cmdNext"), c.enabled) << c.name << " " << (c.os ? c.os : "-");
    }
}

TEST(WizardPages, ServerPageOffersTheWizardsVersions)
{
    WizardRecord record;
    WizardServerPage page(record);
    auto& versions = *ControlOf<QComboBox>(page, "txtVersion");
    // The version list is fixed, not editable and starts with nothing selected; only a few
    // positions are spot-checked.
    ASSERT_EQ(versions.count(), 37);
    EXPECT_EQ(versions.itemText(0), "1.1.1");
    EXPECT_EQ(versions.itemText(21), "1.3.29");
    EXPECT_EQ(versions.itemText(36), "2.0.49");
    EXPECT_FALSE(versions.isEditable());
    EXPECT_EQ(versions.currentIndex(), -1);
    auto& systems = *ControlOf<QComboBox>(page, "CmbOS");
    EXPECT_EQ(systems.count(), 2);
    EXPECT_EQ(systems.itemText(1), "Linux / Unix");
}

TEST(WizardPages, ServerPageRefusesSampleAndTakenNames)
{
    TempProgramFolder home;
    // Creates a Backup folder and a [Known] ini section so that those names, in any letter case,
    // count as taken.
    home.Write("Backup/Web-01-01-2020-00-00-00.conf", "x");
    home.Write("Corvale.ini", "[Known]\nCONNECT_TYPE=0\n");
    const std::string sample = "Sorry Server Name Sample Already Assigned By System";
    const std::string taken = "Server name already exists.";
    struct Case {
        const char* name;
        std::string message;
        bool recordChanged;
    };
    // Any casing or padding of "sample" gets the sample message. Names clashing with the folder's
    // contents, and names with a slash or "..", get the taken message.
    const Case cases[] = {
        {"SAMPLE", sample, false},     {" sample ", sample, false}, {"Sample", sample, false},
        {"Backup", taken, true},       {"corvale.ini", taken, true}, {"known", taken, true},
        {"a/b", taken, true},          {"..", taken, true},
    };
    for (const auto& c : cases) {
        WizardRecord record;
        record.wizardServerName = "before";
        WizardServerPage page(record);
        page.show();
        MessageScript messages;
        // The page must stay up after Next with exactly one error box titled Corvale.
        FillServer(page, c.name, false);
        EXPECT_TRUE(page.isVisible()) << c.name;
        ASSERT_EQ(messages.Asked().size(), 1u) << c.name;
        EXPECT_EQ(messages.Asked()[0].text, c.message) << c.name;
        EXPECT_EQ(messages.Asked()[0].title, "Corvale");
        EXPECT_EQ(messages.Asked()[0].icon, MsgIcon::Error);
        // Taken names have already reached the record when the message is raised; sample names
        // leave it at "before".
        EXPECT_EQ(record.wizardServerName, c.recordChanged ? c.name : "before") << c.name;
    }
}

// Next takes an httpd.conf by any name that contains it, and any file named
// *.conf (a distribution's apache2.conf); where it stays disabled for a
// path, the page says why.
TEST(WizardPages, LocalPageNextNeedsAnExistingConfigFile)
{
    TempProgramFolder home;
    home.Write("conf/httpd.conf.bak", "x");
    // Each pair is a path and whether Next is enabled for it. Upper-case HTTPD.CONF, a name
    // without .conf, a bare ".conf" and a folder are refused. A name ending in .conf or containing
    // httpd.conf is taken, existing or not.
    const std::pair<QString, bool> enabling[] = {
        {"", false},
        {"   ", false},
        {"/etc/apache2/HTTPD.CONF", false},
        {"/etc/apache2/envvars", false},
        {"/etc/apache2/.conf", false},
        {"/etc/apache2/conf.d/", false},
        {"/etc/apache2/apache2.conf", true},
        {"/etc/apache2/sites-available/000-default.conf", true},
        {"/srv/httpd.conf", true},
        {QString::fromStdString(home.PathOf("conf/httpd.conf.bak")), true},
    };
    WizardRecord record;
    WizardLocalPage page(record);
    page.show();
    for (const auto& [path, enabled] : enabling) {
        Type(page, "txtFilename", path);
        EXPECT_EQ(Enabled(page, "cmdNext"), enabled) << path.toStdString();
        const auto& hint = *ControlOf<QLabel>(page, "lblNextHint");
        // The hint shows only for a non-empty path that keeps Next disabled, and its text is
        // always kNextHint.
        EXPECT_EQ(hint.isVisible(), !enabled && !path.trimmed().isEmpty()) << path.toStdString();
        EXPECT_EQ(hint.text().toStdString(), WizardLocalPage::kNextHint);
    }

    MessageScript messages;
    // This path passes the name test, so the missing file is only caught when Next is clicked; the
    // page stays and the record stays empty.
    Type(page, "txtFilename", QString::fromStdString(home.PathOf("conf/missing/httpd.conf")));
    Click(page, "cmdNext");
    EXPECT_TRUE(page.isVisible());
    ASSERT_EQ(messages.Asked().size(), 1u);
    EXPECT_EQ(messages.Asked()[0].text, "File Not Found! Please verify the path you entered.");
    EXPECT_EQ(messages.Asked()[0].title, "Connection Wizard");
    EXPECT_TRUE(record.wizardLocalConf.empty());

    // What would hang the copy or fill memory is refused here, saying why.
    ASSERT_EQ(::mkfifo(home.PathOf("conf/fifo.conf").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", home.PathOf("conf/zero.conf"));
    home.Write("conf/huge.conf", "x");
    // One byte over kMaxConfigFileBytes is enough to be refused; resize_file sets that size
    // without writing the contents.
    fs::resize_file(home.PathOf("conf/huge.conf"), kMaxConfigFileBytes + 1);
    const std::pair<const char*, std::string> refused[] = {
        {"conf/fifo.conf", "\"" + home.PathOf("conf/fifo.conf") + "\" is not a regular file"},
        {"conf/zero.conf", "\"" + home.PathOf("conf/zero.conf") + "\" is not a regular file"},
        {"conf/huge.conf", kTextConfigTooLarge},
    };
    for (const auto& [file, text] : refused) {
        // A fresh MessageScript for each file, so each refusal is counted on its own.
        MessageScript refusal;
        Type(page, "txtFilename", QString::fromStdString(home.PathOf(file)));
        Click(page, "cmdNext");
        EXPECT_TRUE(page.isVisible()) << file;
        ASSERT_EQ(refusal.Asked().size(), 1u) << file;
        EXPECT_EQ(refusal.Asked()[0].text, text);
        EXPECT_EQ(refusal.Asked()[0].title, "Connection Wizard");
        EXPECT_TRUE(record.wizardLocalConf.empty()) << file;
    }

    // A name that merely contains httpd.conf is taken: Next closes the page with Connecting as the
    // next step and stores the full path.
    Type(page, "txtFilename", QString::fromStdString(home.PathOf("conf/httpd.conf.bak")));
    Click(page, "cmdNext");
    EXPECT_EQ(page.Next(), WizardStep::Connecting);
    EXPECT_EQ(record.wizardLocalConf, home.PathOf("conf/httpd.conf.bak"));
}

// What the chooser lists as configuration files, Next takes.
TEST(WizardPages, LocalPageChooserListsConfigurationFiles)
{
    TempProgramFolder home;
    home.Write("conf/apache2.conf", "x");
    WizardRecord record;
    WizardLocalPage page(record);
    page.show();
    QString folder;
    QStringList filters;
    // QFileDialog runs its own modal loop, so a zero-delay timer queued before the click inspects
    // it from inside that loop. It waits for the dialog to become the active modal widget, reads
    // its start folder and filters, selects the file and accepts.
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(WaitFor([] { return qobject_cast<QFileDialog*>(QApplication::activeModalWidget()); }));
        auto* chooser = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        folder = chooser->directory().absolutePath();
        filters = chooser->nameFilters();
        chooser->selectFile(QString::fromStdString(home.PathOf("conf/apache2.conf")));
        static_cast<QDialog*>(chooser)->accept();
    });
    Click(page, "cmdBrowse");
    // The chooser opens in /etc/apache2 when that exists on the test machine, otherwise at the
    // file system root.
    EXPECT_EQ(folder, QDir("/etc/apache2").exists() ? "/etc/apache2" : QDir::rootPath());
    ASSERT_EQ(filters.size(), 2);
    // Two filters: *.conf first, everything second.
    EXPECT_TRUE(filters[0].endsWith("(*.conf)"));
    EXPECT_TRUE(filters[1].endsWith("(*)"));
    EXPECT_EQ(Box(page, "txtFilename"), home.PathOf("conf/apache2.conf"));
    EXPECT_TRUE(Enabled(page, "cmdNext"));
}

TEST(WizardPages, RemotePageNextNeedsHostUserAndFolder)
{
    WizardRecord record;
    WizardRemotePage page(record);
    page.show();
    // Opening the page writes its defaults, port 21 and folder "/", into the record itself, not
    // only into the boxes.
    EXPECT_EQ(record.wizardPortNumber, "21");
    EXPECT_EQ(record.wizardRemoteFolder, "/");
    EXPECT_EQ(Box(page, "txtPort"), "21");
    EXPECT_EQ(Box(page, "txtFolder"), "/");
    // The port box is hidden, yet its value is what the record receives.
    EXPECT_FALSE(ControlOf<QLineEdit>(page, "txtPort")->isVisible());
    EXPECT_EQ(ControlOf<QLineEdit>(page, "txtPassword")->echoMode(), QLineEdit::Password);
    EXPECT_FALSE(Enabled(page, "cmdNext"));
    Type(page, "txtRemoteHost", "127.0.0.1");
    EXPECT_FALSE(Enabled(page, "cmdNext"));
    Type(page, "txtUsername", "admin");
    EXPECT_TRUE(Enabled(page, "cmdNext"));  // the password may be empty
    // A blank folder disables Next again, while the password may stay empty.
    Type(page, "txtFolder", "  ");
    EXPECT_FALSE(Enabled(page, "cmdNext"));
    Type(page, "txtFolder", " /etc/apache ");
    Type(page, "txtPassword", "pw");
    Click(page, "cmdNext");
    EXPECT_EQ(page.Next(), WizardStep::Connecting);
    EXPECT_EQ(record.wizardRemoteHost, "127.0.0.1");
    EXPECT_EQ(record.wizardUserName, "admin");
    EXPECT_EQ(record.wizardPassword, "pw");
    EXPECT_EQ(record.wizardRemoteFolder, " /etc/apache ");  // as typed
    EXPECT_EQ(record.wizardPortNumber, "21");
}

// Cancel on any page ends the wizard as cancelled.
TEST(ConnectionWizard, CancelOnAnyPage)
{
    // Each case names the page where Cancel is clicked and the pages shown up to it. The server
    // page is filled as remote only when frmRemote is the target, so the right third page appears.
    const std::pair<const char*, Names> cases[] = {
        {"frmWelcome", {"frmWelcome"}},
        {"frmConnect", {"frmWelcome", "frmConnect"}},
        {"frmLocal", {"frmWelcome", "frmConnect", "frmLocal"}},
        {"frmRemote", {"frmWelcome", "frmConnect", "frmRemote"}},
    };
    for (const auto& [last, pages] : cases) {
        TempProgramFolder home;
        WizardRecord record;
        PageDriver driver;
        for (const auto& name : pages) {
            // Init-captures copy the loop values into each handler, because the handlers run
            // later, inside RunConnectionWizard.
            driver.Then(name.c_str(), [&, name = name, last = last](QDialog& page) {
                if (name == last)
                    Click(page, "CmdCancel");
                else if (name == "frmWelcome")
                    Click(page, "cmdNext");
                else
                    FillServer(page, "Web", std::string(last) == "frmRemote");
            });
        }
        // A cancelled run returns false, empties the name and version in the record and writes no
        // ini file.
        EXPECT_FALSE(RunConnectionWizard(record)) << last;
        ExpectRanThrough(driver, pages);
        EXPECT_TRUE(record.wizardServerName.empty()) << last;
        EXPECT_TRUE(record.wizardApacheVersion.empty()) << last;
        EXPECT_FALSE(fs::exists(home.PathOf("Corvale.ini"))) << last;
    }
}

TEST(ConnectionWizard, NewLocalServerFromStartToFinish)
{
    TempProgramFolder home;
    home.Write("live/httpd.conf", "Listen 80\r\n");
    WizardRecord record;
    PageDriver driver;
    // A full local run: the padded name is trimmed to "Web One", the file is copied byte for byte
    // into that server's WorkArea (CRLF included), and the ini gets a section with the chosen
    // version and system.
    WalkNewServer(driver, {.name = "  Web One  ", .remote = false,
                                 .localFile = QString::fromStdString(home.PathOf("live/httpd.conf"))});
    WalkTransfer(driver, [](QDialog& page) {
        EXPECT_EQ(page.windowTitle(), "Connection Wizard");
        EXPECT_EQ(Text(page, "lblCaption"), "Establish Connection");
        EXPECT_EQ(Text(page, "Label2"), "The wizard will now attempt to connect to the Apache server and retrieve "
                                        "configuration information.");
        EXPECT_EQ(Text(page, "lblConnStatus"), "Connection To Server Web One established.");
        // Back is hidden on the connecting page.
        EXPECT_FALSE(ControlOf<QWidget>(page, "cmdBack")->isVisible());
    });
    EXPECT_TRUE(RunConnectionWizard(record));
    ExpectRanThrough(driver, {"frmWelcome", "frmConnect", "frmLocal", "frmConnecting"});
    EXPECT_EQ(record.wizardServerName, "Web One");
    EXPECT_EQ(home.Read("Web One/WorkArea/httpd.conf"), "Listen 80\r\n");
    const std::string ini = home.Read("Corvale.ini");
    EXPECT_NE(ini.find("[Web One]"), std::string::npos);
    EXPECT_NE(ini.find("APACHE_VERSION=2.0.49"), std::string::npos);
    EXPECT_NE(ini.find("OS_TYPE=Linux / Unix"), std::string::npos);
}

TEST(ConnectionWizard, ClosingTheTransferWindowKeepsNoServer)
{
    TempProgramFolder home;
    home.Write("live/httpd.conf", "Listen 80\r\n");
    WizardRecord record;
    PageDriver driver;
    WalkNewServer(driver, {.remote = false, .localFile = QString::fromStdString(home.PathOf("live/httpd.conf"))});
    driver.Then("frmConnecting", [](QDialog& page) {
        // Closing the window instead of clicking counts as not finishing: the run returns false,
        // and neither the server folder nor the ini remains.
        page.close();
    }, FinishOffered);
    EXPECT_FALSE(RunConnectionWizard(record));
    ExpectRanThrough(driver, {"frmWelcome", "frmConnect", "frmLocal", "frmConnecting"});
    EXPECT_FALSE(fs::exists(home.PathOf("Web")));
    EXPECT_FALSE(fs::exists(home.PathOf("Corvale.ini")));
}

// Back and Next show what was stored at the last Next or Back of each page,
// never entries that were not stored.
TEST(ConnectionWizard, BackAndNextKeepTheRecord)
{
    TempProgramFolder home;
    WizardRecord record;
    PageDriver driver;
    driver.Then("frmWelcome", [](QDialog& page) { Click(page, "cmdNext"); });
    driver.Then("frmConnect", [](QDialog& page) { FillServer(page, "Web", true); });
    driver.Then("frmRemote", [](QDialog& page) {
        Type(page, "txtRemoteHost", "ftp.example.org");
        Type(page, "txtUsername", "admin");
        Type(page, "txtPassword", "pw");
        Type(page, "txtFolder", "/etc/apache");
        // The remote entries are left by Back; the next visit shows them again.
        Click(page, "cmdBack");
    });
    driver.Then("frmConnect", [](QDialog& page) {
        EXPECT_EQ(Box(page, "txtServer"), "Web");
        EXPECT_EQ(Chosen(page, "txtVersion"), "2.0.49");
        EXPECT_EQ(Chosen(page, "CmbOS"), "Linux / Unix");
        EXPECT_TRUE(Checked(page, "optRemote"));
        // Back from the server page does not keep this edit: the next visit shows "Web" again.
        Type(page, "txtServer", "Changed but not stored");
        Click(page, "cmdBack");
    });
    driver.Then("frmWelcome", [](QDialog& page) { Click(page, "cmdNext"); });
    driver.Then("frmConnect", [](QDialog& page) {
        EXPECT_EQ(Box(page, "txtServer"), "Web");
        EXPECT_TRUE(Checked(page, "optRemote"));
        Click(page, "cmdNext");
    });
    driver.Then("frmRemote", [](QDialog& page) {
        EXPECT_EQ(Box(page, "txtRemoteHost"), "ftp.example.org");
        EXPECT_EQ(Box(page, "txtUsername"), "admin");
        EXPECT_EQ(Box(page, "txtPassword"), "pw");
        EXPECT_EQ(Box(page, "txtFolder"), "/etc/apache");
        // No ini gives Web a port, so the box holds 21.
        EXPECT_EQ(Box(page, "txtPort"), "21");
        Click(page, "cmdBack");
    });
    driver.Then("frmConnect", [](QDialog& page) {
        Click(page, "optLocal");
        Click(page, "cmdNext");
    });
    driver.Then("frmLocal", [](QDialog& page) {
        // The path typed before Back is shown again when the local page is reached a second time.
        Type(page, "txtFilename", "/srv/httpd.conf");
        Click(page, "cmdBack");
    });
    driver.Then("frmConnect", [](QDialog& page) {
        EXPECT_TRUE(Checked(page, "optLocal"));
        Click(page, "cmdNext");
    });
    driver.Then("frmLocal", [](QDialog& page) {
        EXPECT_EQ(Box(page, "txtFilename"), "/srv/httpd.conf");
        Click(page, "CmdCancel");
    });
    EXPECT_FALSE(RunConnectionWizard(record));
    ExpectRanThrough(driver, {"frmWelcome", "frmConnect", "frmRemote", "frmConnect", "frmWelcome", "frmConnect",
                              "frmRemote", "frmConnect", "frmLocal", "frmConnect", "frmLocal"});
}

// The hidden port box holds the port Corvale.ini gives the server's name
// before it is added, and "21" for any other name, also after Back to a
// name of each kind, and the page tells it; the record takes the box's port.
TEST(ConnectionWizard, TheHiddenPortFollowsTheServerName)
{
    TempProgramFolder home;
    // Only Web has a port in the ini. The rounds go Web, Mail, Web, so the box must change back
    // after each Back rather than keep its first value.
    home.Write("Corvale.ini", "[Web]\nPORT_NUMBER=2121\n");
    WizardRecord record;
    PageDriver driver;
    driver.Then("frmWelcome", [](QDialog& page) { Click(page, "cmdNext"); });
    const std::pair<const char*, const char*> names[] = {{"Web", "2121"}, {"Mail", "21"}, {"Web", "2121"}};
    for (const auto& [name, port] : names) {
        driver.Then("frmConnect", [name = name](QDialog& page) { FillServer(page, name, true); });
        driver.Then("frmRemote", [&record, name = name, port = port](QDialog& page) {
            EXPECT_EQ(Box(page, "txtPort"), port) << name;
            EXPECT_TRUE(Text(page, "lblPort").contains(QString("FTP port %1.").arg(port))) << name;
            Type(page, "txtRemoteHost", "ftp.example.org");
            Type(page, "txtUsername", "admin");
            Click(page, "cmdBack");
            // Checked after Back, so the record holds the box's port as soon as the page is left.
            EXPECT_EQ(record.wizardPortNumber, port) << name;
        });
    }
    driver.Then("frmConnect", [](QDialog& page) { Click(page, "CmdCancel"); });
    EXPECT_FALSE(RunConnectionWizard(record));
    ExpectRanThrough(driver, {"frmWelcome", "frmConnect", "frmRemote", "frmConnect", "frmRemote", "frmConnect",
                              "frmRemote", "frmConnect"});
    // The cancelled run leaves the ini byte for byte as written.
    EXPECT_EQ(home.Read("Corvale.ini"), "[Web]\nPORT_NUMBER=2121\n");
}

TEST(ConnectionWizard, SecondRunStartsEmpty)
{
    TempProgramFolder home;
    WizardRecord record;
    // A record filled as if by an earlier run; every page must still start empty or at its
    // default, and uploadMode must end cleared.
    record.wizardServerName = "Old";
    record.wizardApacheVersion = "1.3.29";
    record.wizardOSType = "Windows";
    record.wizardIsRemote = true;
    record.wizardRemoteHost = "old.example.org";
    record.wizardUserName = "olduser";
    record.wizardPassword = "oldpw";
    record.wizardPortNumber = "2121";
    record.wizardRemoteFolder = "/old";
    record.wizardLocalConf = "/old/httpd.conf";
    record.uploadMode = true;
    PageDriver driver;
    driver.Then("frmWelcome", [](QDialog& page) {
        EXPECT_EQ(Text(page, "lblCaption"), "Welcome to Corvale connection wizard");
        Click(page, "cmdNext");
    });
    driver.Then("frmConnect", [](QDialog& page) {
        EXPECT_EQ(Box(page, "txtServer"), "");
        EXPECT_EQ(ControlOf<QComboBox>(page, "txtVersion")->currentIndex(), -1);
        EXPECT_EQ(ControlOf<QComboBox>(page, "CmbOS")->currentIndex(), -1);
        EXPECT_FALSE(Checked(page, "optLocal"));
        EXPECT_FALSE(Checked(page, "optRemote"));
        FillServer(page, "New", true);
    });
    driver.Then("frmRemote", [](QDialog& page) {
        EXPECT_EQ(Box(page, "txtRemoteHost"), "");
        EXPECT_EQ(Box(page, "txtUsername"), "");
        EXPECT_EQ(Box(page, "txtPassword"), "");
        EXPECT_EQ(Box(page, "txtPort"), "21");
        EXPECT_EQ(Box(page, "txtFolder"), "/");
        Click(page, "cmdBack");
    });
    driver.Then("frmConnect", [](QDialog& page) {
        Click(page, "optLocal");
        Click(page, "cmdNext");
    });
    driver.Then("frmLocal", [](QDialog& page) {
        EXPECT_EQ(Box(page, "txtFilename"), "");
        Click(page, "CmdCancel");
    });
    EXPECT_FALSE(RunConnectionWizard(record));
    ExpectRanThrough(driver, {"frmWelcome", "frmConnect", "frmRemote", "frmConnect", "frmLocal"});
    EXPECT_FALSE(record.uploadMode);
}

// The wizard is sized once: every page of a run, the transfer page at its
// end included, shows at the same size, which holds each page whole (its
// texts wrapped at that width).
TEST(ConnectionWizard, EveryPageOfARunShowsAtOneSizeThatHoldsIt)
{
    TempProgramFolder home;
    home.Write("live/httpd.conf", "Listen 80\r\n");
    WizardRecord record;
    PageDriver driver;
    std::vector<std::pair<std::string, QSize>> shown;
    // Records each page's size and checks that it holds the layout. Posted layout requests are
    // flushed first so the minimum reflects the current texts. When the layout wraps text, the
    // height needed at the page's actual width is used.
    const auto look = [&](QDialog& page) {
        const std::string name = page.objectName().toStdString();
        shown.emplace_back(name, page.size());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QSize needed = page.layout()->totalMinimumSize();
        if (page.layout()->hasHeightForWidth())
            needed.setHeight(std::max(needed.height(), page.layout()->totalHeightForWidth(page.width())));
        EXPECT_GE(page.width(), needed.width()) << name;
        EXPECT_GE(page.height(), needed.height()) << name;
    };
    driver.Then("frmWelcome", [&](QDialog& page) {
        look(page);
        Click(page, "cmdNext");
    });
    driver.Then("frmConnect", [&](QDialog& page) {
        look(page);
        FillServer(page, "Web", true);
    });
    driver.Then("frmRemote", [&](QDialog& page) {
        look(page);
        Click(page, "cmdBack");
    });
    driver.Then("frmConnect", [&](QDialog& page) {
        look(page);
        Click(page, "optLocal");
        Click(page, "cmdNext");
    });
    driver.Then("frmLocal", [&](QDialog& page) {
        look(page);
        Type(page, "txtFilename", QString::fromStdString(home.PathOf("live/httpd.conf")));
        Click(page, "cmdNext");
    });
    // WalkTransfer also runs look on the connecting page, which makes six recorded sizes.
    WalkTransfer(driver, look);
    EXPECT_TRUE(RunConnectionWizard(record));
    ExpectRanThrough(driver, {"frmWelcome", "frmConnect", "frmRemote", "frmConnect", "frmLocal", "frmConnecting"});
    ASSERT_EQ(shown.size(), 6u);
    // Every recorded size is compared with the first page's.
    for (const auto& [name, size] : shown)
        EXPECT_EQ(size, shown.front().second) << name << " is " << size.width() << "x" << size.height();
}

}  // namespace
}  // namespace corvale::test::wizard_pages_test
