// Pictures of the Custom Errors and ISAPI Extensions pages' entry dialogs as
// a user fills them in, for people to look at: taken into the folder
// CORVALE_SCREENSHOT_DIR names (scripts/screenshots.sh). The pages themselves
// are pictured in the sheets of the nodes that have them (page_screenshot).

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
        InstallServer(Crlf({"ErrorDocument 404 /missing.html", "ISAPICacheFile c:/isapi/one.dll two.dll"}), false,
                      "Windows");
    }

    void Save(QWidget& widget, const char* name) { pictures.Save(widget, name); }

    PictureFolder pictures;
};

TEST_F(DirectoryPagesPictures, EntryDialogs)
{
    harness.Register<CustomErrorsPage>("ppgCustomErrors", "Custom Errors");
    harness.Register<IsapiExtensionsPage>("ppgISAPIExtensions", "ISAPI Extensions");

    CustomErrorsPage* errors = OpenPageOn<CustomErrorsPage>("", 0);
    ASSERT_NE(errors, nullptr);
    ErrorDocumentDialog entry(errors->Host(), errors);
    entry.setWindowTitle("Add Error");
    entry.FillCodes();
    ControlOf<QComboBox>(entry, "CmbErrorCode")->setCurrentText("404");
    ControlOf<QComboBox>(entry, "CmbType")->setCurrentText("File");
    Type(entry, "txtDocument", "/missing.html");
    Save(entry, "frmAddErrorDoc");

    IsapiExtensionsPage* isapi = OpenPageOn<IsapiExtensionsPage>("", 1);
    ASSERT_NE(isapi, nullptr);
    IsapiCacheFileDialog file(isapi->Host(), isapi);
    Type(file, "txtCacheFile", "c:/isapi/three.dll");
    Save(file, "frmISAPIExt");
}

}  // namespace
}  // namespace corvale::test
