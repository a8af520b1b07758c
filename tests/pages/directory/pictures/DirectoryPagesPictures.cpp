// Pictures of the Custom Errors, Home Directory, ISAPI Extensions and Mime
// Map pages and their dialogs, for people to look at: taken into the folder
// CORVALE_SCREENSHOT_DIR names (scripts/screenshots.sh).

#include "DirectoryPagesKit.h"
#include "support/PictureFolder.h"

#include "console/PropertySheetWindow.h"

namespace corvale::test {
namespace {

class DirectoryPagesPictures : public DirectoryPageFixture {
protected:
    void SetUp() override
    {
        if (!pictures.Named())
            GTEST_SKIP() << kNoPictureFolder;
        InstallServer(Crlf({"DocumentRoot \"/var/www/html\"", "UserDir public_html", "User www-data",
                            "Group www-data", "ErrorDocument 404 /missing.html",
                            "ErrorDocument 500 \"Internal Server Error\"",
                            "ErrorDocument 503 http://status.example.test/", "ISAPICacheFile c:/isapi/one.dll two.dll",
                            "ISAPIReadAheadBuffer 49152", "ISAPIFakeAsync Off", "<VirtualHost *>",
                            "RedirectMatch permanent ^/(.*)\\.gif$ http://img.example.test/$1.png",
                            "</VirtualHost>"}),
                      false, "Windows");
    }

    void Save(QWidget& widget, const char* name) { pictures.Save(widget, name); }

    PictureFolder pictures;
};

TEST_F(DirectoryPagesPictures, PagesAndDialogs)
{
    harness.Register<CustomErrorsPage>("ppgCustomErrors", "Custom Errors");
    harness.Register<HomeDirectoryPage>("ppgHomeDirectory", "Home Directory");
    harness.Register<IsapiExtensionsPage>("ppgISAPIExtensions", "ISAPI Extensions");
    harness.Register<MimeMapPage>("ppgDirectoryMimeMap", "Mime Map");

    CustomErrorsPage* errors = OpenPageOn<CustomErrorsPage>("", 0);
    ASSERT_NE(errors, nullptr);
    Save(*sheet, "ppgCustomErrors");
    ErrorDocumentDialog entry(errors->Host(), errors);
    entry.setWindowTitle("Add Error");
    entry.FillCodes();
    ControlOf<QComboBox>(entry, "CmbErrorCode")->setCurrentText("404");
    ControlOf<QComboBox>(entry, "CmbType")->setCurrentText("File");
    Type(entry, "txtDocument", "/missing.html");
    Save(entry, "frmAddErrorDoc");

    sheet->ShowPage(1);
    Save(*sheet, "ppgHomeDirectory");
    HomeDirectoryPage* redirect = OpenPageOn<HomeDirectoryPage>("<VirtualHost", 1);
    ASSERT_NE(redirect, nullptr);
    Save(*sheet, "ppgHomeDirectory-redirect");

    IsapiExtensionsPage* isapi = OpenPageOn<IsapiExtensionsPage>("", 2);
    ASSERT_NE(isapi, nullptr);
    Save(*sheet, "ppgISAPIExtensions");
    IsapiCacheFileDialog file(isapi->Host(), isapi);
    Type(file, "txtCacheFile", "c:/isapi/three.dll");
    Save(file, "frmISAPIExt");

    ASSERT_NE(OpenPageOn<MimeMapPage>("", 3), nullptr);
    Save(*sheet, "ppgDirectoryMimeMap");
}

}  // namespace
}  // namespace corvale::test
