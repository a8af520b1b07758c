#include "support/PageDriver.h"
#include "pages/server/DocumentsPage.h"
#include "pages/server/IndexDialogs.h"
#include "support/EntryAnswer.h"
#include "support/WindowPicture.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>

#include <cstdlib>
#include <map>

namespace corvale::test {
namespace {

const std::string kConf = Crlf({
    "ServerAdmin admin@example.test",
    "DirectoryIndex index.html \"my page.html\" index.php",
    "DirectoryIndex second.html",
    "IndexIgnore .??* *~ \"HEADER*\"",
    "IndexOptions FancyIndexing +VersionSort  -IconsAreLinks NameWidth=*",
    "IndexOrderDefault Descending",
    "ReadmeName README.html",
    "HeaderName \"HEADER.html\"",
    "<VirtualHost *:80>",
    "ServerName www.example.test",
    "DirectoryIndex home.html",
    "IndexOrderDefault Ascending Date",
    "</VirtualHost>",
});

using Texts = std::vector<std::string>;

Texts RowsOf(const QTreeWidget* list)
{
    Texts rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        rows.push_back(list->topLevelItem(i)->text(0).toStdString());
    return rows;
}

// Answers the name dialog with `text` and OK.

class DocumentsPageTest : public FrameFixture {
protected:
    void SetUp() override
    {
        home.AddServer("Alpha", "2.0.49");
        home.AddServer("Remote", "2.0.49", true);
        for (const char* server : {"Alpha", "Remote"}) {
            home.InstallWorkingCopy(server, kConf);
            // The working copy as the model writes it, so that a byte compare
            // after an Apply shows only what the page changed.
            ConfigFile model;
            model.SetFileName(home.WorkingCopyPath(server));
            ASSERT_TRUE(model.DeSerialize());
            ASSERT_TRUE(model.WriteFile());
            ASSERT_TRUE(model.Serialize());
        }
        harness.Register<DocumentsPage>("ppgDocuments", "Documents");
    }

    DocumentsPage* Open(int tag, const std::string& server = "Alpha")
    {
        return OpenPage<DocumentsPage>(harness.Node(home, server, tag));
    }
    DocumentsPage* OpenMain() { return Open(-1); }
    // The texts of the scope's lines of a directive, in order.
    Texts Lines(const std::string& directive, std::int32_t scope = ServerLevelNo) const
    {
        return home.LinesOf("Alpha", directive, scope);
    }
    static void Select(QTreeWidget* list, int row) { list->setCurrentItem(list->topLevelItem(row)); }
};

TEST_F(DocumentsPageTest, EachScopeLoadsItsOwnLinesAsTheyStand)
{
    struct Case {
        const char* name;
        int tag;
        Texts documents, ignored, options;
        const char *sort, *key, *readme, *header;
    };
    const Case cases[] = {
        // Only the first DirectoryIndex line counts; quotes stay.
        {"Main Server", -1, {"index.html", "\"my page.html\"", "index.php"}, {".??*", "*~", "\"HEADER*\""},
         {"FancyIndexing", "+VersionSort", "-IconsAreLinks", "NameWidth=*"}, "Descending", "", "README.html",
         "\"HEADER.html\""},
        {"virtual host", home.NumberOf("Alpha", "<VirtualHost"), {"home.html"}, {}, {}, "Ascending", "Date", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DocumentsPage* page = Open(c.tag);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(RowsOf(page->lstvDirectoryIndex), c.documents);
        EXPECT_EQ(RowsOf(page->lstvIndx), c.ignored);
        EXPECT_EQ(RowsOf(page->Editor()->lstvIndexOptions), c.options);
        EXPECT_EQ(page->Editor()->cmbIndexOrderSort->currentText().toStdString(), c.sort);
        EXPECT_EQ(page->Editor()->cmbIndexOrderPrimaryKey->currentText().toStdString(), c.key);
        EXPECT_EQ(page->txtReadmeName->text().toStdString(), c.readme);
        EXPECT_EQ(page->txtHeaderName->text().toStdString(), c.header);
        EXPECT_TRUE(page->cmdBrowseReadme->isEnabled());
        sheet->close();
        Pump();
    }
}

TEST_F(DocumentsPageTest, ApplyWithNothingEditedLeavesTheFileAsItWas)
{
    const std::string before = WorkingCopy();
    DocumentsPage* page = OpenMain();
    ASSERT_NE(page, nullptr);
    // The editor opened and confirmed, and opened and closed by its close box.
    modals.Then([](QDialog& dialog) { ControlOf<QPushButton>(dialog, "cmdOk")->click(); });
    page->cmdIndexOptions->click();
    modals.Then([](QDialog& dialog) { dialog.close(); });
    page->cmdIndexOptions->click();
    Apply();
    EXPECT_EQ(WorkingCopy(), before);
    EXPECT_FALSE(harness.snapIn->notifications.empty());
}

TEST_F(DocumentsPageTest, EditsReachTheirOwnLinesOnly)
{
    struct Case {
        const char* name;
        std::function<void(DocumentsPage*)> edit;
        const char* directive;
        Texts expected;
    };
    const Case cases[] = {
        {"add a document",
         [&](DocumentsPage* page) {
             modals.Then(FillAndOk({{"txtDefaultDoc", "new page.html"}}));
             page->cmdAddDoc->click();
         },
         "DirectoryIndex",
         {"DirectoryIndex index.html \"my page.html\" index.php \"new page.html\"", "DirectoryIndex second.html"}},
        {"add a document named with a double quote",
         [&](DocumentsPage* page) {
             modals.Then(FillAndOk({{"txtDefaultDoc", " say \"hi\".html "}}));
             page->cmdAddDoc->click();
         },
         "DirectoryIndex",
         {"DirectoryIndex index.html \"my page.html\" index.php \"say \\\"hi\\\".html\"", "DirectoryIndex second.html"}},
        {"move a document up",
         [&](DocumentsPage* page) {
             Select(page->lstvDirectoryIndex, 2);
             page->cmdDocUp->click();
         },
         "DirectoryIndex",
         {"DirectoryIndex index.html index.php \"my page.html\"", "DirectoryIndex second.html"}},
        {"down on the last document still focuses the list",
         [&](DocumentsPage* page) {
             Select(page->lstvDirectoryIndex, 2);
             page->cmdAddDoc->setFocus();
             page->cmdDocDown->click();
             EXPECT_EQ(page->window()->focusWidget(), page->lstvDirectoryIndex);
         },
         "DirectoryIndex",
         {"DirectoryIndex index.html \"my page.html\" index.php", "DirectoryIndex second.html"}},
        {"up on the first ignored name still focuses the list",
         [&](DocumentsPage* page) {
             Select(page->lstvIndx, 0);
             page->cmdAddIndex->setFocus();
             page->cmdIndexUp->click();
             EXPECT_EQ(page->window()->focusWidget(), page->lstvIndx);
         },
         "IndexIgnore",
         {"IndexIgnore .??* *~ \"HEADER*\""}},
        {"remove every document",
         [&](DocumentsPage* page) {
             for (int i = 0; i < 3; ++i) {
                 Select(page->lstvDirectoryIndex, 0);
                 page->cmdRemoveDefaultDoc->click();
             }
         },
         "DirectoryIndex",
         {"DirectoryIndex second.html"}},
        {"add an ignored name",
         [&](DocumentsPage* page) {
             modals.Then(FillAndOk({{"txtDefaultDoc", "*.bak"}}));
             page->cmdAddIndex->click();
         },
         "IndexIgnore",
         {"IndexIgnore .??* *~ \"HEADER*\" *.bak"}},
        {"readme renamed", [&](DocumentsPage* page) { page->txtReadmeName->setText(" READ.txt "); }, "ReadmeName",
         {"ReadmeName READ.txt"}},
        {"header emptied", [&](DocumentsPage* page) { page->txtHeaderName->clear(); }, "HeaderName", {}},
        // Keywords the editor does not offer keep their signs.
        {"an option deleted in the editor",
         [&](DocumentsPage* page) {
             modals.Then([page](QDialog&) {
                 Select(page->Editor()->lstvIndexOptions, 0);
                 page->Editor()->cmdDeleteIndxOption->click();
                 page->Editor()->cmdOk->click();
             });
             page->cmdIndexOptions->click();
         },
         "IndexOptions",
         {"IndexOptions +VersionSort -IconsAreLinks NameWidth=*"}},
        {"an option edited in the editor",
         [&](DocumentsPage* page) {
             modals.Then([page](QDialog&) {
                 Select(page->Editor()->lstvIndexOptions, 3);
                 page->Editor()->cmdEditIndxOption->click();
                 page->Editor()->cmdOk->click();
             });
             modals.Then([](QDialog& entry) {
                 EXPECT_EQ(ControlOf<QComboBox>(entry, "txtOption")->currentText(), "NameWidth=*");
                 ControlOf<QComboBox>(entry, "txtOption")->setEditText("NameWidth=40");
                 ControlOf<QPushButton>(entry, "cmdOk")->click();
             });
             page->cmdIndexOptions->click();
         },
         "IndexOptions",
         {"IndexOptions FancyIndexing +VersionSort -IconsAreLinks NameWidth=40"}},
        {"every option deleted",
         [&](DocumentsPage* page) {
             modals.Then([page](QDialog&) {
                 while (page->Editor()->lstvIndexOptions->topLevelItemCount() > 0) {
                     Select(page->Editor()->lstvIndexOptions, 0);
                     page->Editor()->cmdDeleteIndxOption->click();
                 }
                 page->Editor()->cmdOk->click();
             });
             page->cmdIndexOptions->click();
         },
         "IndexOptions",
         {}},
        {"primary key chosen",
         [&](DocumentsPage* page) {
             modals.Then([page](QDialog&) {
                 page->Editor()->cmbIndexOrderPrimaryKey->setCurrentText("Name");
                 page->Editor()->cmdOk->click();
             });
             page->cmdIndexOptions->click();
         },
         "IndexOrderDefault",
         {"IndexOrderDefault Descending Name"}},
        {"order changed, then Cancel",
         [&](DocumentsPage* page) {
             modals.Then([page](QDialog&) {
                 page->Editor()->cmbIndexOrderSort->setCurrentText("Ascending");
                 page->Editor()->CmdCancel->click();
             });
             page->cmdIndexOptions->click();
         },
         "IndexOrderDefault",
         {"IndexOrderDefault Descending"}},
    };
    const std::string original = WorkingCopy();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        home.InstallWorkingCopy("Alpha", original);
        DocumentsPage* page = OpenMain();
        ASSERT_NE(page, nullptr);
        const Texts directives{"ServerAdmin",       "DirectoryIndex", "IndexIgnore", "IndexOptions",
                               "IndexOrderDefault", "ReadmeName",     "HeaderName"};
        std::map<std::string, Texts> before;
        for (const std::string& directive : directives)
            before[directive] = Lines(directive);
        c.edit(page);
        EXPECT_EQ(modals.Pending(), 0u);
        Apply();
        EXPECT_EQ(Lines(c.directive), c.expected);
        for (const std::string& other : directives)
            if (other != c.directive) {
                EXPECT_EQ(Lines(other), before[other]) << other;
            }
        // The virtual host's lines are not touched.
        EXPECT_EQ(Lines("DirectoryIndex", home.NumberOf("Alpha", "<VirtualHost")), Texts{"DirectoryIndex home.html"});
        sheet->close();
        Pump();
    }
}

TEST_F(DocumentsPageTest, TheEditorsCancelAndCloseBoxPutBackWhatItHeldAtOpening)
{
    DocumentsPage* page = OpenMain();
    ASSERT_NE(page, nullptr);
    IndexOptionsEditor* editor = page->Editor();
    const Texts loaded = RowsOf(editor->lstvIndexOptions);
    // Rows added, one edited away, the order changed: Cancel undoes it all.
    modals.Then([editor](QDialog&) {
        editor->cmdAddIndxOption->click();
        Select(editor->lstvIndexOptions, 0);
        editor->cmdDeleteIndxOption->click();
        editor->cmbIndexOrderPrimaryKey->setCurrentText("Size");
        editor->CmdCancel->click();
    });
    modals.Then([](QDialog& entry) {
        ControlOf<QComboBox>(entry, "txtOption")->setEditText("FoldersFirst");
        ControlOf<QPushButton>(entry, "cmdOk")->click();
    });
    page->cmdIndexOptions->click();
    EXPECT_EQ(RowsOf(editor->lstvIndexOptions), loaded);
    EXPECT_EQ(editor->cmbIndexOrderPrimaryKey->currentText(), "");

    // The close box is Cancel too: the rows stay for the page's Apply.
    modals.Then([editor](QDialog& dialog) {
        Select(editor->lstvIndexOptions, 0);
        editor->cmdDeleteIndxOption->click();
        dialog.close();
    });
    page->cmdIndexOptions->click();
    EXPECT_EQ(RowsOf(editor->lstvIndexOptions), loaded);

    // Every row deleted and confirmed, then a Cancel: still empty.
    modals.Then([editor](QDialog&) {
        while (editor->lstvIndexOptions->topLevelItemCount() > 0) {
            Select(editor->lstvIndexOptions, 0);
            editor->cmdDeleteIndxOption->click();
        }
        editor->cmdOk->click();
    });
    page->cmdIndexOptions->click();
    modals.Then([editor](QDialog&) { editor->CmdCancel->click(); });
    page->cmdIndexOptions->click();
    EXPECT_TRUE(RowsOf(editor->lstvIndexOptions).empty());

    // Edit with no row chosen opens nothing.
    const std::size_t shown = modals.shown.size();
    modals.Then([editor](QDialog&) {
        editor->lstvIndexOptions->clearSelection();
        editor->cmdEditIndxOption->click();
        editor->cmdOk->click();
    });
    page->cmdIndexOptions->click();
    EXPECT_EQ(modals.shown.size(), shown + 1);
}

TEST_F(DocumentsPageTest, TheEntryDialogsRefuseAnEmptyNameAndStartFromTheirDesign)
{
    DocumentsPage* page = OpenMain();
    ASSERT_NE(page, nullptr);
    QString label;
    modals.Then([&](QDialog& dialog) {
        label = ControlOf<QLabel>(dialog, "lblDefaultDoc")->text();
        ControlOf<QPushButton>(dialog, "cmdOk")->click();  // empty: refused, stays open
        EXPECT_TRUE(dialog.isVisible());
        FillAndOk(dialog, {{"txtDefaultDoc", "  "}});  // blanks count as a name
    });
    page->cmdAddIndex->click();
    EXPECT_EQ(label, "File Name:");
    EXPECT_EQ(messages.Count("Please enter default document name"), 1);
    // The row holds the name as a parameter: trimmed, quoted by the one rule.
    EXPECT_EQ(RowsOf(page->lstvIndx).back(), "");

    modals.Then([&](QDialog& dialog) { label = ControlOf<QLabel>(dialog, "lblDefaultDoc")->text(); });
    page->cmdAddDoc->click();
    EXPECT_EQ(label, "Default Document Name:");
    EXPECT_EQ(modals.shown.back(), "Add Document");
    EXPECT_EQ(RowsOf(page->lstvDirectoryIndex).size(), 3u);

    modals.Then([page](QDialog&) { page->Editor()->cmdAddIndxOption->click(); });
    modals.Then([](QDialog& entry) {
        auto* option = ControlOf<QComboBox>(entry, "txtOption");
        // Only IndexOptions keywords are offered.
        EXPECT_NE(option->findText("FancyIndexing"), -1);
        EXPECT_EQ(option->findText("ExecCGI"), -1);
        ControlOf<QPushButton>(entry, "cmdOk")->click();
    });
    page->cmdIndexOptions->click();
    EXPECT_EQ(messages.Count("Please specify the option"), 1);
}

TEST_F(DocumentsPageTest, BrowseIsForLocalServersOnly)
{
    for (const char* server : {"Alpha", "Remote"}) {
        SCOPED_TRACE(server);
        DocumentsPage* page = Open(-1, server);
        ASSERT_NE(page, nullptr);
        const bool local = std::string(server) == "Alpha";
        EXPECT_EQ(page->cmdBrowseReadme->isEnabled(), local);
        EXPECT_EQ(page->cmdBrowseHeader->isEnabled(), local);
        EXPECT_TRUE(page->txtReadmeName->isEnabled());
        sheet->close();
        Pump();
    }
}

// Pictures of the index option and default document entries as a user
// fills them in, taken only when CORVALE_SCREENSHOT_DIR names a folder
// (scripts/screenshots.sh).
TEST_F(DocumentsPageTest, Screenshots)
{
    const char* folder = std::getenv("CORVALE_SCREENSHOT_DIR");
    if (!folder || !*folder)
        GTEST_SKIP() << "set CORVALE_SCREENSHOT_DIR to take the pictures";
    DocumentsPage* page = OpenMain();
    ASSERT_NE(page, nullptr);
    auto save = [folder](QWidget& window, const char* name) {
        EXPECT_TRUE(SaveWindowPicture(window, QString(folder) + "/" + name + ".png"));
        window.hide();
    };
    IndexOptionEntry option(page->Host(), page);
    option.txtOption->setCurrentText("FoldersFirst");
    save(option, "frmAddIndexOption");
    DefaultDocumentEntry document(page->Host(), page);
    document.setWindowTitle("Add Document");
    document.txtDefaultDoc->setText("index.php");
    save(document, "frmAddDefaultDoc");
}

}  // namespace
}  // namespace corvale::test
