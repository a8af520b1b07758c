/*
 * Exercises the Documents page of a server's property sheet: its DirectoryIndex and IndexIgnore
 * lists, the ReadmeName and HeaderName boxes, and the Index Options editor dialog, which holds
 * IndexOptions and IndexOrderDefault. kConf gives the Main Server and a virtual host their own
 * lines, with a <Limit> inside the host, so each test can check that an edit reaches only its own
 * scope's line. Tests open the page for a node tag and drive controls by object name. They queue
 * modal answers with modals.Then before the click that shows the dialog, and after Apply they
 * compare each directive's lines in the scope or the whole working copy. Some tests also serve
 * pages with old Apache builds or run an httpd syntax check, to confirm what the written lines
 * mean to the server.
 */
#include "support/ModelWrites.h"
#include "support/PageDriver.h"
#include "pages/server/DocumentsPage.h"
#include "pages/server/IndexDialogs.h"
#include "frame/TextBytes.h"
#include "support/ApacheReads.h"
#include "support/EntryAnswer.h"
#include "support/TempProgramFolder.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QToolButton>
#include <QTest>
#include <QTreeWidget>

#include <map>

namespace corvale::test::documents_page_test {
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
    // A <Limit>'s line is not the host's own: the page shows the one after it.
    "<Limit GET>",
    "IndexOrderDefault Descending Size",
    "</Limit>",
    "IndexOrderDefault Ascending Date",
    "</VirtualHost>",
});

using Texts = std::vector<std::string>;

// Takes column 0 of each top-level row in row order, converted to std::string so it can be
// compared with Texts.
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
    // Alpha is the local 2.0.49 server that most tests use. Remote, created with the third
    // argument set, is the one BrowseIsForLocalServersOnly expects browsing to be disabled on.
    // Old, at 1.3.29, is the one whose Apache refuses the XHTML index option.
    void SetUp() override
    {
        home.AddServer("Alpha", "2.0.49");
        home.AddServer("Remote", "2.0.49", true);
        home.AddServer("Old", "1.3.29");
        for (const char* server : {"Alpha", "Remote", "Old"}) {
            home.InstallWorkingCopy(server, kConf);
            // The working copy as the model writes it, so that a byte compare
            // after an Apply shows only what the page changed.
            ConfigFile model;
            model.SetFileName(home.WorkingCopyPath(server));
            // An unreadable or unwritable copy stops the test in SetUp, rather than surfacing
            // later as an unexplained byte difference.
            ASSERT_TRUE(model.DeSerialize());
            ASSERT_TRUE(test::WriteFile(model));
            ASSERT_TRUE(test::Serialize(model));
        }
        harness.Register<DocumentsPage>("ppgDocuments", "Documents");
    }

    // Tag -1 opens the Main Server node; section tags come from home.NumberOf.
    DocumentsPage* Open(int tag, const std::string& server = "Alpha")
    {
        return OpenPage<DocumentsPage>(harness.Node(home, server, tag));
    }
    DocumentsPage* OpenMain() { return Open(-1); }
    // The texts of the scope's lines of a directive, in order.
    Texts Lines(const std::string& directive, std::int32_t scope = ServerLevelNo) const
    {
        // Always reads Alpha's working copy, whichever server a test opened.
        return home.LinesOf("Alpha", directive, scope);
    }
    // Setting the current item also selects it, and the move, remove and edit buttons act on that
    // row.
    static void Select(QTreeWidget* list, int row) { list->setCurrentItem(list->topLevelItem(row)); }
};

// Each scope's lists, order boxes and name boxes must load exactly as that scope's own lines hold
// them. Closing the sheet between cases makes the next Open build a fresh page.
TEST_F(DocumentsPageTest, EachScopeLoadsItsOwnLinesAsTheyStand)
{
    struct Case {
        const char* name;
        int tag;
        Texts documents, ignored, options;
        const char *sort, *key, *readme, *header;
    };
    const Case cases[] = {
        // Only the first DirectoryIndex line counts; quotes stay. The header
        // and readme boxes are path boxes: the name as Apache reads it.
        {"Main Server", -1, {"index.html", "\"my page.html\"", "index.php"}, {".??*", "*~", "\"HEADER*\""},
         {"FancyIndexing", "+VersionSort", "-IconsAreLinks", "NameWidth=*"}, "Descending", "", "README.html",
         "HEADER.html"},
        {"virtual host", home.NumberOf("Alpha", "<VirtualHost"), {"home.html"}, {}, {}, "Ascending", "Date", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DocumentsPage* page = Open(c.tag);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(RowsOf(ControlOf<QTreeWidget>(page, "lstvDirectoryIndex")), c.documents);
        EXPECT_EQ(RowsOf(ControlOf<QTreeWidget>(page, "lstvIndx")), c.ignored);
        // The options list and order boxes belong to page->Editor(), and they are filled at load,
        // before the editor dialog is ever shown.
        EXPECT_EQ(RowsOf(ControlOf<QTreeWidget>(page->Editor(), "lstvIndexOptions")), c.options);
        EXPECT_EQ(ControlOf<QComboBox>(page->Editor(), "cmbIndexOrderSort")->currentText().toStdString(), c.sort);
        EXPECT_EQ(ControlOf<QComboBox>(page->Editor(), "cmbIndexOrderPrimaryKey")->currentText().toStdString(), c.key);
        EXPECT_EQ(ControlOf<QLineEdit>(page, "txtReadmeName")->text().toStdString(), c.readme);
        EXPECT_EQ(ControlOf<QLineEdit>(page, "txtHeaderName")->text().toStdString(), c.header);
        // Browse is enabled in both scopes because Alpha is a local server.
        EXPECT_TRUE(ControlOf<QPushButton>(page, "cmdBrowseReadme")->isEnabled());
        sheet->close();
        Pump();
    }
}

// Opening the editor twice, closing it once by OK and once by its close box, must still leave the
// file byte for byte as it was.
TEST_F(DocumentsPageTest, ApplyWithNothingEditedLeavesTheFileAsItWas)
{
    const std::string before = WorkingCopy();
    DocumentsPage* page = OpenMain();
    ASSERT_NE(page, nullptr);
    // The editor opened and confirmed, and opened and closed by its close box.
    modals.Then([](QDialog& dialog) { ControlOf<QPushButton>(dialog, "cmdOk")->click(); });
    ControlOf<QPushButton>(page, "cmdIndexOptions")->click();
    modals.Then([](QDialog& dialog) { dialog.close(); });
    ControlOf<QPushButton>(page, "cmdIndexOptions")->click();
    Apply();
    EXPECT_EQ(WorkingCopy(), before);
    // The Apply notifies the snap-in even though nothing was written.
    EXPECT_FALSE(harness.snapIn->notifications.empty());
}

// Each case restores the original copy, records the lines of every directive the page touches,
// runs one edit and applies it. The case's directive must then match its expected lines exactly,
// while every other directive keeps the lines it had before the edit.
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
             // The blank in "new page.html" makes the page quote it when it appends the name to
             // the first line.
             modals.Then(FillAndOk({{"txtDefaultDoc", "new page.html"}}));
             ControlOf<QPushButton>(page, "cmdAddDoc")->click();
         },
         "DirectoryIndex",
         {"DirectoryIndex index.html \"my page.html\" index.php \"new page.html\"", "DirectoryIndex second.html"}},
        {"add a document named with a double quote",
         [&](DocumentsPage* page) {
             // The surrounding blanks are trimmed. The inner double quotes are escaped with
             // backslashes, and the whole name is wrapped in quotes, as the expected line shows.
             modals.Then(FillAndOk({{"txtDefaultDoc", " say \"hi\".html "}}));
             ControlOf<QPushButton>(page, "cmdAddDoc")->click();
         },
         "DirectoryIndex",
         {"DirectoryIndex index.html \"my page.html\" index.php \"say \\\"hi\\\".html\"", "DirectoryIndex second.html"}},
        {"move a document up",
         [&](DocumentsPage* page) {
             // Moving row 2, index.php, up places it before "my page.html" on the written line.
             Select(ControlOf<QTreeWidget>(page, "lstvDirectoryIndex"), 2);
             ControlOf<QToolButton>(page, "cmdDocUp")->click();
         },
         "DirectoryIndex",
         {"DirectoryIndex index.html index.php \"my page.html\"", "DirectoryIndex second.html"}},
        {"down on the last document still focuses the list",
         [&](DocumentsPage* page) {
             Select(ControlOf<QTreeWidget>(page, "lstvDirectoryIndex"), 2);
             // Focus is moved to another control first, so the check proves that Down at the last
             // row returns focus to the list.
             ControlOf<QPushButton>(page, "cmdAddDoc")->setFocus();
             ControlOf<QToolButton>(page, "cmdDocDown")->click();
             EXPECT_EQ(page->window()->focusWidget(), ControlOf<QTreeWidget>(page, "lstvDirectoryIndex"));
         },
         "DirectoryIndex",
         {"DirectoryIndex index.html \"my page.html\" index.php", "DirectoryIndex second.html"}},
        {"up on the first ignored name still focuses the list",
         [&](DocumentsPage* page) {
             Select(ControlOf<QTreeWidget>(page, "lstvIndx"), 0);
             ControlOf<QPushButton>(page, "cmdAddIndex")->setFocus();
             ControlOf<QToolButton>(page, "cmdIndexUp")->click();
             EXPECT_EQ(page->window()->focusWidget(), ControlOf<QTreeWidget>(page, "lstvIndx"));
         },
         "IndexIgnore",
         {"IndexIgnore .??* *~ \"HEADER*\""}},
        {"remove every document",
         [&](DocumentsPage* page) {
             // Row 0 is selected again on each pass because removing a row shifts the next one up.
             // Emptying all three rows drops the first line and leaves the second.html line.
             for (int i = 0; i < 3; ++i) {
                 Select(ControlOf<QTreeWidget>(page, "lstvDirectoryIndex"), 0);
                 ControlOf<QPushButton>(page, "cmdRemoveDefaultDoc")->click();
             }
         },
         "DirectoryIndex",
         {"DirectoryIndex second.html"}},
        {"add an ignored name",
         [&](DocumentsPage* page) {
             modals.Then(FillAndOk({{"txtDefaultDoc", "*.bak"}}));
             ControlOf<QPushButton>(page, "cmdAddIndex")->click();
         },
         "IndexIgnore",
         {"IndexIgnore .??* *~ \"HEADER*\" *.bak"}},
        {"readme renamed", [&](DocumentsPage* page) { ControlOf<QLineEdit>(page, "txtReadmeName")->setText(" READ.txt "); }, "ReadmeName",
         {"ReadmeName \"READ.txt\""}},
        {"header typed back as shown", [&](DocumentsPage* page) { ControlOf<QLineEdit>(page, "txtHeaderName")->setText("HEADER.html "); }, "HeaderName",
         {"HeaderName \"HEADER.html\""}},
        {"header emptied", [&](DocumentsPage* page) { ControlOf<QLineEdit>(page, "txtHeaderName")->clear(); }, "HeaderName", {}},
        // Keywords the editor does not offer keep their signs.
        {"an option deleted in the editor",
         [&](DocumentsPage* page) {
             modals.Then([page](QDialog&) {
                 // Deleting row 0, FancyIndexing, also rewrites the rest with single blanks, so
                 // the double blank of the file is gone.
                 Select(ControlOf<QTreeWidget>(page->Editor(), "lstvIndexOptions"), 0);
                 ControlOf<QPushButton>(page->Editor(), "cmdDeleteIndxOption")->click();
                 ControlOf<QPushButton>(page->Editor(), "cmdOk")->click();
             });
             ControlOf<QPushButton>(page, "cmdIndexOptions")->click();
         },
         "IndexOptions",
         {"IndexOptions +VersionSort -IconsAreLinks NameWidth=*"}},
        {"an option edited in the editor",
         [&](DocumentsPage* page) {
             modals.Then([page](QDialog&) {
                 // Row 3 is NameWidth=*. Its edit entry opens from inside this script, so the
                 // second answer queued below handles it.
                 Select(ControlOf<QTreeWidget>(page->Editor(), "lstvIndexOptions"), 3);
                 ControlOf<QPushButton>(page->Editor(), "cmdEditIndxOption")->click();
                 ControlOf<QPushButton>(page->Editor(), "cmdOk")->click();
             });
             // Queued after the editor's script because the entry dialog opens while that script
             // is still running.
             modals.Then([](QDialog& entry) {
                 EXPECT_EQ(ControlOf<QComboBox>(entry, "txtOption")->currentText(), "NameWidth=*");
                 ControlOf<QComboBox>(entry, "txtOption")->setEditText("NameWidth=40");
                 ControlOf<QPushButton>(entry, "cmdOk")->click();
             });
             ControlOf<QPushButton>(page, "cmdIndexOptions")->click();
         },
         "IndexOptions",
         {"IndexOptions FancyIndexing +VersionSort -IconsAreLinks NameWidth=40"}},
        {"every option deleted",
         [&](DocumentsPage* page) {
             modals.Then([page](QDialog&) {
                 // Deleting until the list is empty and then confirming removes the IndexOptions
                 // line entirely.
                 while (ControlOf<QTreeWidget>(page->Editor(), "lstvIndexOptions")->topLevelItemCount() > 0) {
                     Select(ControlOf<QTreeWidget>(page->Editor(), "lstvIndexOptions"), 0);
                     ControlOf<QPushButton>(page->Editor(), "cmdDeleteIndxOption")->click();
                 }
                 ControlOf<QPushButton>(page->Editor(), "cmdOk")->click();
             });
             ControlOf<QPushButton>(page, "cmdIndexOptions")->click();
         },
         "IndexOptions",
         {}},
        {"primary key chosen",
         [&](DocumentsPage* page) {
             modals.Then([page](QDialog&) {
                 // Choosing a key turns the file's one-word order "Descending" into the two-word
                 // line.
                 ControlOf<QComboBox>(page->Editor(), "cmbIndexOrderPrimaryKey")->setCurrentText("Name");
                 ControlOf<QPushButton>(page->Editor(), "cmdOk")->click();
             });
             ControlOf<QPushButton>(page, "cmdIndexOptions")->click();
         },
         "IndexOrderDefault",
         {"IndexOrderDefault Descending Name"}},
        {"order changed, then Cancel",
         [&](DocumentsPage* page) {
             modals.Then([page](QDialog&) {
                 // Cancel discards the sort change, so the line stays the file's one word.
                 ControlOf<QComboBox>(page->Editor(), "cmbIndexOrderSort")->setCurrentText("Ascending");
                 ControlOf<QPushButton>(page->Editor(), "CmdCancel")->click();
             });
             ControlOf<QPushButton>(page, "cmdIndexOptions")->click();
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
        // Zero pending answers proves that every dialog the case expected was actually shown.
        EXPECT_EQ(modals.Pending(), 0u);
        Apply();
        // Readme and header names are trimmed and written quoted, so "HEADER.html " gives back the
        // file's own line. An emptied header box removes its line.
        EXPECT_EQ(Lines(c.directive), c.expected);
        for (const std::string& other : directives)
            if (other != c.directive) {
                EXPECT_EQ(Lines(other), before[other]) << other;
            }
        // The virtual host's lines are not touched.
        EXPECT_EQ(Lines("DirectoryIndex", home.NumberOf("Alpha", "<VirtualHost")), Texts{"DirectoryIndex home.html"});
        // Closing the sheet and running events lets the next case open a fresh page.
        sheet->close();
        Pump();
    }
}

// A document whose quote never closes ended its line, where Apache 1.3 and
// 2.0 read it to that end; with a document after it, one added or it moved
// up, it is written so that they read the two apart, and serve the page the
// second names.
TEST_F(DocumentsPageTest, ADocumentThatEndedItsLineInAnOpenQuoteIsReadApartFromTheNext)
{
    // The test is skipped with the given reason when the shared old Apache builds are not
    // available.
    if (const std::string why = SharedApacheMissing(); !why.empty())
        GTEST_SKIP() << why;
    struct Case {
        const char* name;
        std::function<void(DocumentsPage*)> edit;
        std::string written;
        const char* served;  // the one file of the site
    };
    const Case cases[] = {
        {"a document added after it",
         [&](DocumentsPage* page) {
             modals.Then(FillAndOk({{"txtDefaultDoc", "new.html"}}));
             ControlOf<QPushButton>(page, "cmdAddDoc")->click();
         },
         "DirectoryIndex gone.html open.html new.html",
         "new.html"},
        {"it moved up",
         [&](DocumentsPage* page) {
             Select(ControlOf<QTreeWidget>(page, "lstvDirectoryIndex"), 1);
             ControlOf<QToolButton>(page, "cmdDocUp")->click();
         },
         "DirectoryIndex open.html gone.html",
         "gone.html"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The second document opens a quote that is never closed before the line ends.
        home.InstallWorkingCopy("Alpha", Crlf({"DirectoryIndex gone.html \"open.html"}));
        DocumentsPage* page = OpenMain();
        ASSERT_NE(page, nullptr);
        // The page loads the name exactly as it stands, leading quote included.
        EXPECT_EQ(RowsOf(ControlOf<QTreeWidget>(page, "lstvDirectoryIndex")), (Texts{"gone.html", "\"open.html"}));
        c.edit(page);
        Apply();
        const Texts written = Lines("DirectoryIndex");
        // The rewritten line carries no stray quote. For example, after the add it reads
        // gone.html, open.html and new.html as three bare names.
        EXPECT_EQ(written, Texts{c.written});
        for (const std::string& version : kOldApacheVersions) {
            // The site holds one file, named c.served with that same text as its body. A 200
            // carrying that body shows which DirectoryIndex name each version resolved.
            const std::vector<ServedPage> served =
                ServeWithOldApache(version, CrlfLines(written), {{c.served, c.served}}, {"/"});
            ASSERT_EQ(served.size(), 1u) << version;
            EXPECT_EQ(served[0].status, 200) << version;
            EXPECT_EQ(served[0].body, c.served) << version;
        }
        sheet->close();
        Pump();
    }
}

// The same for a sort order that ended its line in an open quote, given a
// primary key after it.
TEST_F(DocumentsPageTest, AnOrderThatEndedItsLineInAnOpenQuoteIsReadApartFromTheKey)
{
    // The sort order's quote is never closed; choosing a key must rewrite the line as two bare
    // words.
    home.InstallWorkingCopy("Alpha", Crlf({"IndexOrderDefault \"Descending"}));
    DocumentsPage* page = OpenMain();
    ASSERT_NE(page, nullptr);
    modals.Then([page](QDialog&) {
        ControlOf<QComboBox>(page->Editor(), "cmbIndexOrderPrimaryKey")->setCurrentText("Name");
        ControlOf<QPushButton>(page->Editor(), "cmdOk")->click();
    });
    ControlOf<QPushButton>(page, "cmdIndexOptions")->click();
    Apply();
    EXPECT_EQ(Lines("IndexOrderDefault"), Texts{"IndexOrderDefault Descending Name"});
}

// What is typed in Index Options is the page's only once its OK takes it:
// while the editor is open, after its OK refused an order of one word, and
// after Cancel, the sheet's Apply stays off and nothing is written; an OK
// that takes an edit turns it on.
TEST_F(DocumentsPageTest, IndexOptionsRefusedOrCancelledLeavesTheSheetsApplyAsItWas)
{
    const std::string original = WorkingCopy();
    DocumentsPage* page = OpenMain();
    ASSERT_NE(page, nullptr);
    // Selects the box's text and types over it with key clicks, so the editor sees the edit the
    // way a user makes it.
    const auto type = [page](const char* name, const char* text) {
        QLineEdit* field = ControlOf<QComboBox>(page->Editor(), name)->lineEdit();
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, text);
    };
    modals.Then([&](QDialog& dialog) {
        type("cmbIndexOrderSort", "Ascending");
        // A blank key leaves an order of one word, Ascending, which the editor's OK must refuse.
        type("cmbIndexOrderPrimaryKey", " ");
        EXPECT_FALSE(sheet->IsApplyEnabled());
        QTest::mouseClick(ControlOf<QPushButton>(page->Editor(), "cmdOk"), Qt::LeftButton);
        // One message is raised, and the editor stays open for mending.
        EXPECT_EQ(messages.asked.size(), 1u);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_FALSE(sheet->IsApplyEnabled());
        QTest::mouseClick(ControlOf<QPushButton>(page->Editor(), "CmdCancel"), Qt::LeftButton);
    });
    ControlOf<QPushButton>(page, "cmdIndexOptions")->click();
    // After Cancel the editor is hidden, Apply stays off and the file is unchanged.
    EXPECT_FALSE(page->Editor()->isVisible());
    EXPECT_FALSE(sheet->IsApplyEnabled());
    EXPECT_EQ(WorkingCopy(), original);

    modals.Then([&](QDialog&) {
        type("cmbIndexOrderSort", "Ascending");
        type("cmbIndexOrderPrimaryKey", "Name");
        EXPECT_FALSE(sheet->IsApplyEnabled());
        QTest::mouseClick(ControlOf<QPushButton>(page->Editor(), "cmdOk"), Qt::LeftButton);
    });
    ControlOf<QPushButton>(page, "cmdIndexOptions")->click();
    // Only an OK that takes a change turns the sheet's Apply on.
    EXPECT_TRUE(sheet->IsApplyEnabled());
    Apply();
    EXPECT_EQ(Lines("IndexOrderDefault"), Texts{"IndexOrderDefault Ascending Name"});
}

// IndexOrderDefault takes exactly two words: one of the two boxes left
// empty, or holding white space alone, is refused by the Index Options OK,
// clicked or pressed by Return, with a message that names the missing word:
// the dialog stays open with both texts as typed and nothing is written;
// mended, its OK takes them and the Apply writes them. Both boxes emptied
// remove the line. An order of one word the file holds passes the OK while
// it stands as the file has it, and is left to the file. Should one word
// reach the Apply all the same, the Apply refuses it in the same words.
TEST_F(DocumentsPageTest, AnIndexOrderOfOneWordIsRefusedAtTheEditorsOkAndBothEmptiedRemoveIt)
{
    // The two refusal texts; Apply reuses them with the server name appended, as checked further
    // down.
    const std::string withoutSort =
        "IndexOrderDefault needs a Sort Order before its Primary Key: Apache 1.3 and 2.0 take the line only with "
        "both. Choose Ascending or Descending, or empty the Primary Key to remove the line";
    const std::string withoutKey =
        "IndexOrderDefault needs a Primary Key after its Sort Order: Apache 1.3 and 2.0 take the line only with "
        "both. Choose Name, Date, Size or Description, or empty the Sort Order to remove the line";
    // Both a click on OK and Return in the key box must go through the same refusal.
    enum class Press { Click, Return };
    // The first four cases are refused and then mended. The fourth is mended by emptying both
    // boxes, which removes the line. The last two empty both boxes or fill them with blanks, which
    // OK takes at once, so their mend fields are null.
    const struct {
        const char* sort;
        const char* key;
        Press press;
        std::string refusal;  // "": taken
        const char* mendSort;
        const char* mendKey;
        Texts written;
    } cases[] = {
        {"", "Size", Press::Click, withoutSort, "Descending", "Size", {"IndexOrderDefault Descending Size"}},
        {" \v", "Size", Press::Return, withoutSort, "Ascending", "Size", {"IndexOrderDefault Ascending Size"}},
        {"Descending", "", Press::Return, withoutKey, "Descending", "Name", {"IndexOrderDefault Descending Name"}},
        {"Descending", "\t\v", Press::Click, withoutKey, "", "", {}},
        {"", "", Press::Return, "", nullptr, nullptr, {}},
        {" \v", "\t", Press::Click, "", nullptr, nullptr, {}},
    };
    const std::int32_t host = home.NumberOf("Alpha", "<VirtualHost");
    const std::string original = WorkingCopy();
    // The host's lines: its <Limit>'s, left alone, then its own.
    const auto hostLines = [](const Texts& own) {
        Texts lines{"IndexOrderDefault Descending Size"};
        lines.insert(lines.end(), own.begin(), own.end());
        return lines;
    };
    // Typed over each box's text, as the user does.
    const auto order = [](DocumentsPage& page, const char* sort, const char* key) {
        // Selecting, deleting and then inserting replaces the whole text even when the new text is
        // white space alone, such as " \v".
        for (const auto& [name, text] : {std::pair{"cmbIndexOrderSort", sort}, std::pair{"cmbIndexOrderPrimaryKey", key}}) {
            QLineEdit* field = ControlOf<QComboBox>(page.Editor(), name)->lineEdit();
            field->setFocus();
            field->selectAll();
            field->del();
            field->insert(text);
        }
    };
    // Return is sent to the key box's line edit. Pump then lets the dialog act on the key or the
    // click before the test checks it.
    const auto press = [](DocumentsPage& page, Press how) {
        if (how == Press::Click)
            QTest::mouseClick(ControlOf<QPushButton>(page.Editor(), "cmdOk"), Qt::LeftButton);
        else
            QTest::keyClick(ControlOf<QComboBox>(page.Editor(), "cmbIndexOrderPrimaryKey")->lineEdit(), Qt::Key_Return);
        Pump();
    };
    // Reads a box's text back, so a refusal can be shown to keep it exactly as typed, blanks
    // included.
    const auto shown = [](DocumentsPage& page, const char* name) {
        return ControlText(ControlOf(page.Editor(), name));
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("[") + c.sort + "] [" + c.key + "]" + (c.press == Press::Click ? ", click" : ", Return"));
        home.InstallWorkingCopy("Alpha", original);
        DocumentsPage* page = Open(host);
        ASSERT_NE(page, nullptr);
        // Cleared for each case so the message counts see only this case's refusals.
        messages.asked.clear();
        modals.Then([&](QDialog& dialog) {
            order(*page, c.sort, c.key);
            press(*page, c.press);
            if (!c.refusal.empty()) {
                EXPECT_TRUE(dialog.isVisible());
                EXPECT_EQ(messages.Count(c.refusal), 1);
                EXPECT_EQ(messages.asked.size(), 1u);
                EXPECT_EQ(shown(*page, "cmbIndexOrderSort"), c.sort);
                EXPECT_EQ(shown(*page, "cmbIndexOrderPrimaryKey"), c.key);
                EXPECT_EQ(WorkingCopy(), original);
                order(*page, c.mendSort, c.mendKey);
                press(*page, c.press);
            }
            EXPECT_FALSE(dialog.isVisible());
        });
        ControlOf<QPushButton>(page, "cmdIndexOptions")->click();
        // The editor's refusal is the only message; an accepted order reaches Apply without a
        // question.
        EXPECT_EQ(messages.asked.size(), c.refusal.empty() ? 0u : 1u);
        messages.asked.clear();
        Apply();
        EXPECT_TRUE(messages.asked.empty());
        // The host's own line becomes the case's written line, or disappears, while the <Limit>'s
        // line stays first.
        EXPECT_EQ(Lines("IndexOrderDefault", host), hostLines(c.written));
        // The Main Server's line is left as it stands.
        EXPECT_EQ(Lines("IndexOrderDefault"), Texts{"IndexOrderDefault Descending"});
        sheet->close();
        Pump();
    }

    // The Main Server's order of one word: a key typed and taken back
    // leaves it as the file has it, which the OK takes and the Apply leaves.
    home.InstallWorkingCopy("Alpha", original);
    DocumentsPage* page = OpenMain();
    ASSERT_NE(page, nullptr);
    messages.asked.clear();
    modals.Then([&](QDialog& dialog) {
        // A key typed and then erased returns the boxes to the file's one-word order, which OK
        // takes because it matches the file.
        order(*page, "Descending", "Name");
        order(*page, "Descending", "");
        press(*page, Press::Click);
        EXPECT_FALSE(dialog.isVisible());
    });
    ControlOf<QPushButton>(page, "cmdIndexOptions")->click();
    Apply();
    EXPECT_TRUE(messages.asked.empty());
    EXPECT_EQ(WorkingCopy(), original);
    // One word that reaches the Apply without the dialog's OK.
    SetControlText(ControlOf(page->Editor(), "cmbIndexOrderSort"), "");
    SetControlText(ControlOf(page->Editor(), "cmbIndexOrderPrimaryKey"), "Size");
    Apply();
    // Apply's message is the editor's text for a missing sort, followed by the server's name in
    // quotes.
    EXPECT_EQ(messages.Count(withoutSort + " (server \"Alpha\")."), 1);
    EXPECT_EQ(messages.asked.size(), 1u);
    EXPECT_EQ(WorkingCopy(), original);
    // The refused Apply writes nothing and leaves Apply enabled, so the user can mend the order
    // and apply again.
    EXPECT_TRUE(sheet->IsApplyEnabled());
    sheet->close();
    Pump();

    // The shared 1.3 and 2.0 builds hold no mod_autoindex: the delivered
    // checker (this machine's Apache) says which lines Apache takes.
    const auto check = [&](const std::string& line) {
        // Writes a small configuration that loads mod_autoindex and holds the given line, then
        // runs httpd -t on it and returns the merged output.
        const std::string root = home.PathOf("");
        home.Write("order.conf",
                   CrlfLines({"ServerRoot \"" + root + "\"", "ServerName localhost", "Listen 127.0.0.1:8080",
                         "ErrorLog \"" + root + "/error.log\"",
                         "LoadModule autoindex_module /usr/lib/apache2/modules/mod_autoindex.so", line}));
        QProcess checker;
        checker.setProcessChannelMode(QProcess::MergedChannels);
        checker.start(QString::fromStdString(SourceDir() + "/data/ApacheServer/2.0/httpd"),
                      {"-f", QString::fromStdString(home.PathOf("order.conf")), "-t"});
        // The checker gets 30000 ms to finish before the expectation fails.
        EXPECT_TRUE(checker.waitForFinished(30000));
        return checker.readAll().toStdString();
    };
    // Apache itself refuses both one-word forms with this text, which matches the editor's
    // two-word rule.
    for (const char* refused : {"IndexOrderDefault Size", "IndexOrderDefault Descending"})
        EXPECT_NE(check(refused).find("IndexOrderDefault takes two arguments"), std::string::npos) << refused;
    for (const char* taken : {"IndexOrderDefault Descending Size", "IndexOrderDefault Ascending Size",
                              "IndexOrderDefault Descending Name"}) {
        const std::string output = check(taken);
        EXPECT_NE(output.find("Syntax OK"), std::string::npos) << taken << "\n" << output;
    }
}

// Cancel and the close box restore what the editor held when it was opened, not what the file
// holds.
TEST_F(DocumentsPageTest, TheEditorsCancelAndCloseBoxPutBackWhatItHeldAtOpening)
{
    DocumentsPage* page = OpenMain();
    ASSERT_NE(page, nullptr);
    IndexOptionsEditor* editor = page->Editor();
    const Texts loaded = RowsOf(ControlOf<QTreeWidget>(editor, "lstvIndexOptions"));
    // Rows added, one edited away, the order changed: Cancel undoes it all.
    modals.Then([editor](QDialog&) {
        ControlOf<QPushButton>(editor, "cmdAddIndxOption")->click();
        Select(ControlOf<QTreeWidget>(editor, "lstvIndexOptions"), 0);
        ControlOf<QPushButton>(editor, "cmdDeleteIndxOption")->click();
        ControlOf<QComboBox>(editor, "cmbIndexOrderPrimaryKey")->setCurrentText("Size");
        ControlOf<QPushButton>(editor, "CmdCancel")->click();
    });
    // Answers the add-option entry that opens from inside the editor's script. The added row is
    // then discarded by that script's Cancel.
    modals.Then([](QDialog& entry) {
        ControlOf<QComboBox>(entry, "txtOption")->setEditText("FoldersFirst");
        ControlOf<QPushButton>(entry, "cmdOk")->click();
    });
    ControlOf<QPushButton>(page, "cmdIndexOptions")->click();
    EXPECT_EQ(RowsOf(ControlOf<QTreeWidget>(editor, "lstvIndexOptions")), loaded);
    // The key box was empty when the editor opened, so Cancel returns it to empty and drops the
    // chosen Size.
    EXPECT_EQ(ControlOf<QComboBox>(editor, "cmbIndexOrderPrimaryKey")->currentText(), "");

    // The close box is Cancel too: the rows stay for the page's Apply.
    modals.Then([editor](QDialog& dialog) {
        Select(ControlOf<QTreeWidget>(editor, "lstvIndexOptions"), 0);
        ControlOf<QPushButton>(editor, "cmdDeleteIndxOption")->click();
        dialog.close();
    });
    ControlOf<QPushButton>(page, "cmdIndexOptions")->click();
    EXPECT_EQ(RowsOf(ControlOf<QTreeWidget>(editor, "lstvIndexOptions")), loaded);

    // Every row deleted and confirmed, then a Cancel: still empty.
    modals.Then([editor](QDialog&) {
        while (ControlOf<QTreeWidget>(editor, "lstvIndexOptions")->topLevelItemCount() > 0) {
            Select(ControlOf<QTreeWidget>(editor, "lstvIndexOptions"), 0);
            ControlOf<QPushButton>(editor, "cmdDeleteIndxOption")->click();
        }
        ControlOf<QPushButton>(editor, "cmdOk")->click();
    });
    // The OK takes an empty list. The Cancel that follows restores that empty state, not the
    // options the file holds.
    ControlOf<QPushButton>(page, "cmdIndexOptions")->click();
    modals.Then([editor](QDialog&) { ControlOf<QPushButton>(editor, "CmdCancel")->click(); });
    ControlOf<QPushButton>(page, "cmdIndexOptions")->click();
    EXPECT_TRUE(RowsOf(ControlOf<QTreeWidget>(editor, "lstvIndexOptions")).empty());

    // Edit with no row chosen opens nothing.
    const std::size_t shown = modals.shown.size();
    modals.Then([editor](QDialog&) {
        ControlOf<QTreeWidget>(editor, "lstvIndexOptions")->clearSelection();
        ControlOf<QPushButton>(editor, "cmdEditIndxOption")->click();
        ControlOf<QPushButton>(editor, "cmdOk")->click();
    });
    ControlOf<QPushButton>(page, "cmdIndexOptions")->click();
    EXPECT_EQ(modals.shown.size(), shown + 1);
}

TEST_F(DocumentsPageTest, TheEntryDialogsRefuseAnEmptyNameAndStartFromTheirDesign)
{
    DocumentsPage* page = OpenMain();
    ASSERT_NE(page, nullptr);
    QString label;
    const auto ignored = RowsOf(ControlOf<QTreeWidget>(page, "lstvIndx"));
    modals.Then([&](QDialog& dialog) {
        label = ControlOf<QLabel>(dialog, "lblDefaultDoc")->text();
        ControlOf<QPushButton>(dialog, "cmdOk")->click();  // empty: refused, stays open
        EXPECT_TRUE(dialog.isVisible());
        FillAndOk(dialog, {{"txtDefaultDoc", " \t "}});  // white space alone is no name either
        EXPECT_TRUE(dialog.isVisible());
        FillAndOk(dialog, {{"txtDefaultDoc", "  old.html\t"}});
    });
    ControlOf<QPushButton>(page, "cmdAddIndex")->click();
    // The same entry dialog serves both lists, and only its label tells them apart.
    EXPECT_EQ(label, "File Name:");
    // Two refusals: one for the empty name and one for blanks alone.
    EXPECT_EQ(messages.Count("Please enter default document name"), 2);
    // The row holds the name as a parameter: trimmed, quoted by the one rule.
    EXPECT_EQ(RowsOf(ControlOf<QTreeWidget>(page, "lstvIndx")).size(), ignored.size() + 1);
    // "  old.html\t" is trimmed to a name that needs no quotes.
    EXPECT_EQ(RowsOf(ControlOf<QTreeWidget>(page, "lstvIndx")).back(), "old.html");

    modals.Then([&](QDialog& dialog) { label = ControlOf<QLabel>(dialog, "lblDefaultDoc")->text(); });
    ControlOf<QPushButton>(page, "cmdAddDoc")->click();
    // The script only reads the label, and the document list keeps its three rows afterwards.
    EXPECT_EQ(label, "Default Document Name:");
    EXPECT_EQ(modals.shown.back(), "Add Document");
    EXPECT_EQ(RowsOf(ControlOf<QTreeWidget>(page, "lstvDirectoryIndex")).size(), 3u);

    modals.Then([page](QDialog&) { ControlOf<QPushButton>(page->Editor(), "cmdAddIndxOption")->click(); });
    modals.Then([](QDialog& entry) {
        auto* option = ControlOf<QComboBox>(entry, "txtOption");
        // Only IndexOptions keywords are offered.
        EXPECT_NE(option->findText("FancyIndexing"), -1);
        // ExecCGI, a keyword of other directives, is not offered.
        EXPECT_EQ(option->findText("ExecCGI"), -1);
        ControlOf<QPushButton>(entry, "cmdOk")->click();
    });
    ControlOf<QPushButton>(page, "cmdIndexOptions")->click();
    // OK with an empty option raises this message once.
    EXPECT_EQ(messages.Count("Please specify the option"), 1);
}

// An index option the server's Apache does not know keeps its entry open,
// saying so; the other version takes it.
TEST_F(DocumentsPageTest, AnIndexOptionTheServersApacheRefusesKeepsTheEntryOpen)
{
    // Old runs 1.3.29 and Alpha 2.0.49; XHTML must be refused only for Old.
    for (const char* server : {"Old", "Alpha"}) {
        SCOPED_TRACE(server);
        const bool old = std::string(server) == "Old";
        DocumentsPage* page = Open(-1, server);
        ASSERT_NE(page, nullptr);
        auto* options = ControlOf<QTreeWidget>(page->Editor(), "lstvIndexOptions");
        const std::size_t rows = RowsOf(options).size();
        std::size_t rowsAfter = 0;
        bool stayedOpen = false;
        modals.Then([&](QDialog&) {
            ControlOf<QPushButton>(page->Editor(), "cmdAddIndxOption")->click();
            // Counted after the entry has closed, because the add click returns only then.
            rowsAfter = RowsOf(options).size();
        });
        modals.Then([&](QDialog& entry) {
            ControlOf<QComboBox>(entry, "txtOption")->setEditText("XHTML");
            ControlOf<QPushButton>(entry, "cmdOk")->click();
            stayedOpen = entry.isVisible();
            // An entry that refused stays open, so it is cancelled here and the editor's script
            // can go on.
            if (stayedOpen)
                ControlOf<QPushButton>(entry, "CmdCancel")->click();
        });
        ControlOf<QPushButton>(page, "cmdIndexOptions")->click();
        EXPECT_EQ(stayedOpen, old);
        EXPECT_EQ(messages.Count("\"XHTML\" cannot be written in IndexOptions: Apache 1.3 would refuse it, and the "
                                 "server would not start (Apache 1.3 knows no index option XHTML)."),
                  old ? 1 : 0);
        // A refused option adds no row; on Alpha the list grows by one.
        EXPECT_EQ(rowsAfter, rows + (old ? 0 : 1));
        sheet->close();
        Pump();
        messages.asked.clear();
    }
}

// Remote was added with the third AddServer argument set. Its browse buttons must be disabled,
// while the name boxes stay editable for both servers.
TEST_F(DocumentsPageTest, BrowseIsForLocalServersOnly)
{
    for (const char* server : {"Alpha", "Remote"}) {
        SCOPED_TRACE(server);
        DocumentsPage* page = Open(-1, server);
        ASSERT_NE(page, nullptr);
        const bool local = std::string(server) == "Alpha";
        EXPECT_EQ(ControlOf<QPushButton>(page, "cmdBrowseReadme")->isEnabled(), local);
        EXPECT_EQ(ControlOf<QPushButton>(page, "cmdBrowseHeader")->isEnabled(), local);
        EXPECT_TRUE(ControlOf<QLineEdit>(page, "txtReadmeName")->isEnabled());
        sheet->close();
        Pump();
    }
}

}  // namespace
}  // namespace corvale::test::documents_page_test
