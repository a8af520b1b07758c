/*
 * Checks that the Mime Map page's Edit button opens the MIME Configuration dialog on the scope of
 * the node the page was opened for, and that it shows nothing on a server-connection node. SetUp
 * gives Alpha one AddType at server level and another inside a <Directory>. The types each dialog
 * lists therefore show which scope it received. TypesShownFrom queues a script that reads the
 * dialog's type list and presses OK, and only then clicks the button.
 */
#include "support/PageDriver.h"

#include "pages/directory/MimeMapPage.h"
#include "support/FormControls.h"

#include <QTreeWidget>

namespace corvale::test::mime_map_page_test {
namespace {

class MimeMapPageTest : public FrameFixture {
protected:
    void SetUp() override
    {
        home.AddServer("Alpha", "2.0.49");
        home.InstallWorkingCopy("Alpha", Crlf({"AddType text/html .html", "<Directory /srv>",
                                               "AddType text/css .css", "</Directory>"}));
        harness.Register<MimeMapPage>("ppgDirectoryMimeMap", "Mime Map");
    }

    // Clicks Edit... and answers what the MIME dialog showed in its type list.
    std::vector<std::string> TypesShownFrom(MimeMapPage& page)
    {
        std::vector<std::string> rows;
        modals.Then([&](QDialog& dialog) {
            auto* types = ControlOf<QTreeWidget>(dialog, "lstMimeTypes");
            for (int i = 0; i < types->topLevelItemCount(); ++i)
                rows.push_back(types->topLevelItem(i)->text(1).toStdString());
            Click(dialog, "cmdOk");
        });
        Click(page, "cmdEditMimeMap");
        // Pending events are run after the click, before the rows gathered by the script are
        // returned.
        Pump();
        return rows;
    }
};

// The button opens the dialog on the node's own scope; the page's Apply
// writes nothing itself.
TEST_F(MimeMapPageTest, EditOpensTheDialogOnTheNodesScope)
{
    auto* page = OpenPage<MimeMapPage>(harness.MainServerNode(home, "Alpha"));
    ASSERT_NE(page, nullptr);
    // The server-level node sees only text/html; text/css belongs to the <Directory>.
    EXPECT_EQ(TypesShownFrom(*page), std::vector<std::string>{"text/html"});
    const std::string before = home.Read(FrameHome::WorkingCopyOf("Alpha"));
    sheet->Apply();
    EXPECT_EQ(home.Read(FrameHome::WorkingCopyOf("Alpha")), before);

    page = OpenPage<MimeMapPage>(harness.Node(home, "Alpha", home.NumberOf("Alpha", "<Directory")));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(TypesShownFrom(*page), std::vector<std::string>{"text/css"});
    // Both opens carry the same title, so the scopes are told apart only by the listed types.
    EXPECT_EQ(modals.shown, (std::vector<std::string>{"MIME Configuration", "MIME Configuration"}));
}

TEST_F(MimeMapPageTest, OnAServerConnectionNodeEditDoesNothing)
{
    auto* page = OpenPage<MimeMapPage>(harness.ServerNode(home, "Alpha"));
    ASSERT_NE(page, nullptr);
    Click(*page, "cmdEditMimeMap");
    Pump();
    // The click on the server-connection node shows no dialog at all.
    EXPECT_TRUE(modals.shown.empty());
}

}  // namespace
}  // namespace corvale::test::mime_map_page_test
