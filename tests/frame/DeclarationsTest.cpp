#include "support/BlockedFile.h"
#include "support/ModelWrites.h"
#include "support/PageDriver.h"
#include "support/WorkingCopyLines.h"
#include "TestForms.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QListWidget>
#include <QPointer>
#include <QTest>

#include <algorithm>
#include <optional>
#include <set>

namespace corvale::test::declarations_test {
namespace {

// Values written as people write them: odd case, padding, no quotes.
const std::string kConf = Crlf({
    "DocumentRoot /var/www",
    "KeepAlive on",
    "MaxKeepAliveRequests  100",
    "Timeout 0300",
    "DirectoryIndex index.html   index.htm",
    "Alias /icons/ \"/usr/share/icons/\"",
    "Alias /docs/  /srv/docs/",
    "CacheRoot /var/cache",
});

// The same lines as an editor leaves them, not yet written by Corvale: blank
// lines, a comment and a section, which Corvale's own layout would change.
const std::string kLaidOutByHand = Crlf({
    "# The server's documents",
    "",
    "DocumentRoot /var/www",
    "KeepAlive on",
    "",
    "MaxKeepAliveRequests  100",
    "Timeout 0300",
    "DirectoryIndex index.html   index.htm",
    "",
    "<Directory /var/www>",
    "    Options None",
    "</Directory>",
    "Alias /icons/ \"/usr/share/icons/\"",
    "Alias /docs/  /srv/docs/",
    "",
    "CacheRoot /var/cache",
});

// A page with one control of every declared kind, an enable rule on a
// check box and one by locality, and a hand-written control.
class KindsPage : public DirectivePage {
public:
    KindsPage()
    {
        auto* layout = new QVBoxLayout(this);
        auto add = [&](auto* control, const char* name) {
            control->setObjectName(name);
            layout->addWidget(control);
            return control;
        };
        txtDocumentRoot = add(new QLineEdit(this), "txtDocumentRoot");
        chkKeepAlive = add(new QCheckBox("Keep Alive", this), "chkKeepAlive");
        lblMaxRequests = add(new QLabel("Max Requests :", this), "lblMaxRequests");
        txtMaxRequests = add(new QLineEdit(this), "txtMaxRequests");
        txtTimeout = add(new QLineEdit(this), "txtTimeout");
        lstIndex = add(new QListWidget(this), "lstIndex");
        cmdAddIndex = add(new QPushButton("Add", this), "cmdAddIndex");
        cmdRemoveIndex = add(new QPushButton("Remove", this), "cmdRemoveIndex");
        lstAlias = add(new QTreeWidget(this), "lstAlias");
        lstAlias->setHeaderLabels({"Alias", "Path"});
        cmdEditAlias = add(new QPushButton("Edit", this), "cmdEditAlias");
        txtDumpFolder = add(new QLineEdit(this), "txtDumpFolder");
        txtPlain = add(new QLineEdit(this), "txtPlain");

        DeclarePath(txtDocumentRoot, "DocumentRoot", {.help = 203});
        // An on/off switch keeps the file's spelling of a keyword left as it was.
        DeclareValue({{chkKeepAlive, "KeepAlive", {.help = 212}}},
                     {.show =
                          [this](const ValueStore& now) {
                              chkKeepAlive->setChecked(EqualsNoCase(Trim(now.Read("KeepAlive").value_or("")), "On"));
                          },
                      .compose = [this](const ValueStore& now) {
                          return std::optional<ComposedValues>(
                              {{"KeepAlive", HeldSpelling(now, "KeepAlive", chkKeepAlive->isChecked() ? "On" : "Off")}});
                      }});
        DeclareText(txtMaxRequests, "MaxKeepAliveRequests", {.label = lblMaxRequests, .numbers = NumberRange{0, 32767}});
        EnableWhenChecked(txtMaxRequests, chkKeepAlive);
        DeclareText(txtTimeout, "Timeout", {.numbers = NumberRange{1, 600}, .digitKeysOnly = true});
        DeclareRows(lstIndex, "DirectoryIndex", RowSaving::OneLine,
                    {.entry =
                         [this](ListViewRow& row) {
                             row.text = nextEntry;
                             return !nextEntry.empty();
                         },
                     .add = cmdAddIndex,
                     .remove = cmdRemoveIndex});
        DeclareRows(lstAlias, "Alias", RowSaving::LinePerRow,
                    {.entry =
                         [this](ListViewRow& row) {
                             row.subItems.at(0) = nextEntry;
                             return true;
                         },
                     .edit = cmdEditAlias});
        DeclareText(txtDumpFolder, "CoreDumpDirectory");
        EnableByLocality(txtDumpFolder, Locality::RemoteServer);
    }

    std::string nextEntry;
    int handSaves = 0;
    bool plainEditedAtSave = false;

    QLineEdit* txtDocumentRoot;
    QCheckBox* chkKeepAlive;
    QLabel* lblMaxRequests;
    QLineEdit* txtMaxRequests;
    QLineEdit* txtTimeout;
    QListWidget* lstIndex;
    QPushButton* cmdAddIndex;
    QPushButton* cmdRemoveIndex;
    QTreeWidget* lstAlias;
    QPushButton* cmdEditAlias;
    QLineEdit* txtDumpFolder;
    QLineEdit* txtPlain;

protected:
    Result SaveUndeclared() override
    {
        ++handSaves;
        plainEditedAtSave = IsEdited(txtPlain);
        if (plainEditedAtSave && Model()->UpdateDirective("ServerName", ControlText(txtPlain), ScopeNo()) < 0)
            return LineNotWritten("ServerName");
        return Result::Done();
    }
};

class DeclarationsTest : public FrameFixture {
protected:
    void SetUp() override
    {
        AddAlphaAndRemote(kConf);
        harness.Register<KindsPage>("ppgKinds", "Kinds");
    }
    KindsPage* OpenMain(const std::string& server = "Alpha")
    {
        return OpenMainServerPage<KindsPage>(server);
    }
    // The page on Alpha's working copy as kConf has it, its sheet active
    // for keys typed, nothing said yet; null when it did not come up.
    KindsPage* OpenAnewActive()
    {
        home.InstallWorkingCopy("Alpha", kConf);
        messages.asked.clear();
        KindsPage* page = OpenMain();
        if (!page)
            return nullptr;
        sheet->activateWindow();
        return QTest::qWaitForWindowActive(sheet) ? page : nullptr;
    }
    std::string WorkingCopy(const std::string& server = "Alpha") const
    {
        return home.Read(FrameHome::WorkingCopyOf(server));
    }
};

TEST_F(DeclarationsTest, EveryKindShowsTheStoredValue)
{
    KindsPage* page = OpenMain();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->txtDocumentRoot->text(), "/var/www");
    EXPECT_TRUE(page->chkKeepAlive->isChecked());
    EXPECT_TRUE(page->txtMaxRequests->isEnabled());
    EXPECT_EQ(page->txtMaxRequests->text(), "100");
    EXPECT_EQ(page->txtTimeout->text(), "0300");
    ASSERT_EQ(page->lstIndex->count(), 2);
    EXPECT_EQ(page->lstIndex->item(1)->text(), "index.htm");
    ASSERT_EQ(page->lstAlias->topLevelItemCount(), 2);
    EXPECT_EQ(page->lstAlias->topLevelItem(0)->text(1), "\"/usr/share/icons/\"");
    // A local server: the remote-only box is off.
    EXPECT_FALSE(page->txtDumpFolder->isEnabled());
    EXPECT_FALSE(page->IsChanged());
}

TEST_F(DeclarationsTest, ApplyOrOkWithNothingEditedLeavesTheFileAsItWas)
{
    struct Case {
        const char* name;
        std::function<void(KindsPage&)> touch;
    };
    const Case cases[] = {
        {"only a hand-written control edited", [](KindsPage& page) { page.txtPlain->setText("www.example.test"); }},
        {"edits undone",
         [](KindsPage& page) {
             page.txtDocumentRoot->setText("/elsewhere");
             page.txtDocumentRoot->setText("/var/www");
             page.chkKeepAlive->setChecked(false);
             page.chkKeepAlive->setChecked(true);
             page.txtTimeout->setText("5");
             page.txtTimeout->setText("0300");
             AddListRow(page.lstIndex, "x");
             delete page.lstIndex->takeItem(2);
         }},
        {"a disabled control edited",
         [](KindsPage& page) {
             page.txtDumpFolder->setText("/edited");
             page.txtPlain->setText("x");
         }},
    };
    // On a file Corvale wrote and on one it has not written yet: an Apply
    // that changes no line keeps every byte, layout included.
    for (const std::string& conf : {kConf, kLaidOutByHand}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            home.InstallWorkingCopy("Alpha", conf);
            const std::string installed = WorkingCopy();
            KindsPage* page = OpenMain();
            ASSERT_NE(page, nullptr);
            c.touch(*page);
            sheet->Apply();
            Pump();
            const std::string serverName = "ServerName " + page->txtPlain->text().toStdString();
            if (!page->plainEditedAtSave) {
                EXPECT_EQ(WorkingCopy(), installed);
            } else if (conf == kConf) {
                EXPECT_EQ(WorkingCopy(), kConf + serverName + "\r\n");
            } else {
                std::vector<std::string> written = FilledLines(WorkingCopy());
                EXPECT_EQ(std::erase(written, serverName), 1u);
                EXPECT_EQ(written, FilledLines(installed));
            }
            EXPECT_EQ(page->handSaves, 1);
            sheet->close();
            Pump();
        }

        // A settings dialog's OK with nothing edited.
        home.InstallWorkingCopy("Alpha", conf);
        const std::string installed = WorkingCopy();
        harness.snapIn->notifications.clear();
        if (std::ranges::find(harness.snapIn->pages, "ppgTest") == harness.snapIn->pages.end())
            harness.Register<TestPage>("ppgTest", "Test");
        sheet = harness.Open(harness.MainServerNode(home, "Alpha"));
        auto* test = PageHarness::PageOf<TestPage>(sheet, 1);
        ASSERT_NE(test, nullptr);
        modals.Then([](QDialog& shown) { dynamic_cast<TestSettingsDialog&>(shown).cmdOk->click(); });
        test->cmdSettings->click();
        Pump();
        EXPECT_EQ(WorkingCopy(), installed);
        EXPECT_EQ(harness.snapIn->notifications.size(), 1u);
        sheet->close();
        Pump();
    }
}

TEST_F(DeclarationsTest, AnEditedControlIsWrittenInItsOwnForm)
{
    struct Case {
        const char* name;
        std::function<void(KindsPage&)> edit;
        std::vector<std::string> present;
        std::vector<std::string> absent;
    };
    const Case cases[] = {
        // Quotes typed around a path are quoting; inside it they are its own.
        {"path", [](KindsPage& p) { p.txtDocumentRoot->setText(" \"/srv/www\" "); },
         {"DocumentRoot \"/srv/www\"\r\n"}, {"/var/www"}},
        {"path with quotes inside", [](KindsPage& p) { p.txtDocumentRoot->setText(" /srv/\"www\" "); },
         {"DocumentRoot \"/srv/\\\"www\\\"\"\r\n"}, {"/var/www"}},
        {"check off", [](KindsPage& p) { p.chkKeepAlive->setChecked(false); }, {"KeepAlive Off\r\n"}, {"KeepAlive on"}},
        {"number", [](KindsPage& p) { p.txtTimeout->setText("60"); }, {"Timeout 60\r\n"}, {"0300"}},
        {"text emptied", [](KindsPage& p) { p.txtMaxRequests->clear(); }, {}, {"MaxKeepAliveRequests"}},
        // White space as Apache reads it (tab, vertical tab, form feed) is
        // trimmed as blanks are: alone, it is an empty box.
        {"number padded", [](KindsPage& p) { p.txtTimeout->setText("\t60\v"); }, {"Timeout 60\r\n"}, {"0300"}},
        {"number of white space", [](KindsPage& p) { p.txtMaxRequests->setText(" \t\f"); }, {},
         {"MaxKeepAliveRequests"}},
        {"path of white space", [](KindsPage& p) { p.txtDocumentRoot->setText("\t \v"); }, {}, {"DocumentRoot"}},
        {"rows in one line",
         [](KindsPage& p) {
             p.nextEntry = "default.htm";
             p.cmdAddIndex->click();
         },
         {"DirectoryIndex index.html index.htm default.htm\r\n"}, {"index.htm\r\n"}},
        {"rows removed to none",
         [](KindsPage& p) {
             for (int i = 0; i < 2; ++i) {
                 p.lstIndex->setCurrentRow(0);
                 p.cmdRemoveIndex->click();
             }
         },
         {}, {"DirectoryIndex"}},
        {"row edited through its entry",
         [](KindsPage& p) {
             p.nextEntry = "/srv/manual/";
             p.lstAlias->setCurrentItem(p.lstAlias->topLevelItem(1));
             p.cmdEditAlias->click();
         },
         // The row not edited keeps its bytes; both are lines of their own.
         {"Alias /icons/ \"/usr/share/icons/\"\r\n", "Alias /docs/ /srv/manual/\r\n"}, {"/srv/docs/"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        home.InstallWorkingCopy("Alpha", kConf);
        KindsPage* page = OpenMain();
        ASSERT_NE(page, nullptr);
        c.edit(*page);
        EXPECT_TRUE(page->IsChanged());
        sheet->Apply();
        Pump();
        const std::string written = WorkingCopy();
        for (const std::string& text : c.present)
            EXPECT_NE(written.find(text), std::string::npos) << text << "\n" << written;
        for (const std::string& text : c.absent)
            EXPECT_EQ(written.find(text), std::string::npos) << text << "\n" << written;
        // What was not edited stays byte for byte.
        EXPECT_NE(written.find("CacheRoot /var/cache\r\n"), std::string::npos);
        sheet->close();
        Pump();
    }
}

// Lists are written against the lines the file holds at the save, and an
// edit waits until its file was written.
TEST_F(DeclarationsTest, ListsAreWrittenAgainstWhatTheFileHoldsAtTheSave)
{
    auto addIndex = [](const char* name) {
        return [name](KindsPage& p) {
            p.nextEntry = name;
            p.cmdAddIndex->click();
        };
    };
    auto removeIndex = [](const char* name) {
        return [name](KindsPage& p) {
            p.lstIndex->setCurrentItem(p.lstIndex->findItems(name, Qt::MatchExactly).front());
            p.cmdRemoveIndex->click();
        };
    };
    auto editAlias = [](const char* path) {
        return [path](KindsPage& p) {
            p.nextEntry = path;
            p.lstAlias->setCurrentItem(p.lstAlias->topLevelItem(1));
            p.cmdEditAlias->click();
        };
    };
    // Another form of the program writes in between (the shared snapshot
    // keeps the line numbers).
    auto underThePage = [this](const char* directive, const char* value) {
        return [=, this](KindsPage&) {
            ConfigFile other;
            other.SetFileName(home.WorkingCopyPath("Alpha"));
            ASSERT_TRUE(other.DeSerialize());
            if (std::string(directive) == "Alias")
                other.GetAllMatchingSubDirectives("Alias", ServerLevelNo).at(1)->SetParamList(value);
            else
                ASSERT_EQ(other.UpdateDirective(directive, std::string(value), ServerLevelNo), UpdateDone);
            ASSERT_TRUE(test::WriteFile(other));
            ASSERT_TRUE(test::Serialize(other));
        };
    };
    using Step = std::function<void(KindsPage&)>;
    const Step apply = [](KindsPage&) {};
    struct Case {
        const char* name;
        // The steps, each ended by an Apply; the last by OK. `failing` names
        // the Applies (counted from 0) whose write fails.
        std::vector<Step> steps;
        std::set<int> failing;
        std::vector<std::string> expected;
    };
    const std::string aliases = "Alias /icons/ \"/usr/share/icons/\"\r\n";
    const Case cases[] = {
        {"edit, Apply, edit again, OK",
         {addIndex("a.htm"), addIndex("b.htm")},
         {},
         {"DirectoryIndex index.html index.htm a.htm b.htm\r\n"}},
        {"a failed Apply, then Apply",
         {addIndex("a.htm"), apply},
         {0},
         {"DirectoryIndex index.html index.htm a.htm\r\n"}},
        {"Apply, then the same row edited back",
         {addIndex("a.htm"), removeIndex("a.htm")},
         {},
         {"DirectoryIndex index.html index.htm\r\n"}},
        {"a row of its own line edited back after a failed Apply",
         {editAlias("/srv/x/"), editAlias("/srv/docs/")},
         {0},
         {aliases + "Alias /docs/  /srv/docs/\r\n"}},
        {"rows edited back to as loaded while the file changed under the page",
         {[&](KindsPage& p) {
              underThePage("DirectoryIndex", "other.htm")(p);
              addIndex("a.htm")(p);
              removeIndex("a.htm")(p);
          }},
         {},
         {"DirectoryIndex index.html index.htm\r\n"}},
        {"a line's row edited back to as loaded while the file changed under the page",
         {[&](KindsPage& p) {
              underThePage("Alias", "/docs/ /srv/other/")(p);
              editAlias("/srv/x/")(p);
              editAlias("/srv/docs/")(p);
          }},
         {},
         {aliases + "Alias /docs/ /srv/docs/\r\n"}},
        {"a list left alone keeps what the file changed under the page",
         {underThePage("DirectoryIndex", "other.htm")},
         {},
         {"DirectoryIndex other.htm\r\n"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        home.InstallWorkingCopy("Alpha", kConf);
        KindsPage* page = OpenMain();
        ASSERT_NE(page, nullptr);
        QPointer<PropertySheetWindow> open(sheet);
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            c.steps[i](*page);
            const bool last = i + 1 == c.steps.size();
            {
                std::optional<BlockedFile> blocked;
                if (c.failing.count(static_cast<int>(i)))
                    blocked.emplace(home.WorkingCopyPath("Alpha"));
                if (last)
                    open->Ok();
                else
                    open->Apply();
                Pump();
            }
        }
        const std::string written = WorkingCopy();
        for (const std::string& text : c.expected)
            EXPECT_NE(written.find(text), std::string::npos) << text << "\n" << written;
        EXPECT_NE(written.find("CacheRoot /var/cache\r\n"), std::string::npos);
        EXPECT_TRUE(open.isNull());
        if (open) {
            open->close();
            Pump();
        }
    }
}

TEST_F(DeclarationsTest, EnableRulesFollowTheirSourceAndADisabledControlIsNotWritten)
{
    KindsPage* page = OpenMain();
    ASSERT_NE(page, nullptr);
    page->txtMaxRequests->setText("5");
    page->chkKeepAlive->setChecked(false);
    EXPECT_FALSE(page->txtMaxRequests->isEnabled());
    EXPECT_FALSE(page->lblMaxRequests->isEnabled());
    sheet->Apply();
    Pump();
    EXPECT_NE(WorkingCopy().find("MaxKeepAliveRequests  100\r\n"), std::string::npos);
    EXPECT_NE(WorkingCopy().find("KeepAlive Off\r\n"), std::string::npos);
    // Turned on again, the edit still waiting is written.
    page->chkKeepAlive->setChecked(true);
    EXPECT_TRUE(page->txtMaxRequests->isEnabled());
    sheet->Apply();
    Pump();
    EXPECT_NE(WorkingCopy().find("MaxKeepAliveRequests 5\r\n"), std::string::npos);
    sheet->close();
    Pump();

    // A remote server: the remote-only box is on.
    page = OpenMain("Remote");
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->txtDumpFolder->isEnabled());
}

// A number box takes a number of its range, or nothing; anything else typed
// is refused with a message. When the edit ends, the box shows again what
// it held and the other edits are written at the Apply. At an Apply that
// comes first (the focus still in the box, as Alt+A leaves it), the refusal
// is the Apply's: nothing is written, the box keeps what was typed and Apply
// stays enabled, and OK leaves the sheet open; mended, the next Apply writes
// it all.
TEST_F(DeclarationsTest, ANumberBoxRefusesWhatIsNoNumberOfItsRange)
{
    // One message, naming the server, whether the edit ended or an Apply
    // refused the text.
    const std::string message = "MaxKeepAliveRequests must be a number from 0 to 32767 (server \"Alpha\").";
    const struct {
        const char* typed;
        bool endEdit;
        bool refused;
        const char* written;  // the line afterwards; nullptr: none
    } cases[] = {
        {"12a", false, true, "MaxKeepAliveRequests  100"},
        {"-1", true, true, "MaxKeepAliveRequests  100"},
        {"4.5", false, true, "MaxKeepAliveRequests  100"},
        {"32768", true, true, "MaxKeepAliveRequests  100"},
        {"99999999999999999999", false, true, "MaxKeepAliveRequests  100"},
        {" 250 ", false, false, "MaxKeepAliveRequests 250"},
        {"0", true, false, "MaxKeepAliveRequests 0"},
        {"", false, false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.typed + "\"" + (c.endEdit ? ", edit ended" : ", Apply"));
        home.InstallWorkingCopy("Alpha", kConf);
        KindsPage* page = OpenMain();
        ASSERT_NE(page, nullptr);
        page->txtDocumentRoot->setText("/srv/www");
        // Typed over the box's text, as the user does.
        page->txtMaxRequests->selectAll();
        if (*c.typed)
            page->txtMaxRequests->insert(c.typed);
        else
            page->txtMaxRequests->del();
        if (c.endEdit)
            emit page->txtMaxRequests->editingFinished();
        EXPECT_EQ(messages.Count(message), c.endEdit && c.refused ? 1 : 0);
        sheet->Apply();
        Pump();
        const bool refusedByApply = c.refused && !c.endEdit;
        EXPECT_EQ(messages.Count(message), c.refused ? 1 : 0);
        EXPECT_EQ(messages.asked.size(), c.refused ? 1u : 0u);
        EXPECT_EQ(page->txtMaxRequests->text().toStdString(), c.refused && c.endEdit ? "100" : c.typed);
        if (refusedByApply) {
            EXPECT_EQ(WorkingCopy(), kConf);
            EXPECT_TRUE(sheet->IsApplyEnabled());
            // OK the same, the sheet left open.
            sheet->Ok();
            Pump();
            EXPECT_TRUE(sheet->isVisible());
            EXPECT_EQ(messages.Count(message), 2);
            EXPECT_EQ(WorkingCopy(), kConf);
            EXPECT_EQ(page->txtMaxRequests->text().toStdString(), c.typed);
            messages.asked.pop_back();
            page->txtMaxRequests->selectAll();
            page->txtMaxRequests->insert("7");
            sheet->Apply();
            Pump();
            EXPECT_EQ(messages.asked.size(), 1u);
            EXPECT_NE(WorkingCopy().find("MaxKeepAliveRequests 7\r\n"), std::string::npos) << WorkingCopy();
        } else {
            const std::string written = WorkingCopy();
            if (c.written)
                EXPECT_NE(written.find(std::string(c.written) + "\r\n"), std::string::npos) << written;
            else
                EXPECT_EQ(written.find("MaxKeepAliveRequests"), std::string::npos) << written;
        }
        EXPECT_NE(WorkingCopy().find("DocumentRoot \"/srv/www\"\r\n"), std::string::npos) << WorkingCopy();
        EXPECT_FALSE(sheet->IsApplyEnabled());
        messages.asked.clear();
        sheet->close();
        Pump();
    }
}

// Every press of OK or Apply takes a number box's text as typed, the focus
// still in the box (Alt+A), on the button pressed with the mouse, or Return
// on the default button: its refusal is the press's, said once in a message
// box that takes the focus while it is up; nothing is written, the sheet
// stays open with both edits and Apply enabled. Leaving the box afterwards
// says nothing more and keeps what was typed; each later press refuses it
// again, and once mended the next Apply writes both edits.
TEST_F(DeclarationsTest, ANumberRefusedByAnyPressIsSaidOnceAndKeptUntilMended)
{
    // As the console shows a message: a window of its own, active while up.
    struct MessageWindows {
        MessageHandler recorded;
        MessageWindows()
        {
            recorded = SetMessageHandler([this](const MessageRequest& request) {
                QDialog box;
                box.show();
                box.activateWindow();
                (void)QTest::qWaitForWindowActive(&box);
                return recorded(request);
            });
        }
        ~MessageWindows() { SetMessageHandler(std::move(recorded)); }
    } windows;
    const std::string refusal = "MaxKeepAliveRequests must be a number from 0 to 32767 (server \"Alpha\").";
    const auto button = [](PropertySheetWindow& at, QDialogButtonBox::StandardButton which) {
        return at.findChild<QDialogButtonBox*>()->button(which);
    };
    const struct {
        const char* press;
        std::function<void(PropertySheetWindow&, QLineEdit&)> run;
    } presses[] = {
        {"Apply with the focus in the box", [](PropertySheetWindow& at, QLineEdit&) { at.Apply(); }},
        {"a click on Apply",
         [&](PropertySheetWindow& at, QLineEdit&) {
             QTest::mouseClick(button(at, QDialogButtonBox::Apply), Qt::LeftButton);
         }},
        {"a click on OK",
         [&](PropertySheetWindow& at, QLineEdit&) {
             QTest::mouseClick(button(at, QDialogButtonBox::Ok), Qt::LeftButton);
         }},
        {"Return", [](PropertySheetWindow&, QLineEdit& box) { QTest::keyClick(&box, Qt::Key_Return); }},
        {"Enter", [](PropertySheetWindow&, QLineEdit& box) { QTest::keyClick(&box, Qt::Key_Enter, Qt::KeypadModifier); }},
    };
    for (const auto& press : presses) {
        SCOPED_TRACE(press.press);
        KindsPage* page = OpenAnewActive();
        ASSERT_NE(page, nullptr);
        QPointer<PropertySheetWindow> open(sheet);
        page->txtDocumentRoot->setText("/srv/www");
        QLineEdit* box = page->txtMaxRequests;
        box->setFocus();
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, "12a");
        press.run(*sheet, *box);
        Pump();
        ASSERT_TRUE(open && sheet->isVisible());
        EXPECT_EQ(messages.Count(refusal), 1);
        EXPECT_EQ(messages.asked.size(), 1u);
        EXPECT_EQ(box->text(), "12a");
        EXPECT_EQ(page->txtDocumentRoot->text(), "/srv/www");
        EXPECT_EQ(WorkingCopy(), kConf);
        EXPECT_TRUE(sheet->IsApplyEnabled());

        // Left, the box says nothing more and keeps what was typed.
        sheet->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(sheet));
        box->setFocus();
        ASSERT_TRUE(box->hasFocus());
        QTest::keyClick(box, Qt::Key_Tab);
        EXPECT_EQ(messages.asked.size(), 1u);
        EXPECT_EQ(box->text(), "12a");
        EXPECT_TRUE(sheet->IsApplyEnabled());
        sheet->Apply();
        Pump();
        EXPECT_EQ(messages.Count(refusal), 2);
        EXPECT_EQ(WorkingCopy(), kConf);

        // Mended, the next Apply writes both edits.
        box->setFocus();
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, "7");
        sheet->Apply();
        Pump();
        EXPECT_EQ(messages.asked.size(), 2u);
        EXPECT_NE(WorkingCopy().find("DocumentRoot \"/srv/www\"\r\nKeepAlive on\r\nMaxKeepAliveRequests 7\r\n"),
                  std::string::npos)
            << WorkingCopy();
        sheet->close();
        Pump();
    }
}

// A box that takes digit keys only discards every character typed but the
// digits and backspace, with nothing said and no edit: the control
// characters too (Ctrl+V, Ctrl+A, Ctrl+X, Ctrl+Z, as the keyboard gives them
// or as plain letters held with Ctrl). The editing keys, which type no
// character (Delete, the arrows, Home, Shift+Home), still work. Text that
// arrives another way (the menu's Paste, the program's) is not filtered: the
// number check refuses what is no number.
TEST_F(DeclarationsTest, ABoxOfDigitKeysOnlyDiscardsOtherCharactersTypedButTakesAPaste)
{
    struct Key {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    };
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    const struct {
        const char* what;
        std::vector<Key> keys;  // after the box's text "0300", the caret at its end
        const char* shown;
    } cases[] = {
        {"a letter, a sign, a point, a blank", {{Qt::Key_A}, {Qt::Key_Minus}, {Qt::Key_Period}, {Qt::Key_Space},
                                                {Qt::Key_Plus}, {Qt::Key_E, Qt::ShiftModifier}}, "0300"},
        {"digits among them", {{Qt::Key_Backspace}, {Qt::Key_Backspace}, {Qt::Key_1}, {Qt::Key_A}, {Qt::Key_Minus},
                               {Qt::Key_2}}, "0312"},
        {"a keypad digit", {{Qt::Key_Backspace}, {Qt::Key_5, Qt::KeypadModifier}}, "0305"},
        {"Backspace", {{Qt::Key_Backspace}}, "030"},
        {"Home, Delete", {{Qt::Key_Home}, {Qt::Key_Delete}}, "300"},
        {"Left, Backspace, a digit", {{Qt::Key_Left}, {Qt::Key_Backspace}, {Qt::Key_9}}, "0390"},
        {"Shift+Home, a digit", {{Qt::Key_Home, Qt::ShiftModifier}, {Qt::Key_7}}, "7"},
        {"Ctrl+A, a letter, a digit", {{Qt::Key_A, ctrl}, {Qt::Key_X}, {Qt::Key_8}}, "03008"},
        {"a digit, Ctrl+Z", {{Qt::Key_4}, {Qt::Key_Z, ctrl}}, "03004"},
        {"a digit chosen, Ctrl+X, Home, Ctrl+V",
         {{Qt::Key_Left, Qt::ShiftModifier}, {Qt::Key_X, ctrl}, {Qt::Key_Home}, {Qt::Key_V, ctrl}}, "0300"},
    };
    QGuiApplication::clipboard()->setText("12");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        KindsPage* page = OpenAnewActive();
        ASSERT_NE(page, nullptr);
        QLineEdit* box = page->txtTimeout;
        box->setFocus();
        box->end(false);
        for (const Key& key : c.keys)
            QTest::keyClick(box, key.key, key.modifiers);
        EXPECT_EQ(box->text().toStdString(), c.shown);
        // The control characters the keyboard types with Ctrl held.
        for (const auto& [key, character] : {std::pair{Qt::Key_V, 0x16}, std::pair{Qt::Key_A, 0x01},
                                             std::pair{Qt::Key_X, 0x18}, std::pair{Qt::Key_Z, 0x1a}}) {
            QKeyEvent press(QEvent::KeyPress, key, ctrl, QString(QChar(character)));
            QApplication::sendEvent(box, &press);
        }
        EXPECT_EQ(box->text().toStdString(), c.shown);
        // Keys discarded are no edit.
        if (&c == &cases[0]) {
            EXPECT_FALSE(page->IsChanged());
        }
        EXPECT_TRUE(messages.asked.empty());
        sheet->close();
        Pump();
    }

    // A paste that is no number comes in whole, and the press refuses it.
    KindsPage* page = OpenAnewActive();
    ASSERT_NE(page, nullptr);
    QLineEdit* box = page->txtTimeout;
    box->setFocus();
    QGuiApplication::clipboard()->setText("-6 0");
    // The menu's Select All and Paste.
    box->selectAll();
    box->paste();
    EXPECT_EQ(box->text(), "-6 0");
    sheet->Apply();
    Pump();
    EXPECT_EQ(messages.Count("Timeout must be a number from 1 to 600 (server \"Alpha\")."), 1);
    EXPECT_EQ(box->text(), "-6 0");
    EXPECT_EQ(WorkingCopy(), kConf);
    // Nor is the program's own text filtered.
    box->setText("60");
    sheet->Apply();
    Pump();
    EXPECT_NE(WorkingCopy().find("Timeout 60\r\n"), std::string::npos) << WorkingCopy();
    sheet->close();
    Pump();
}

// A number the file holds outside the box's range is shown as it is, and
// kept unless the user edits it.
TEST_F(DeclarationsTest, ANumberOutOfRangeInTheFileIsKeptUnlessEdited)
{
    home.InstallWorkingCopy("Alpha", Crlf({"Timeout 99999", "ServerAdmin a@b"}));
    KindsPage* page = OpenMain();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->txtTimeout->text(), "99999");
    page->txtPlain->setText("x");
    sheet->Apply();
    Pump();
    EXPECT_NE(WorkingCopy().find("Timeout 99999\r\n"), std::string::npos);
}

}  // namespace
}  // namespace corvale::test::declarations_test
