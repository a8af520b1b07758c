/*
 * Drives the Global Properties (Basic) page of server Alpha through its real widgets and port
 * dialog, found by control name. Each test builds a working copy with Config, opens the page on a
 * node with Open, reads or edits the controls, then applies the sheet and compares what was
 * written. SetUp registers the page and lists it with the snap-in before any test opens it. A case
 * with no edit compares the whole file byte for byte. Other cases compare only the top-level lines
 * that ServerLevelLines extracts, because a rewritten list moves to the end of its scope.
 */
#include "pages/server/ServerPagesKit.h"

#include "frame/ListRows.h"
#include "pages/server/GlobalPropertiesBasicPage.h"
#include "pages/server/PortConfigurationDialog.h"
#include "support/WorkingCopyLines.h"

#include <QTest>
#include <QToolButton>

#include <functional>

namespace corvale::test::global_properties_basic_page_test {
namespace {

// The starting server level unless a case passes its own. The two spaces in the Timeout line show
// that an untouched line keeps its bytes. The three Listen lines cover a bare port, an address
// followed by a protocol, and a bracketed IPv6 address.
const std::vector<const char*> kServerLevel = {"ServerRoot \"/srv/apache\"", "ServerType standalone",
                                               "CoreDumpDirectory /var/core", "Timeout  300", "Listen 80",
                                               "Listen 10.0.0.1:443 https", "Listen [::1]:8080"};

// The server level given, then a virtual host with a Listen line of its own.
std::string Config(const std::vector<const char*>& serverLevel = kServerLevel)
{
    // Every line ends in CRLF, so a byte compare sees any change of line ending. With {"Listen
    // 80"} the text is "Listen 80\r\n" followed by the fixed tail below.
    std::string text;
    for (const char* line : serverLevel)
        text += std::string(line) + "\r\n";
    // The lines of four spaces around the section must come back as they were. The section's
    // Listen 81 belongs to the virtual host, so it must never show among the server's ports.
    return text + "    \r\n<VirtualHost *:80>\r\nListen 81\r\n</VirtualHost>\r\n    \r\n";
}

// The server-level lines of a working copy in file order (a rewritten list
// goes to the end of its scope, after the sections), blank lines left out.
std::vector<std::string> ServerLevelLines(const std::string& text)
{
    std::vector<std::string> lines;
    // A line starting with "</" closes a section and one starting with "<" opens one, and only
    // depth-0 lines are kept. For Config() this gives the seven kServerLevel lines and drops
    // Listen 81.
    int depth = 0;
    for (const std::string& line : FilledLines(text)) {
        if (line.starts_with("</"))
            --depth;
        else if (line.starts_with("<"))
            ++depth;
        else if (depth == 0)
            lines.push_back(line);
    }
    return lines;
}

// Every test gets server Alpha at 2.0.49, the version whose catalogue has Listen, with the page
// registered under its form name and caption.
class GlobalPropertiesBasicPageTest : public FrameFixture {
public:
    void SetUp() override
    {
        home.AddServer("Alpha", "2.0.49");
        harness.Register<GlobalPropertiesBasicPage>("ppgGlobalProperties", "Global Properties (Basic)");
        // The form name is added to the snap-in's page list as well as registered, so the harness
        // can open the page on a node.
        harness.snapIn->pages.push_back("ppgGlobalProperties");
    }
    // The default tag opens the page on the server connection node. The test that passes -1 shows
    // that another node's page loads nothing and writes nothing.
    GlobalPropertiesBasicPage* Open(const std::string& conf, int tag = -2)
    {
        home.InstallWorkingCopy("Alpha", conf);
        return OpenPage<GlobalPropertiesBasicPage>(harness.Node(home, "Alpha", tag));
    }
    // Reads the rows the load put in the port dialog's list, reaching the list through the page
    // without showing the dialog.
    static std::vector<std::string> Rows(GlobalPropertiesBasicPage* page)
    {
        return RowTextsOf(page->PortDialog()->List());
    }
    // Opens the port dialog from the page and works in it.
    void InPortDialog(GlobalPropertiesBasicPage* page, std::function<void(PortConfigurationDialog&)> work)
    {
        // The handler is queued before the click because the dialog is modal and the click returns
        // only after it closes. Making the dialog the active window lets the clicks in work reach
        // its widgets.
        modals.Then([work](QDialog& shown) {
            QApplication::setActiveWindow(&shown);
            // The reference dynamic_cast throws if some other dialog shows, so the test fails
            // instead of driving the wrong form.
            work(dynamic_cast<PortConfigurationDialog&>(shown));
        });
        Click(*page, "cmdPortConfig");
    }
};

TEST_F(GlobalPropertiesBasicPageTest, LoadShowsTheServerLevel)
{
    GlobalPropertiesBasicPage* page = Open(Config());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(TextOf(page, "txtServerRoot"), "/srv/apache");
    // The combo is enabled because the file holds a ServerType line. The spinner case loads a file
    // without one and finds the combo off.
    EXPECT_EQ(ControlOf<QComboBox>(page, "cmbServerType")->currentText(), "standalone");
    EXPECT_TRUE(ControlOf(page, "cmbServerType")->isEnabled());
    EXPECT_EQ(TextOf(page, "txtCoreDumpDir"), "/var/core");
    // The Timeout line has two spaces in the file, but only the number shows in the box.
    EXPECT_EQ(TextOf(page, "txtTimeOut"), "300");
    // The virtual host's Listen is not the server's; a protocol after an
    // address and a bracketed address show as the file holds them.
    EXPECT_EQ(Rows(page), (std::vector<std::string>{"80", "10.0.0.1:443 https", "[::1]:8080"}));
    // A load is no edit.
    EXPECT_FALSE(sheet->IsApplyEnabled());
}

// One Apply case: the server level to start from, the edit made on the open page, and the server
// level expected afterwards. When expected equals serverLevel, the whole file must come back
// unchanged.
struct SaveCase {
    const char* name;
    std::vector<const char*> serverLevel;
    std::function<void(GlobalPropertiesBasicPageTest&, GlobalPropertiesBasicPage*)> edit;
    std::vector<const char*> expected;  // the server level after Apply
};

TEST_F(GlobalPropertiesBasicPageTest, ApplyWritesWhatWasEdited)
{
    using Test = GlobalPropertiesBasicPageTest;
    using Page = GlobalPropertiesBasicPage;
    // Builds an edit that types text into one named control. Both pointers are captured by value
    // so that the returned lambda outlives this call.
    auto type = [](const char* control, const char* text) {
        return [=](Test&, Page* page) { TypeInto(page, control, text); };
    };
    // A file with no ServerType line, which turns the combo off. The spinner then steps from the
    // box's own 120: two up clicks give 140, so each click adds 10.
    const std::vector<const char*> noServerType = {"Timeout 120", "Listen 80"};
    const std::vector<SaveCase> cases = {
        {"nothing edited", kServerLevel, [](Test&, Page*) {}, kServerLevel},
        {"a path typed bare goes in quotes", kServerLevel, type("txtServerRoot", " /opt/web "),
         {"ServerRoot \"/opt/web\"", "ServerType standalone", "CoreDumpDirectory /var/core", "Timeout  300",
          "Listen 80", "Listen 10.0.0.1:443 https", "Listen [::1]:8080"}},
        {"quotes typed around a path quote it; one inside is the path's", kServerLevel,
         type("txtCoreDumpDir", "\"/var/\"dumps\""),
         {"ServerRoot \"/srv/apache\"", "ServerType standalone", "CoreDumpDirectory \"/var/\\\"dumps\"",
          "Timeout  300", "Listen 80", "Listen 10.0.0.1:443 https", "Listen [::1]:8080"}},
        {"empty boxes remove their lines", kServerLevel,
         [](Test&, Page* page) {
             // An emptied box removes its directive instead of writing the directive with no
             // argument.
             for (const char* box : {"txtServerRoot", "txtCoreDumpDir", "txtTimeOut"})
                 TypeInto(page, box, "");
         },
         {"ServerType standalone", "Listen 80", "Listen 10.0.0.1:443 https", "Listen [::1]:8080"}},
        {"server type chosen", kServerLevel,
         [](Test&, Page* page) { ControlOf<QComboBox>(page, "cmbServerType")->setCurrentText("inetd"); },
         {"ServerRoot \"/srv/apache\"", "ServerType inetd", "CoreDumpDirectory /var/core", "Timeout  300",
          "Listen 80", "Listen 10.0.0.1:443 https", "Listen [::1]:8080"}},
        {"the spinner steps from the box", noServerType,
         [](Test&, Page* page) {
             EXPECT_FALSE(ControlOf(page, "cmbServerType")->isEnabled());
             // Each up click steps from what the box shows, 120 to 130 to 140, and the value is
             // written with a single space.
             Click(*page, "udTimeOutUp");
             Click(*page, "udTimeOutUp");
             EXPECT_EQ(TextOf(page, "txtTimeOut"), "140");
         },
         {"Timeout 140", "Listen 80"}},
        {"a port added keeps the other lines whole", kServerLevel,
         [](Test& test, Page* page) {
             test.InPortDialog(page, [](PortConfigurationDialog& dialog) {
                 ControlOf<QAbstractButton>(&dialog, "CmdAdd")->click();
                 // The spaces around 8443 are trimmed, and the new Listen line goes after the
                 // three existing ones.
                 TypeInRow(dialog.List(), " 8443 ");
                 ControlOf<QAbstractButton>(&dialog, "cmdOk")->click();
             });
         },
         {"ServerRoot \"/srv/apache\"", "ServerType standalone", "CoreDumpDirectory /var/core", "Timeout  300",
          "Listen 80", "Listen 10.0.0.1:443 https", "Listen [::1]:8080", "Listen 8443"}},
        {"a port removed and one moved", kServerLevel,
         [](Test& test, Page* page) {
             test.InPortDialog(page, [](PortConfigurationDialog& dialog) {
                 // Deleting row 0 (Listen 80) leaves the https address first and [::1]:8080
                 // second.
                 dialog.List()->setCurrentItem(dialog.List()->topLevelItem(0));
                 ControlOf<QAbstractButton>(&dialog, "cmdDelete")->click();
                 // Row 1 is now [::1]:8080, and Up puts it first, which is the order the written
                 // Listen lines take.
                 dialog.List()->setCurrentItem(dialog.List()->topLevelItem(1));
                 ControlOf<QAbstractButton>(&dialog, "cmdUp")->click();
                 ControlOf<QAbstractButton>(&dialog, "cmdOk")->click();
             });
         },
         {"ServerRoot \"/srv/apache\"", "ServerType standalone", "CoreDumpDirectory /var/core", "Timeout  300",
          "Listen [::1]:8080", "Listen 10.0.0.1:443 https"}},
        {"the port dialog cancelled", kServerLevel,
         [](Test& test, Page* page) {
             test.InPortDialog(page, [](PortConfigurationDialog& dialog) {
                 dialog.List()->setCurrentItem(dialog.List()->topLevelItem(0));
                 ControlOf<QAbstractButton>(&dialog, "cmdDelete")->click();
                 // Cancel throws away the deletion, so the Apply leaves the file unchanged.
                 ControlOf<QAbstractButton>(&dialog, "CmdCancel")->click();
             });
         },
         kServerLevel},
    };
    for (const SaveCase& c : cases) {
        SCOPED_TRACE(c.name);
        GlobalPropertiesBasicPage* page = Open(Config(c.serverLevel));
        ASSERT_NE(page, nullptr);
        c.edit(*this, page);
        // Pump runs the events queued by the save before the working copy is read.
        sheet->Apply();
        Pump();
        const std::string written = WorkingCopy();
        // A changed list is rewritten at the end of its scope, so a changed case compares only the
        // server-level lines. It also checks that the virtual host comes through whole.
        if (c.expected == c.serverLevel) {
            EXPECT_EQ(written, Config(c.expected));
        } else {
            EXPECT_EQ(ServerLevelLines(written), std::vector<std::string>(c.expected.begin(), c.expected.end()));
            EXPECT_NE(written.find("<VirtualHost *:80>\r\nListen 81\r\n</VirtualHost>\r\n"), std::string::npos);
        }
        // Closing the sheet lets the next case open a fresh page on its own working copy.
        sheet->CancelSheet();
        Pump();
    }
}

// Time Out takes a number of seconds: what Apache would not read as one is
// refused with a message. When the edit ends, the box shows its value
// again; at an Apply with the focus still in the box, the Apply says it and
// writes nothing, the box keeping what was typed. The file keeps its value.
TEST_F(GlobalPropertiesBasicPageTest, ATimeoutThatIsNoNumberIsRefused)
{
    // One message, naming the server, whether the edit ended or the Apply
    // refused the text.
    const std::string message = "Timeout must be a number from 0 to 2147483647 (server \"Alpha\").";
    // For each case: the text typed, whether Tab ends the edit before Apply, and whether the text
    // is refused. 2147483648 is one past the largest allowed value, so it is refused. 301 is
    // accepted.
    const struct {
        const char* typed;
        bool endEdit;
        bool refused;
    } cases[] = {
        {"abc", false, true}, {"abc", true, true}, {"-5", false, true}, {"2147483648", true, true}, {"301", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + (c.endEdit ? ", edit ended" : ", Apply"));
        GlobalPropertiesBasicPage* page = Open(Config());
        ASSERT_NE(page, nullptr);
        auto* box = ControlOf<QLineEdit>(page, "txtTimeOut");
        // The sheet must be the active window for the click to give the box focus. Focus decides
        // whether the end of the edit or the Apply does the refusing.
        sheet->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(sheet));
        QTest::mouseClick(box, Qt::LeftButton);
        // Ctrl+A selects the loaded 300 so that the typed text replaces it.
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, c.typed);
        EXPECT_TRUE(sheet->IsApplyEnabled());
        if (c.endEdit) {
            // Tab moves the focus out, which ends the edit. A refused text is reported once and
            // the box is put back to 300.
            QTest::keyClick(box, Qt::Key_Tab);
            EXPECT_EQ(messages.Count(message), 1);
            // The value put back is no edit.
            EXPECT_FALSE(sheet->IsApplyEnabled());
        }
        sheet->Apply();
        Pump();
        // A refusal made by the Apply leaves the typed text pending, so Apply stays enabled.
        const bool refusedByApply = c.refused && !c.endEdit;
        // The box reads 300 only when the end of the edit put it back. Otherwise it keeps the
        // typed text, whether refused or not.
        EXPECT_EQ(box->text().toStdString(), c.refused && c.endEdit ? "300" : c.typed);
        EXPECT_EQ(messages.Count(message), c.refused ? 1 : 0);
        // Only one message box in all, so the Apply after a refused end of edit does not report it
        // again.
        EXPECT_EQ(messages.asked.size(), c.refused ? 1u : 0u);
        EXPECT_EQ(sheet->IsApplyEnabled(), refusedByApply);
        // A refusal leaves the original two-space line. An accepted value is written with one
        // space, for example "Timeout 301".
        const std::string written = c.refused ? "Timeout  300" : std::string("Timeout ") + c.typed;
        EXPECT_NE(WorkingCopy().find(written + "\r\n"), std::string::npos) << WorkingCopy();
        // The recorded messages are cleared so the next case counts from zero.
        messages.asked.clear();
        sheet->CancelSheet();
        Pump();
    }
}

// The small catalogue knows Listen for 2.0.49 only: on a 1.3 server the
// port button and its caption are off, the rest stays on, and the Listen
// lines stay as they are.
TEST_F(GlobalPropertiesBasicPageTest, ControlsAreGatedByTheServersVersion)
{
    // A second server at 1.3.29 gets the same file as Alpha.
    home.AddServer("Old", "1.3.29");
    home.InstallWorkingCopy("Old", Config());
    auto* page = OpenPage<GlobalPropertiesBasicPage>(harness.ServerNode(home, "Old"));
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(ControlOf(page, "cmdPortConfig")->isEnabled());
    EXPECT_FALSE(ControlOf(page, "Label13")->isEnabled());
    // Command4 is the button that opens the MIME form, as the last test shows.
    for (const char* name : {"txtServerRoot", "cmbServerType", "txtCoreDumpDir", "txtTimeOut", "Command4"})
        EXPECT_TRUE(ControlOf(page, name)->isEnabled()) << name;
    TypeInto(page, "txtTimeOut", "60");
    sheet->Apply();
    Pump();
    // Only the Timeout line changes, to a single space. The Listen lines stay untouched even
    // though the page could not edit them.
    EXPECT_EQ(home.Read(FrameHome::WorkingCopyOf("Old")),
              Config({"ServerRoot \"/srv/apache\"", "ServerType standalone", "CoreDumpDirectory /var/core",
                      "Timeout 60", "Listen 80", "Listen 10.0.0.1:443 https", "Listen [::1]:8080"}));
}

TEST_F(GlobalPropertiesBasicPageTest, OnlyAServerConnectionNodeLoads)
{
    // On a node other than the server connection, the page shows no values and no ports.
    GlobalPropertiesBasicPage* page = Open(Config(), -1);
    ASSERT_NE(page, nullptr);
    const std::string before = WorkingCopy();
    EXPECT_EQ(TextOf(page, "txtServerRoot"), "");
    EXPECT_TRUE(Rows(page).empty());
    TypeInto(page, "txtTimeOut", "5");
    sheet->Apply();
    Pump();
    // The Timeout typed on that page never reaches the file.
    EXPECT_EQ(WorkingCopy(), before);
}

// A page whose snapshot could not be read back whole shows nothing and
// writes nothing: the Listen lines are never replaced by a partial list.
TEST_F(GlobalPropertiesBasicPageTest, AFailedLoadWritesNothing)
{
    home.InstallWorkingCopy("Alpha", Config());
    const std::string snapshot = home.Read(FrameHome::SnapshotOf("Alpha"));
    // The snapshot is cut to half its length, so the page's read of it fails part way.
    home.Write(FrameHome::SnapshotOf("Alpha"), snapshot.substr(0, snapshot.size() / 2));
    const std::string before = WorkingCopy();
    auto* page = OpenPage<GlobalPropertiesBasicPage>(harness.ServerNode(home, "Alpha"));
    ASSERT_NE(page, nullptr);
    TypeInto(page, "txtTimeOut", "5");
    InPortDialog(page, [](PortConfigurationDialog& dialog) {
        ControlOf<QAbstractButton>(&dialog, "CmdAdd")->click();
        TypeInRow(dialog.List(), "8080");
        ControlOf<QAbstractButton>(&dialog, "cmdOk")->click();
    });
    sheet->Apply();
    Pump();
    // Neither the Timeout edit nor the port added in the dialog is written.
    EXPECT_EQ(WorkingCopy(), before);
    // The load said it failed.
    EXPECT_EQ(messages.Count("Error -2147221487 (Error while initializing properties)"), 1);
}

TEST_F(GlobalPropertiesBasicPageTest, TabFollowsTheFormsOrder)
{
    GlobalPropertiesBasicPage* page = Open(Config());
    ASSERT_NE(page, nullptr);
    const std::vector<std::string> order = {"txtServerRoot", "cmbServerType", "txtCoreDumpDir",
                                            "txtTimeOut",    "cmdPortConfig", "Command4"};
    // Walks Tab from the first box and expects the controls in the form's order, ending at the
    // MIME button.
    EXPECT_EQ(TabOrderFrom(page, "txtServerRoot", order), order);
}

TEST_F(GlobalPropertiesBasicPageTest, MimeEditOpensTheMimeConfigurationAtTheServerLevel)
{
    GlobalPropertiesBasicPage* page = Open(Config());
    ASSERT_NE(page, nullptr);
    OpenedForm opened;
    // RecordOpened fills opened with the name, model and scope of the form shown modally by the
    // click.
    modals.Then(RecordOpened(opened));
    Click(*page, "Command4");
    EXPECT_EQ(opened.name, "frmMIMEConfig");
    EXPECT_EQ(opened.model, page->Model());
    // The MIME form works on the page's own model at the server level, not on a section.
    EXPECT_EQ(opened.scopeNo, ServerLevelNo);
}

}  // namespace
}  // namespace corvale::test::global_properties_basic_page_test
