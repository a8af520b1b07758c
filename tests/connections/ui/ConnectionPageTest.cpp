#include "frame/FrameTestKit.h"

#include "frame/DirectiveTooltips.h"
#include "connections/StoredPassword.h"
#include "connections/ui/ConnectionPage.h"
#include "platform/Profile.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace corvale::test {
namespace {

const std::string kConf = Crlf({"ServerAdmin admin@example.test"});

class ConnectionPageTest : public FrameFixture {
protected:
    void SetUp() override
    {
        home.AddServer("Local", "1.3.29", false, "Windows");
        home.AddServer("Far", "2.0.47", true);
        profile::WriteString("Far", "PASSWORD", ScramblePassword("s3cret"), home.IniPath());
        for (const char* server : {"Local", "Far", "Sample"})
            home.InstallWorkingCopy(server, kConf);
        RegisterConnectionPages(harness.snapIn->PageClasses());
        harness.snapIn->pages.push_back("ppgConnections");
    }

    ConnectionPage* Open(ScopeNode& node) { return OpenPage<ConnectionPage>(node); }
    ConnectionPage* OpenServer(const std::string& server) { return Open(harness.ServerNode(home, server)); }
    std::string Ini() const { return home.Read("Corvale.ini"); }
    std::string Key(const std::string& server, const std::string& key) const
    {
        return profile::ReadString(server, key, "#none#", home.IniPath());
    }

};

TEST_F(ConnectionPageTest, IsRegisteredAsTheConnectionPage)
{
    ConnectionPage* page = OpenServer("Far");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(sheet->PageTitle(0), "Connection");
    EXPECT_EQ(sheet->PageClass(0), "ppgConnections");
    EXPECT_EQ(page->fraSettings->title(), "Settings");
    EXPECT_EQ(page->cmbVersion->count(), 37);
    EXPECT_EQ(page->cmbVersion->itemText(0), "1.1.1");
    EXPECT_EQ(page->cmbVersion->itemText(36), "2.0.49");
    EXPECT_EQ(page->CmbOS->count(), 2);
}

TEST_F(ConnectionPageTest, ARemoteServerShowsItsStoredSettings)
{
    ConnectionPage* page = OpenServer("Far");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->ServerName(), "Far");
    EXPECT_EQ(page->txtServer->text(), "Far");
    EXPECT_FALSE(page->txtServer->isEnabled());
    EXPECT_EQ(page->cmbVersion->currentText(), "2.0.47");
    EXPECT_EQ(page->CmbOS->currentText(), "Linux / Unix");
    EXPECT_EQ(page->txtRemoteHost->text(), "ftp.example.test");
    EXPECT_EQ(page->txtUsername->text(), "webmaster");
    EXPECT_EQ(page->txtPassword->text(), "s3cret");
    EXPECT_EQ(page->txtPassword->displayText(), "******");
    EXPECT_EQ(page->txtFolder->text(), "/etc/apache");
    for (QWidget* w : {static_cast<QWidget*>(page->txtRemoteHost), static_cast<QWidget*>(page->lblPassword)})
        EXPECT_TRUE(w->isEnabled());
    const auto* context = dynamic_cast<SheetContext*>(sheet->Context());
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(context->selection.currentServerName, "Far");
    EXPECT_EQ(context->selection.helpFilePath, home.PathOf("Corvale.chm"));
}

TEST_F(ConnectionPageTest, ApplyWritesTheServersKeysAndNothingElse)
{
    ConnectionPage* page = OpenServer("Far");
    ASSERT_NE(page, nullptr);
    const std::string workingCopy = home.Read(FrameHome::WorkingCopyOf("Far"));
    page->txtFolder->setText("  /srv/apache2  ");
    page->txtRemoteHost->setText(" ftp2.example.test ");
    page->CmbOS->setCurrentText("Windows");
    page->cmbVersion->setCurrentText("1.3.29");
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

TEST_F(ConnectionPageTest, ApplyRewritesOnlyTheKeysTheUserEdited)
{
    // Values as a hand-edited Corvale.ini may hold them.
    profile::WriteString("Far", "USERNAME", "  webmaster ", home.IniPath());
    profile::WriteString("Far", "OS_TYPE", "linux / unix", home.IniPath());
    ConnectionPage* page = OpenServer("Far");
    ASSERT_NE(page, nullptr);
    const std::string before = Ini();
    page->txtUsername->setText("other");
    page->txtUsername->setText("webmaster");
    sheet->Apply();
    EXPECT_EQ(Ini(), before);
    page->txtFolder->setText("/srv/apache2");
    sheet->Apply();
    std::string expected = before;
    const std::string folder = "REMOTE_FOLDER=/etc/apache";
    ASSERT_NE(expected.find(folder), std::string::npos);
    expected.replace(expected.find(folder), folder.size(), "REMOTE_FOLDER=/srv/apache2");
    EXPECT_EQ(Ini(), expected);
}

TEST_F(ConnectionPageTest, APasswordIsStoredAsTyped)
{
    ConnectionPage* page = OpenServer("Far");
    ASSERT_NE(page, nullptr);
    page->txtPassword->setText(" pass word ");
    sheet->Apply();
    EXPECT_EQ(UnscramblePassword(Key("Far", "PASSWORD")), " pass word ");
    sheet->close();
    Pump();
    EXPECT_EQ(OpenServer("Far")->txtPassword->text(), " pass word ");
}

TEST_F(ConnectionPageTest, ALocalServerWritesOnlyItsVersionAndSystem)
{
    ConnectionPage* page = OpenServer("Local");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->cmbVersion->currentText(), "1.3.29");
    EXPECT_EQ(page->CmbOS->currentText(), "Windows");
    for (QLineEdit* box : {page->txtRemoteHost, page->txtUsername, page->txtPassword, page->txtFolder}) {
        EXPECT_FALSE(box->isEnabled());
        EXPECT_TRUE(box->text().isEmpty());
    }
    for (QLabel* label : {page->lblRemoteHost, page->lblUsername, page->lblPassword, page->lblFolder})
        EXPECT_FALSE(label->isEnabled());
    EXPECT_TRUE(page->lblVersion->isEnabled());
    page->cmbVersion->setCurrentText("2.0.49");
    sheet->Apply();
    EXPECT_EQ(Key("Local", "APACHE_VERSION"), "2.0.49");
    EXPECT_EQ(Key("Local", "OS_TYPE"), "Windows");
    for (const char* key : {"USERNAME", "PASSWORD", "REMOTE_HOST", "REMOTE_FOLDER", "PORT_NUMBER"})
        EXPECT_EQ(Key("Local", key), "#none#") << key;
    EXPECT_EQ(Key("Local", "LOCAL_CONF"), home.PathOf("live/Local/httpd.conf"));
}

TEST_F(ConnectionPageTest, TheSampleServerShowsItsNameAndWritesNothing)
{
    ConnectionPage* page = OpenServer("Sample");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->txtServer->text(), "Sample");
    EXPECT_EQ(page->cmbVersion->currentIndex(), -1);
    EXPECT_EQ(page->CmbOS->currentIndex(), -1);
    EXPECT_FALSE(page->txtRemoteHost->isEnabled());
    const std::string before = Ini();
    page->cmbVersion->setCurrentText("2.0.49");
    sheet->Apply();
    EXPECT_EQ(Ini(), before);
}

TEST_F(ConnectionPageTest, LoadsOnlyForAServerNode)
{
    const std::string before = Ini();
    for (int tag : {-1, 1}) {
        ConnectionPage* page = Open(harness.Node(home, "Far", tag));
        ASSERT_NE(page, nullptr);
        EXPECT_TRUE(page->ServerName().empty());
        EXPECT_TRUE(page->txtServer->text().isEmpty());
        EXPECT_EQ(page->cmbVersion->currentIndex(), -1);
        page->cmbVersion->setCurrentText("2.0.49");
        sheet->Apply();
        EXPECT_EQ(Ini(), before);
        sheet->close();
        Pump();
    }
}

TEST_F(ConnectionPageTest, AStoredVersionTheListDoesNotOfferIsKept)
{
    profile::WriteString("Far", "APACHE_VERSION", "2.2.3", home.IniPath());
    ConnectionPage* page = OpenServer("Far");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->cmbVersion->currentIndex(), -1);
    EXPECT_FALSE(sheet->IsApplyEnabled());
    page->txtUsername->setText("admin");
    sheet->Apply();
    EXPECT_EQ(Key("Far", "APACHE_VERSION"), "2.2.3");
    EXPECT_EQ(Key("Far", "USERNAME"), "admin");
}

TEST_F(ConnectionPageTest, EachBoxHasItsOwnTooltip)
{
    ConnectionPage* page = OpenServer("Far");
    ASSERT_NE(page, nullptr);
    struct Case {
        QWidget* box;
        bool onFocus;
        const char* title;
        const char* text;
    };
    const Case cases[] = {
        {page->txtServer, false, "Server Name", "Server to which currently connected"},
        {page->cmbVersion, true, "Apache Version", "Version of the Apache Server"},
        {page->CmbOS, true, "Operating System", "Operating System Type"},
        {page->txtRemoteHost, false, "Remote Host", "Host Name"},
        {page->txtUsername, false, "Username", "Username used to connect to the server"},
        {page->txtPassword, false, "Password", "Password used to connect to the server"},
        {page->txtFolder, false, "Remote Folder Name", "Remote Folder to which connection is established"},
    };
    DirectiveTooltips& tips = page->Tooltips();
    for (const Case& c : cases) {
        if (c.onFocus) {
            QFocusEvent focus(QEvent::FocusIn);
            QApplication::sendEvent(c.box, &focus);
        } else {
            PointerEnters(c.box);
        }
        ASSERT_TRUE(tips.IsShown(c.box)) << c.title;
        EXPECT_EQ(tips.TipOf(c.box)->Title(), c.title);
        EXPECT_EQ(tips.TipOf(c.box)->TipText(), c.text);
        EXPECT_EQ(tips.TipOf(c.box)->Style(), TTBalloon);
    }
    ASSERT_TRUE(PointerOverSurface(page));
    for (const Case& c : cases)
        EXPECT_FALSE(tips.IsShown(c.box));
}

}  // namespace
}  // namespace corvale::test
