// Pictures of the Documents page's index option and default document entries
// as a user fills them in, for people to look at: taken into the folder
// CORVALE_SCREENSHOT_DIR names (scripts/screenshots.sh).

#include "pages/server/DocumentsPage.h"
#include "pages/server/IndexDialogs.h"
#include "support/PageDriver.h"
#include "support/PictureFolder.h"

#include <QComboBox>
#include <QLineEdit>

namespace corvale::test {
namespace {

class DocumentsPictures : public FrameFixture {
protected:
    void SetUp() override
    {
        if (!pictures.Named())
            GTEST_SKIP() << kNoPictureFolder;
        home.AddServer("Alpha", "2.0.49");
        home.InstallWorkingCopy("Alpha", Crlf({"DirectoryIndex index.html index.php", "IndexOptions FancyIndexing"}));
        harness.Register<DocumentsPage>("ppgDocuments", "Documents");
    }

    PictureFolder pictures;
};

TEST_F(DocumentsPictures, IndexOptionAndDefaultDocumentEntries)
{
    auto* page = OpenPage<DocumentsPage>(harness.MainServerNode(home, "Alpha"));
    ASSERT_NE(page, nullptr);
    IndexOptionEntry option(page->Host(), page);
    ControlOf<QComboBox>(option, "txtOption")->setCurrentText("FoldersFirst");
    pictures.Save(option, "frmAddIndexOption");
    DefaultDocumentEntry document(page->Host(), page);
    document.setWindowTitle("Add Document");
    ControlOf<QLineEdit>(document, "txtDefaultDoc")->setText("index.php");
    pictures.Save(document, "frmAddDefaultDoc");
}

}  // namespace
}  // namespace corvale::test
