/*
 * Drives the "Connection" property page through FrameFixture on the server nodes of a frame built
 * over a temporary program folder. SetUp adds a local server and a remote one with a scrambled
 * password, installs working copies for them and for Sample, and registers the page class. Each
 * test opens the page for a node, changes controls, calls Apply on the sheet, and then compares
 * Corvale.ini, messages, enabled states and tooltips with what is expected.
 */
#include "support/PageDriver.h"

#include "support/FileSizeLimit.h"

#include "frame/DirectiveTooltips.h"
#include "connections/StoredPassword.h"
#include "connections/ui/ConnectionPage.h"
#include "connections/ui/ConnectionPages.h"
#include "platform/ProgramFolder.h"
#include "platform/Profile.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace corvale::test::connection_page_test {
namespace {

// A one-line working copy with CRLF line ends.
const std::string kConf = Crlf({"ServerAdmin admin@example.test"});

class ConnectionPageTest : public FrameFixture {
protected:
    void SetUp() override
    {
        home.AddServer("Local", "1.3.29", false, "Windows");
        home.AddServer("Far", "2.0.47", true);
        // The password is stored scrambled, the form the page reads back.
        profile::WriteString("Far", "PASSWORD", ScramblePassword("s3cret"), home.IniPath());
        for (const char* server : {"Local", "Far", "Sample"})
            home.InstallWorkingCopy(server, kConf);
        // Registers the connection page classes and lists "ppgConnections", so the sheet opens
        // that page.
        RegisterConnectionPages(harness.snapIn->PageClasses());
        harness.snapIn->pages.push_back("ppgConnections");
    }

    ConnectionPage* Open(ScopeNode& node) { return OpenPage<ConnectionPage>(node); }
    ConnectionPage* OpenServer(const std::string& server) { return Open(harness.ServerNode(home, server)); }
    std::string Ini() const { return home.Read("Corvale.ini"); }
    // The "#none#" default tells a missing key apart from one that is empty.
    std::string Key(const std::string& server, const std::string& key) const
    {
        return profile::ReadString(server, key, "#none#", home.IniPath());
    }

};

// The version list holds 37 entries, from 1.1.1 to 2.0.49, and the system list two.
TEST_F(ConnectionPageTest, IsRegisteredAsTheConnectionPage)
{
    ConnectionPage* page = OpenServer("Far");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(sheet->PageTitle(0), "Connection");
    EXPECT_EQ(sheet->PageClass(0), "ppgConnections");
    EXPECT_EQ(ControlOf<QGroupBox>(page, "fraSettings")->title(), "Settings");
    const auto* versions = ControlOf<QComboBox>(page, "cmbVersion");
    EXPECT_EQ(versions->count(), 37);
    EXPECT_EQ(versions->itemText(0), "1.1.1");
    EXPECT_EQ(versions->itemText(36), "2.0.49");
    EXPECT_EQ(ControlOf<QComboBox>(page, "CmbOS")->count(), 2);
}

// A remote server shows every stored key, with the server name read-only and the password
// unscrambled. Six mask characters show the six letters of "s3cret".
TEST_F(ConnectionPageTest, ARemoteServerShowsItsStoredSettings)
{
    ConnectionPage* page = OpenServer("Far");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->ServerName(), "Far");
    EXPECT_EQ(ControlOf<QLineEdit>(page, "txtServer")->text(), "Far");
    EXPECT_FALSE(Enabled(*page, "txtServer"));
    EXPECT_EQ(ControlOf<QComboBox>(page, "cmbVersion")->currentText(), "2.0.47");
    EXPECT_EQ(ControlOf<QComboBox>(page, "CmbOS")->currentText(), "Linux / Unix");
    EXPECT_EQ(ControlOf<QLineEdit>(page, "txtRemoteHost")->text(), "ftp.example.test");
    EXPECT_EQ(ControlOf<QLineEdit>(page, "txtUsername")->text(), "webmaster");
    EXPECT_EQ(ControlOf<QLineEdit>(page, "txtPassword")->text(), "s3cret");
    EXPECT_EQ(ControlOf<QLineEdit>(page, "txtPassword")->displayText(), "******");
    EXPECT_EQ(ControlOf<QLineEdit>(page, "txtFolder")->text(), "/etc/apache");
    for (const char* name : {"txtRemoteHost", "lblPassword"})
        EXPECT_TRUE(Enabled(*page, name)) << name;
    const auto* context = dynamic_cast<SheetContext*>(sheet->Context());
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(context->selection.currentServerName, "Far");
    EXPECT_EQ(context->selection.helpFilePath, home.PathOf("Corvale.chm"));
}

// Apply trims the edited values and writes the server's keys, the untouched ones keeping their
// values. The working copy, the notifications and the messages all stay unchanged.
TEST_F(ConnectionPageTest, ApplyWritesTheServersKeysAndNothingElse)
{
    ConnectionPage* page = OpenServer("Far");
    ASSERT_NE(page, nullptr);
    const std::string workingCopy = home.Read(FrameHome::WorkingCopyOf("Far"));
    // The blanks around the value are trimmed before it is stored.
    Type(*page, "txtFolder", "  /srv/apache2  ");
    Type(*page, "txtRemoteHost", " ftp2.example.test ");
    ControlOf<QComboBox>(page, "CmbOS")->setCurrentText("Windows");
    ControlOf<QComboBox>(page, "cmbVersion")->setCurrentText("1.3.29");
    EXPECT_TRUE(sheet->IsApplyEnabled());
    sheet->Apply();
    Pump();
    EXPECT_EQ(Key("Far", "APACHE_VERSION"), "1.3.29");
    EXPECT_EQ(Key("Far", "OS_TYPE"), "Windows");
    EXPECT_EQ(Key("Far", "REMOTE_FOLDER"), "/srv/apache2");
    EXPECT_EQ(Key("Far", "REMOTE_HOST"), "ftp2.example.test");
    EXPECT_EQ(Key("Far", "USERNAME"), "webmaster");
    EXPECT_EQ(Key("Far", "PASSWORD"), ScramblePassword("s3cret"));
    EXPECT_EQ(Key("Far", "PORT_NUMBER"), "21");
    EXPECT_EQ(Key("Far", "CONNECT_TYPE"), "1");
    EXPECT_EQ(Key("Far", "SERVER_NAME"), "Far");
    // The password never stands in the file as typed.
    EXPECT_EQ(Ini().find("s3cret"), std::string::npos);
    // No model, working copy or notification.
    EXPECT_EQ(home.Read(FrameHome::WorkingCopyOf("Far")), workingCopy);
    EXPECT_TRUE(harness.snapIn->notifications.empty());
    EXPECT_TRUE(messages.asked.empty());
}

// Apply rewrites only the keys whose text the user changed, so stored values that differ from what
// the controls show stay as they are.
TEST_F(ConnectionPageTest, ApplyRewritesOnlyTheKeysTheUserEdited)
{
    // Values as a hand-edited Corvale.ini may hold them.
    profile::WriteString("Far", "USERNAME", "  webmaster ", home.IniPath());
    profile::WriteString("Far", "OS_TYPE", "linux / unix", home.IniPath());
    ConnectionPage* page = OpenServer("Far");
    ASSERT_NE(page, nullptr);
    const std::string before = Ini();
    Type(*page, "txtUsername", "other");
    // Typing the value back leaves nothing changed, so the Apply below leaves the file byte for
    // byte as it was.
    Type(*page, "txtUsername", "webmaster");
    sheet->Apply();
    EXPECT_EQ(Ini(), before);
    Type(*page, "txtFolder", "/srv/apache2");
    sheet->Apply();
    std::string expected = before;
    const std::string folder = "REMOTE_FOLDER=/etc/apache";
    ASSERT_NE(expected.find(folder), std::string::npos);
    // The expected file is the earlier one with only the REMOTE_FOLDER line swapped.
    expected.replace(expected.find(folder), folder.size(), "REMOTE_FOLDER=/srv/apache2");
    EXPECT_EQ(Ini(), expected);
}

// The keys edited go into Corvale.ini in one write, or none does: with room
// on the disk for the file with one of two edits, neither is written. The
// Apply says so once, naming the file and the server, and keeps the edits
// for the next Apply, which writes them.
TEST_F(ConnectionPageTest, AnApplyThatCannotWriteTheFileSaysSoAndWritesNothing)
{
    ConnectionPage* page = OpenServer("Far");
    ASSERT_NE(page, nullptr);
    const std::string before = Ini();
    Type(*page, "txtRemoteHost", "ftp2.example.test");
    Type(*page, "txtFolder", "/etc/apache2");
    {
        // The limit is one byte over the current size, too small for the file with either edit.
        // The scope lifts it before the second Apply.
        const FileSizeLimit full(before.size() + 1);
        sheet->Apply();
        Pump();
    }
    EXPECT_EQ(Ini(), before);
    ASSERT_EQ(messages.asked.size(), 1u);
    EXPECT_EQ(messages.asked[0].text,
              "\"" + corvale::IniPath() + "\" could not be written: your changes were not saved (server \"Far\").");
    EXPECT_EQ(messages.asked[0].icon, MsgIcon::Error);
    // Apply stays enabled, so the edits are kept for another try.
    EXPECT_TRUE(sheet->IsApplyEnabled());

    sheet->Apply();
    Pump();
    EXPECT_EQ(Key("Far", "REMOTE_HOST"), "ftp2.example.test");
    EXPECT_EQ(Key("Far", "REMOTE_FOLDER"), "/etc/apache2");
    // The retry writes both keys, shows no new message and disables Apply.
    EXPECT_EQ(messages.asked.size(), 1u);
    EXPECT_FALSE(sheet->IsApplyEnabled());
}

// Blanks around a password are kept, unlike the other fields, and the page shows the password the
// same way when opened again.
TEST_F(ConnectionPageTest, APasswordIsStoredAsTyped)
{
    ConnectionPage* page = OpenServer("Far");
    ASSERT_NE(page, nullptr);
    Type(*page, "txtPassword", " pass word ");
    sheet->Apply();
    EXPECT_EQ(UnscramblePassword(Key("Far", "PASSWORD")), " pass word ");
    sheet->close();
    Pump();
    EXPECT_EQ(ControlOf<QLineEdit>(OpenServer("Far"), "txtPassword")->text(), " pass word ");
}

// For a local server the remote boxes and labels are disabled and empty. Apply writes the version
// and system, no remote key appears, and LOCAL_CONF points at live/Local/httpd.conf.
TEST_F(ConnectionPageTest, ALocalServerWritesOnlyItsVersionAndSystem)
{
    ConnectionPage* page = OpenServer("Local");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(ControlOf<QComboBox>(page, "cmbVersion")->currentText(), "1.3.29");
    EXPECT_EQ(ControlOf<QComboBox>(page, "CmbOS")->currentText(), "Windows");
    for (const char* name : {"txtRemoteHost", "txtUsername", "txtPassword", "txtFolder"}) {
        EXPECT_FALSE(Enabled(*page, name)) << name;
        EXPECT_TRUE(ControlOf<QLineEdit>(page, name)->text().isEmpty()) << name;
    }
    for (const char* name : {"lblRemoteHost", "lblUsername", "lblPassword", "lblFolder"})
        EXPECT_FALSE(Enabled(*page, name)) << name;
    EXPECT_TRUE(Enabled(*page, "lblVersion"));
    ControlOf<QComboBox>(page, "cmbVersion")->setCurrentText("2.0.49");
    sheet->Apply();
    EXPECT_EQ(Key("Local", "APACHE_VERSION"), "2.0.49");
    EXPECT_EQ(Key("Local", "OS_TYPE"), "Windows");
    for (const char* key : {"USERNAME", "PASSWORD", "REMOTE_HOST", "REMOTE_FOLDER", "PORT_NUMBER"})
        EXPECT_EQ(Key("Local", key), "#none#") << key;
    EXPECT_EQ(Key("Local", "LOCAL_CONF"), home.PathOf("live/Local/httpd.conf"));
}

// Sample shows its name with no version or system selected, and Apply writes nothing to
// Corvale.ini.
TEST_F(ConnectionPageTest, TheSampleServerShowsItsNameAndWritesNothing)
{
    ConnectionPage* page = OpenServer("Sample");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(ControlOf<QLineEdit>(page, "txtServer")->text(), "Sample");
    EXPECT_EQ(ControlOf<QComboBox>(page, "cmbVersion")->currentIndex(), -1);
    EXPECT_EQ(ControlOf<QComboBox>(page, "CmbOS")->currentIndex(), -1);
    EXPECT_FALSE(Enabled(*page, "txtRemoteHost"));
    const std::string before = Ini();
    ControlOf<QComboBox>(page, "cmbVersion")->setCurrentText("2.0.49");
    sheet->Apply();
    EXPECT_EQ(Ini(), before);
}

// On nodes tagged -1 or 1 the page loads no server, shows nothing selected, and Apply writes
// nothing.
TEST_F(ConnectionPageTest, LoadsOnlyForAServerNode)
{
    const std::string before = Ini();
    for (int tag : {-1, 1}) {
        ConnectionPage* page = Open(harness.Node(home, "Far", tag));
        ASSERT_NE(page, nullptr);
        EXPECT_TRUE(page->ServerName().empty());
        EXPECT_TRUE(ControlOf<QLineEdit>(page, "txtServer")->text().isEmpty());
        EXPECT_EQ(ControlOf<QComboBox>(page, "cmbVersion")->currentIndex(), -1);
        ControlOf<QComboBox>(page, "cmbVersion")->setCurrentText("2.0.49");
        sheet->Apply();
        EXPECT_EQ(Ini(), before);
        sheet->close();
        Pump();
    }
}

// A stored version missing from the list leaves the box unselected and Apply disabled on opening.
// Editing another field writes that field and keeps "2.2.3".
TEST_F(ConnectionPageTest, AStoredVersionTheListDoesNotOfferIsKept)
{
    profile::WriteString("Far", "APACHE_VERSION", "2.2.3", home.IniPath());
    ConnectionPage* page = OpenServer("Far");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(ControlOf<QComboBox>(page, "cmbVersion")->currentIndex(), -1);
    EXPECT_FALSE(sheet->IsApplyEnabled());
    Type(*page, "txtUsername", "admin");
    sheet->Apply();
    EXPECT_EQ(Key("Far", "APACHE_VERSION"), "2.2.3");
    EXPECT_EQ(Key("Far", "USERNAME"), "admin");
}

// Each box shows its own balloon tip, the combo boxes on focus and the text boxes when the pointer
// enters.
TEST_F(ConnectionPageTest, EachBoxHasItsOwnTooltip)
{
    ConnectionPage* page = OpenServer("Far");
    ASSERT_NE(page, nullptr);
    struct Case {
        const char* box;
        bool onFocus;
        const char* title;
        const char* text;
    };
    const Case cases[] = {
        {"txtServer", false, "Server Name", "Server to which currently connected"},
        {"cmbVersion", true, "Apache Version", "Version of the Apache Server"},
        {"CmbOS", true, "Operating System", "Operating System Type"},
        {"txtRemoteHost", false, "Remote Host", "Host Name"},
        {"txtUsername", false, "Username", "Username used to connect to the server"},
        {"txtPassword", false, "Password", "Password used to connect to the server"},
        {"txtFolder", false, "Remote Folder Name", "Remote Folder to which connection is established"},
    };
    DirectiveTooltips& tips = page->Tooltips();
    for (const Case& c : cases) {
        QWidget* box = ControlOf(page, c.box);
        if (c.onFocus) {
            QFocusEvent focus(QEvent::FocusIn);
            QApplication::sendEvent(box, &focus);
        } else {
            PointerEnters(box);
        }
        ASSERT_TRUE(tips.IsShown(box)) << c.title;
        EXPECT_EQ(tips.TipOf(box)->Title(), c.title);
        EXPECT_EQ(tips.TipOf(box)->TipText(), c.text);
        EXPECT_EQ(tips.TipOf(box)->Style(), TTBalloon);
    }
    // Moving the pointer onto the page's surface hides every tip.
    ASSERT_TRUE(PointerOverSurface(page));
    for (const Case& c : cases)
        EXPECT_FALSE(tips.IsShown(ControlOf(page, c.box))) << c.box;
}

}  // namespace
}  // namespace corvale::test::connection_page_test
