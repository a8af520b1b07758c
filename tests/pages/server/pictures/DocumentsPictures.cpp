// Pictures of the Documents page's index option and default document entries
// as a user fills them in, for people to look at: taken into the folder
// CORVALE_SCREENSHOT_DIR names (scripts/screenshots.sh).

#include "pages/server/DocumentsPage.h"
#include "pages/server/IndexDialogs.h"
#include "support/PageDriver.h"
#include "support/WindowPicture.h"

#include <QComboBox>
#include <QLineEdit>

#include <cstdlib>

namespace corvale::test {
namespace {

class DocumentsPictures : public FrameFixture {
protected:
    void SetUp() override
    {
        const char* folder = std::getenv("CORVALE_SCREENSHOT_DIR");
        if (!folder || !*folder)
            GTEST_SKIP() << "set CORVALE_SCREENSHOT_DIR to take the pictures";
        m_folder = folder;
        home.AddServer("Alpha", "2.0.49");
        home.InstallWorkingCopy("Alpha", Crlf({"DirectoryIndex index.html index.php", "IndexOptions FancyIndexing"}));
        harness.Register<DocumentsPage>("ppgDocuments", "Documents");
    }

    void Save(QWidget& window, const char* name)
    {
        EXPECT_TRUE(SaveWindowPicture(window, m_folder + "/" + name + ".png"));
        window.hide();
    }

    QString m_folder;
};

TEST_F(DocumentsPictures, IndexOptionAndDefaultDocumentEntries)
{
    auto* page = OpenPage<DocumentsPage>(harness.MainServerNode(home, "Alpha"));
    ASSERT_NE(page, nullptr);
    IndexOptionEntry option(page->Host(), page);
    ControlOf<QComboBox>(option, "txtOption")->setCurrentText("FoldersFirst");
    Save(option, "frmAddIndexOption");
    DefaultDocumentEntry document(page->Host(), page);
    document.setWindowTitle("Add Document");
    ControlOf<QLineEdit>(document, "txtDefaultDoc")->setText("index.php");
    Save(document, "frmAddDefaultDoc");
}

}  // namespace
}  // namespace corvale::test
