// Pictures of the Directory Security page's dialogs as a user sees them, for
// people to look at: taken into the folder CORVALE_SCREENSHOT_DIR names
// (scripts/screenshots.sh). The page itself is pictured in its directory's
// sheet (page_screenshot).

#include "DirectoryPagesKit.h"
#include "support/PictureFolder.h"

#include "console/PropertySheetWindow.h"

namespace corvale::test {
namespace {

class DirectorySecurityPictures : public SecurityPageFixture {
protected:
    void SetUp() override
    {
        if (!pictures.Named())
            GTEST_SKIP() << kNoPictureFolder;
        Install(Crlf({"<Directory \"/var/www/html\">", "Options +Indexes FollowSymLinks", "AllowOverride AuthConfig",
                      "Order Deny,Allow", "Deny from all", "Allow from 127.0.0.1 192.0.2.0/24",
                      "Require valid-user", "AuthUserFile \"/etc/apache/users\"", "</Directory>"}));
    }

    void Save(QWidget& widget, const char* name) { pictures.Save(widget, name); }

    PictureFolder pictures;
};

TEST_F(DirectorySecurityPictures, Dialogs)
{
    DirectorySecurityPage* page = OpenOn("<Directory");
    ASSERT_NE(page, nullptr);

    HostAccessWizard wizard(page);
    wizard.Fill({security::HostMode::OnlyListed, {"127.0.0.1", "192.0.2.0/24", "example.test"}});
    Save(wizard, "FrmPermissionWizard");
    AddHostDialog computer(wizard, &wizard);
    Save(computer, "FrmAddIp");

    DirectoryOptionsDialog& options = page->OptionsEditor();
    Save(options, "frmDirOptions");
    AddDirectoryOptionDialog add(page->Host(), &options);
    add.Preset("+MultiViews");
    Save(add, "frmAddDirOption");
}

}  // namespace
}  // namespace corvale::test
