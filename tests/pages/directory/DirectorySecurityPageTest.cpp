/*
 * Tests the Directory Security page against one configuration with several sections. It checks
 * that the page loads a Directory section into its boxes, writes only the directives whose
 * controls were edited, and keeps the file byte for byte on an Apply without edits. It also checks
 * that an Apply with a Require, host or address Apache would misread or refuse is refused with a
 * message and writes nothing. Each test opens the page through the fixture and queues scripted
 * actions with modals.Then for every dialog a later click opens: the host wizard, its "Computer"
 * dialog, the Options editor and its entry dialog. The written lines are then read back from the
 * snapshot with Lines. Tests that loop over cases reinstall kConf and reopen the page each round,
 * so one case's Apply cannot carry into the next.
 */
#include "DirectoryPagesKit.h"

#include "console/PageRegistry.h"
#include "model/AddressLimits.h"
#include "support/ApacheReads.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>

namespace corvale::test::directory_security_page_test {
namespace {

// Names in lower case stay so: an edit changes a line's value, not its name.
const std::string kConf = Crlf({
    "ServerRoot \"/etc/apache\"",
    "AddHandler cgi-script .cgi",
    "AddHandler my-handler .my",
    "AddHandler MY-HANDLER .m2",
    "<Directory \"/var/www/html\">",
    "Options +Indexes FollowSymLinks -ExecCGI",
    "AllowOverride limit AuthConfig Indexes",
    "order deny,allow",
    "deny from all",
    "allow from 10.0.0.1 10.0.0.2",
    "Allow from example.test",
    "Require group staff admins",
    "Satisfy any",
    "AuthAuthoritative off",
    "AuthUserFile \"/etc/apache/my users\"",
    "SetHandler my-handler",
    "</Directory>",
    "<Directory /plain>",
    "</Directory>",
    "<Location /status>",
    "SetHandler server-status",
    "AllowOverride None",
    "</Location>",
    "<Files \"secret.txt\">",
    "SetHandler cgi-script",
    "Deny from all",
    "</Files>",
});

class DirectorySecurityPageTest : public SecurityPageFixture {
protected:
    // Each test starts from kConf on the local server, with only the Security page registered.
    void SetUp() override { Install(kConf); }

    // Edits the Options row at `row` through the entry dialog, choosing
    // `merge` when given, and closes the editor with OK.
    void EditOptionRow(DirectorySecurityPage& page, int row, const char* merge)
    {
        // This first action drives the Options editor. Its Edit click opens the entry dialog,
        // which the second action handles before the editor's OK runs.
        modals.Then([row](QDialog& editor) {
            auto* rows = ControlOf<QTreeWidget>(editor, "lstvDirOptions");
            rows->setCurrentItem(rows->topLevelItem(row));
            Click(editor, "cmdEdit");
            Click(editor, "cmdOk");
        });
        modals.Then([merge](QDialog& entry) {
            // With no merge given, the entry dialog's OK keeps the sign the row was loaded with.
            if (merge)
                ControlOf<QComboBox>(entry, "cmbMerge")->setCurrentText(merge);
            Click(entry, "cmdOk");
        });
        Click(page, "cmdEditOptions");
    }
};

QListWidget* Overrides(const QWidget& page)
{
    return ControlOf<QListWidget>(page, "lstAllowOverride");
}

// The selected entries in the list's own order, not in the order they were clicked.
std::vector<std::string> Selected(const QListWidget* list)
{
    std::vector<std::string> texts;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->isSelected())
            texts.push_back(list->item(i)->text().toStdString());
    return texts;
}

TEST_F(DirectorySecurityPageTest, LoadShowsTheSectionAsItStands)
{
    DirectorySecurityPage* page = OpenOn("<Directory \"/var");
    ASSERT_NE(page, nullptr);
    // Both Allow lines of the section are joined in file order, whatever the case of their names.
    EXPECT_EQ(TextOf(*page, "txtAllow"), "10.0.0.1 10.0.0.2 example.test");
    EXPECT_EQ(TextOf(*page, "txtDeny"), "all");
    EXPECT_EQ(TextOf(*page, "cmbOrder"), "deny,allow");
    // Require's first word goes to the kind box and the rest to the names box.
    EXPECT_EQ(TextOf(*page, "cmbRequire"), "group");
    EXPECT_EQ(TextOf(*page, "txtRequireFields"), "staff admins");
    EXPECT_EQ(TextOf(*page, "cmbSatisfy"), "any");
    EXPECT_EQ(TextOf(*page, "cmbAuthenticationAuthoritative"), "off");
    // The quotes around the path are stripped for the box.
    EXPECT_EQ(TextOf(*page, "txtAuthenticationUserFile"), "/etc/apache/my users");
    EXPECT_EQ(TextOf(*page, "txtAuthenticationGroupFile"), "");
    // The file's "limit AuthConfig Indexes" shows in the list's spelling and order: "Limit" with a
    // capital, and AuthConfig before it.
    EXPECT_EQ(Selected(Overrides(*page)), (std::vector<std::string>{"AuthConfig", "Limit", "Indexes"}));
    EXPECT_EQ(TextOf(*page, "cmbSetHandler"), "my-handler");
    QStringList handlers;
    auto* handler = ControlOf<QComboBox>(page, "cmbSetHandler");
    for (int i = 0; i < handler->count(); ++i)
        handlers << handler->itemText(i);
    // The built-in handlers come first, then handlers named in the file. "my-handler" appears
    // once, and neither "MY-HANDLER" nor a second "cgi-script" is added.
    EXPECT_EQ(handlers, (QStringList{"None", "default-handler", "send-as-is", "cgi-script", "imap-file", "server-info",
                                     "server-status", "type-map", "my-handler"}));
    // The Options rows keep their merge signs as written.
    const security::OptionsState options = page->OptionsEditor().Options();
    EXPECT_EQ(options.choice, security::OptionsState::Choice::Specified);
    EXPECT_EQ(options.rows, (std::vector<std::string>{"+Indexes", "FollowSymLinks", "-ExecCGI"}));
    // Browse is enabled on a local server; RemoteSecurityPageTest checks the opposite.
    EXPECT_TRUE(Enabled(*page, "cmdBrowseAuthUserFile"));
}

TEST_F(DirectorySecurityPageTest, ApplyWithoutEditsKeepsEveryByte)
{
    DirectorySecurityPage* page = OpenOn("<Directory \"/var");
    ASSERT_NE(page, nullptr);
    // Open and close both dialogs without a change on the way.
    modals.Then([](QDialog& wizard) { Click(wizard, "CmdCancel"); });
    modals.Then([](QDialog& editor) { Click(editor, "cmdOk"); });
    Click(*page, "CmdWizard");
    Click(*page, "cmdEditOptions");
    Apply();
    EXPECT_EQ(WorkingCopy(), canonical);
    // A second Apply also keeps every byte, and the console is still told to refresh its tree.
    Apply();
    EXPECT_EQ(WorkingCopy(), canonical);
    ASSERT_FALSE(harness.snapIn->notifications.empty());
    EXPECT_EQ(harness.snapIn->notifications.back().data, "RefreshTreeView");
}

// A load or a focus change is no edit: the sheet's Apply stays disabled.
TEST_F(DirectorySecurityPageTest, TabbingThroughThePageIsNoEdit)
{
    DirectorySecurityPage* page = OpenOn("<Directory \"/var");
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(sheet->IsApplyEnabled());
    // Focus moves only inside the active window, so the sheet is made active before tabbing.
    QApplication::setActiveWindow(sheet);
    ControlOf(page, "txtAllow")->setFocus();
    // Forty Tabs pass through every control. Pump after each one lets the focus signals be handled
    // before the next key.
    for (int i = 0; i < 40; ++i) {
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QApplication::sendEvent(QApplication::focusWidget(), &tab);
        Pump();
    }
    EXPECT_FALSE(sheet->IsApplyEnabled());
    EXPECT_FALSE(page->IsChanged());
    // Beyond the page's own flag, no single control may be marked edited.
    for (QWidget* w : page->findChildren<QWidget*>())
        if (page->IsEdited(w))
            ADD_FAILURE() << w->objectName().toStdString();
}

TEST_F(DirectorySecurityPageTest, EachEditedControlWritesItsDirectiveAndNothingElse)
{
    // Each case gives the edit to make, the one directive it may change, and the lines that
    // directive must end with. Every other directive in `all` must keep its lines.
    struct Case {
        const char* what;
        std::function<void(DirectorySecurityPage&)> edit;
        const char* directive;
        std::vector<std::string> lines;
    };
    // In "allow", both Allow lines become one. The first line's lower-case name stays, the hosts
    // are trimmed and single-spaced, and the keyword is written "From".
    const std::vector<Case> cases = {
        {"allow", [](auto& p) { TypeIn(p, "txtAllow", " 10.0.0.9  example.test "); }, "Allow",
         {"allow From 10.0.0.9 example.test"}},
        {"allow emptied", [](auto& p) { TypeIn(p, "txtAllow", ""); }, "Allow", {}},
        {"deny", [](auto& p) { TypeIn(p, "txtDeny", "10.9.9.9"); }, "Deny", {"deny From 10.9.9.9"}},
        {"order", [](auto& p) { TypeIn(p, "cmbOrder", "Allow,Deny"); }, "Order", {"order Allow,Deny"}},
        {"require user list", [](auto& p) { TypeIn(p, "txtRequireFields", "ann bob cy"); }, "Require",
         {"Require group ann bob cy"}},
        {"require valid-user", [](auto& p) {
             TypeIn(p, "cmbRequire", "valid-user");
             TypeIn(p, "txtRequireFields", "");
         }, "Require", {"Require valid-user"}},
        {"require emptied", [](auto& p) {
             TypeIn(p, "cmbRequire", "");
             TypeIn(p, "txtRequireFields", "");
         }, "Require", {}},
        {"satisfy", [](auto& p) { TypeIn(p, "cmbSatisfy", "all"); }, "Satisfy", {"Satisfy all"}},
        {"authoritative", [](auto& p) { TypeIn(p, "cmbAuthenticationAuthoritative", "on"); }, "AuthAuthoritative",
         {"AuthAuthoritative on"}},
        {"user file with a blank", [](auto& p) { TypeIn(p, "txtAuthenticationUserFile", "/srv/pass words"); },
         "AuthUserFile", {"AuthUserFile \"/srv/pass words\""}},
        {"group file", [](auto& p) { TypeIn(p, "txtAuthenticationGroupFile", "/srv/groups"); }, "AuthGroupFile",
         {"AuthGroupFile \"/srv/groups\""}},
        {"override", [](auto& p) { Overrides(p)->item(0)->setSelected(true); }, "AllowOverride",
         {"AllowOverride All AuthConfig Limit Indexes"}},
        {"override dropping a kept group", [](auto& p) { Overrides(p)->item(5)->setSelected(false); },
         "AllowOverride", {"AllowOverride AuthConfig Limit"}},
        {"handler", [](auto& p) { TypeIn(p, "cmbSetHandler", "cgi-script"); }, "SetHandler", {"SetHandler cgi-script"}},
        {"options all", [](auto& p) { ControlOf<QRadioButton>(p.OptionsEditor(), "optAll")->setChecked(true); },
         "Options", {"Options All"}},
        // The list spells the word "FollowSymlInks"; the file's spelling stays.
        {"option row edited unchanged", [this](auto& p) { EditOptionRow(p, 1, nullptr); }, "Options",
         {"Options +Indexes FollowSymLinks -ExecCGI"}},
        {"option row given a merge", [this](auto& p) { EditOptionRow(p, 1, "-"); }, "Options",
         {"Options +Indexes -FollowSymLinks -ExecCGI"}},
        // Refused, as in every box, not joined into the line: nothing is written.
        {"a line break typed", [](auto& p) { TypeIn(p, "txtDeny", "10.1.1.1\r\nListen 81"); }, "Deny",
         {"deny from all"}},
    };
    // Listen is watched too: a typed line break that reached the file would show up as a new
    // Listen line.
    const std::vector<std::string> all = {"Allow", "Deny", "Order", "Require", "Satisfy", "AuthAuthoritative",
                                          "AuthUserFile", "AuthGroupFile", "AllowOverride", "SetHandler", "Options",
                                          "Listen"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The working copy is reinstalled each round, so every case starts from kConf.
        home.InstallWorkingCopy("Alpha", kConf);
        DirectorySecurityPage* page = OpenOn("<Directory \"/var");
        ASSERT_NE(page, nullptr);
        std::map<std::string, std::vector<std::string>> before;
        for (const std::string& name : all)
            before[name] = Lines(name);
        c.edit(*page);
        Apply();
        // Only the case's directive may differ from the lines read before the edit.
        for (const std::string& name : all)
            EXPECT_EQ(Lines(name), name == c.directive ? c.lines : before[name]) << name;
    }
}

// Names without their kind would be read as the kind: the whole Apply is
// refused (the Satisfy typed beside it not written), its message naming the
// missing word, the boxes as typed. White space is no kind; both boxes left
// empty, or white space alone, remove the line.
TEST_F(DirectorySecurityPageTest, RequireNamesWithoutAKindRefuseTheWholeApply)
{
    struct Case {
        const char* kind;
        const char* names;
        bool refused;
        std::vector<std::string> lines;
    };
    // A kind that is empty or only white space beside names is refused. Both boxes empty or blank
    // remove the line, and blank names after valid-user leave the kind alone.
    const Case cases[] = {
        {"", "alice", true, {}},
        {" \t\v", "alice bob", true, {}},
        {"", "\"al ice\"", true, {}},
        {"", "", false, {}},
        {" \t", " \v ", false, {}},
        {"valid-user", " ", false, {"Require valid-user"}},
        {"user", "alice", false, {"Require user alice"}},
    };
    for (const Case& c : cases) {
        // Brackets make the white space of each case visible in the trace.
        SCOPED_TRACE(std::string("[") + c.kind + "] [" + c.names + "]");
        home.InstallWorkingCopy("Alpha", kConf);
        DirectorySecurityPage* page = OpenOn("<Directory \"/var");
        ASSERT_NE(page, nullptr);
        const std::string before = WorkingCopy();
        // Satisfy is edited beside Require, so a refusal can be seen to drop the whole Apply, not
        // just the Require line.
        TypeIn(*page, "cmbSatisfy", "all");
        TypeIn(*page, "cmbRequire", c.kind);
        TypeIn(*page, "txtRequireFields", c.names);
        messages.asked.clear();
        Apply();
        if (c.refused) {
            ASSERT_EQ(messages.asked.size(), 1u);
            const std::string& said = messages.asked[0].text;
            EXPECT_NE(said.find("Require needs its kind"), std::string::npos) << said;
            // A quoted name is named in the message without its quotes.
            EXPECT_NE(said.find(c.names[0] == '"' ? "reads al ice as the kind" : "reads alice as the kind"),
                      std::string::npos)
                << said;
            EXPECT_EQ(WorkingCopy(), before);
            EXPECT_TRUE(sheet->IsApplyEnabled());
            EXPECT_EQ(TextOf(*page, "cmbRequire"), c.kind);
            EXPECT_EQ(TextOf(*page, "txtRequireFields"), c.names);
        } else {
            EXPECT_TRUE(messages.asked.empty());
            EXPECT_EQ(Lines("Require"), c.lines);
            EXPECT_EQ(Lines("Satisfy"), std::vector<std::string>{"Satisfy all"});
        }
        // The sheet is closed and events pumped, so the next round opens a fresh sheet.
        sheet->close();
        Pump();
    }
}

// "None" allows nothing, so it is never chosen together with other entries:
// clicking it takes back the others, clicking another takes it back.
TEST_F(DirectorySecurityPageTest, NoneIsChosenAlone)
{
    struct Case {
        const char* what;
        const char* section;
        std::vector<QString> clicks;
        std::vector<std::string> chosen;
    };
    // The /var section starts with three entries chosen; /plain starts with none.
    const Case cases[] = {
        {"None after three", "<Directory \"/var", {"None"}, {"None"}},
        {"another after None", "<Directory \"/var", {"None", "AuthConfig"}, {"AuthConfig"}},
        {"two after None", "<Directory /plain", {"None", "Limit", "FileInfo"}, {"Limit", "FileInfo"}},
        {"None taken back by a click", "<Directory /plain", {"None", "None"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        home.InstallWorkingCopy("Alpha", kConf);
        DirectorySecurityPage* page = OpenOn(c.section);
        ASSERT_NE(page, nullptr);
        auto* list = Overrides(*page);
        for (const QString& entry : c.clicks) {
            const QList<QListWidgetItem*> found = list->findItems(entry, Qt::MatchExactly);
            ASSERT_EQ(found.size(), 1);
            // Real mouse clicks on each item's rectangle, so the list's own click handling runs
            // rather than a direct setSelected.
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.front()).center());
        }
        EXPECT_EQ(Selected(list), c.chosen);
        Apply();
        // The expected line joins the chosen entries in list order. An empty choice must leave no
        // AllowOverride line at all.
        std::string written = "AllowOverride";
        for (const std::string& entry : c.chosen)
            written += " " + entry;
        EXPECT_EQ(Lines("AllowOverride"),
                  c.chosen.empty() ? std::vector<std::string>{} : std::vector<std::string>{written});
    }
}

// A <Limit> inside the directory restricts only its methods: its Order,
// Require and Satisfy are not the directory's. The page shows and writes the
// directory's own lines and leaves the Limit's as they are (writing through
// them would change who may PUT or DELETE).
TEST_F(DirectorySecurityPageTest, LinesOfALimitAreNotTheDirectorys)
{
    // A Directory whose only Order, Allow, Require and Satisfy lines are inside a Limit.
    home.InstallWorkingCopy("Alpha", Crlf({"<Directory /guarded>", "<Limit PUT DELETE>", "Order allow,deny",
                                           "Allow from 10.0.0.0/8", "Require valid-user", "Satisfy all", "</Limit>",
                                           "</Directory>"}));
    DirectorySecurityPage* page = OpenOn("<Directory /guarded");
    ASSERT_NE(page, nullptr);
    // The boxes are empty, because none of the Limit's lines are the directory's own.
    EXPECT_EQ(TextOf(*page, "cmbOrder"), "");
    EXPECT_EQ(TextOf(*page, "cmbRequire"), "");
    EXPECT_EQ(TextOf(*page, "cmbSatisfy"), "");
    TypeIn(*page, "cmbOrder", "Deny,Allow");
    TypeIn(*page, "cmbSatisfy", "any");
    Apply();
    // The directory's new Order and Satisfy lines come first in the snapshot; the Limit's lines
    // keep their text.
    EXPECT_EQ(Lines("Order"), (std::vector<std::string>{"Order Deny,Allow", "Order allow,deny"}));
    EXPECT_EQ(Lines("Satisfy"), (std::vector<std::string>{"Satisfy any", "Satisfy all"}));
    // Require is unchanged, since its box was never edited.
    EXPECT_EQ(Lines("Require"), (std::vector<std::string>{"Require valid-user"}));
    // The Limit's lines are still the Limit's: the directory's own new lines
    // go before its first section.
    const std::string text = WorkingCopy();
    EXPECT_LT(text.find("Satisfy any"), text.find("<Limit")) << text;
    EXPECT_LT(text.find("Satisfy all"), text.find("</Limit>")) << text;
}

TEST_F(DirectorySecurityPageTest, WizardModesSetAllowDenyAndOrderTogether)
{
    DirectorySecurityPage* page = OpenOn("<Directory \"/var");
    ASSERT_NE(page, nullptr);
    // The wizard opens on the Allow list.
    modals.Then([](QDialog& dialog) {
        HostAccessWizard& wizard = WizardOf(dialog);
        EXPECT_TRUE(ControlOf<QRadioButton>(wizard, "OptAllow")->isChecked());
        // The wizard opens with Allow's hosts in file order, each row labelled "Granted".
        EXPECT_EQ(wizard.Hosts(), (std::vector<std::string>{"10.0.0.1", "10.0.0.2", "example.test"}));
        EXPECT_EQ(ControlOf<QTreeWidget>(wizard, "LstIp")->topLevelItem(0)->text(0), "Granted");
        SetWizard(security::HostMode::AllExceptListed, {"192.0.2.7"})(dialog);
    });
    Click(*page, "CmdWizard");
    // The page's boxes take the wizard's result at once, before Apply. AllExceptListed gives Allow
    // ALL, Deny the hosts, and Order Allow,Deny.
    EXPECT_EQ(TextOf(*page, "txtAllow"), "ALL");
    EXPECT_EQ(TextOf(*page, "txtDeny"), "192.0.2.7");
    EXPECT_EQ(TextOf(*page, "cmbOrder"), "Allow,Deny");
    EXPECT_TRUE(sheet->IsApplyEnabled());
    Apply();
    // The existing lines keep their lower-case names; only their values change.
    EXPECT_EQ(Lines("Allow"), std::vector<std::string>{"allow From ALL"});
    EXPECT_EQ(Lines("Deny"), std::vector<std::string>{"deny From 192.0.2.7"});
    EXPECT_EQ(Lines("Order"), std::vector<std::string>{"order Allow,Deny"});

    // Reopened, the wizard reads its mode back from the boxes the first round wrote.
    modals.Then([](QDialog& dialog) {
        EXPECT_TRUE(ControlOf<QRadioButton>(dialog, "OptDeny")->isChecked());
        EXPECT_EQ(ControlOf<QTreeWidget>(dialog, "LstIp")->topLevelItem(0)->text(0), "Denied");
        SetWizard(security::HostMode::OnlyListed, {"127.0.0.1"})(dialog);
    });
    Click(*page, "CmdWizard");
    Apply();
    EXPECT_EQ(Lines("Allow"), std::vector<std::string>{"allow From 127.0.0.1"});
    // OnlyListed is the mirror case: Allow gets the hosts, Deny gets ALL, and Order is Deny,Allow.
    EXPECT_EQ(Lines("Deny"), std::vector<std::string>{"deny From ALL"});
    EXPECT_EQ(Lines("Order"), std::vector<std::string>{"order Deny,Allow"});
}

TEST_F(DirectorySecurityPageTest, WizardOkOnWhatItShowsChangesNothing)
{
    // "Deny from all" alone lets nobody in: the wizard shows the empty list
    // of hosts that may, never "all except nobody".
    DirectorySecurityPage* page = OpenOnFilesItem("<Files");
    ASSERT_NE(page, nullptr);
    // "Deny from all" with no Allow shows as the Allow mode with no rows.
    modals.Then([](QDialog& dialog) {
        EXPECT_TRUE(ControlOf<QRadioButton>(dialog, "OptAllow")->isChecked());
        EXPECT_EQ(ControlOf<QTreeWidget>(dialog, "LstIp")->topLevelItemCount(), 0);
        Click(dialog, "cmdOk");
    });
    // This second action is used by the wizard opened on the Directory section below, whose click
    // has no action queued of its own.
    modals.Then([](QDialog& dialog) { Click(dialog, "cmdOk"); });
    Click(*page, "CmdWizard");
    Apply();
    // OK on the wizard as it opened writes nothing.
    EXPECT_EQ(WorkingCopy(), canonical);
    DirectorySecurityPage* directory = OpenOn("<Directory \"/var");
    ASSERT_NE(directory, nullptr);
    Click(*directory, "CmdWizard");
    Apply();
    EXPECT_EQ(WorkingCopy(), canonical);
}

// A host the model refuses (its line longer than Apache reads), chosen
// through the wizard's Domain or typed into Allow alone: the Apply says why
// and writes nothing, not the Order the wizard set beside it, on a file
// Corvale has written and on one laid out in an editor; the boxes keep what
// was typed and Apply stays enabled. Mended, the next Apply writes it all.
TEST_F(DirectorySecurityPageTest, AHostApacheCannotReadWritesNothingOfTheApply)
{
    // The editor layout has LF endings, indentation and blank lines.
    const std::string laidOut = "ServerRoot \"C:/Apache2\"\n\n<Directory \"C:/Apache2/htdocs\">\n"
                                "    Order allow,deny\n\n    Allow from all\n</Directory>\n";
    // 8360 letters plus the suffix make an Allow line longer than the 8,191 bytes the refusal
    // names.
    const std::string domain = std::string(8360, 'a') + ".example.test";
    // Four rounds: each file layout crossed with each way of entering the host.
    for (const bool corvaleWritten : {true, false})
        for (const bool throughWizard : {true, false}) {
            SCOPED_TRACE(std::string(corvaleWritten ? "written by Corvale" : "laid out in an editor") +
                         (throughWizard ? ", through the wizard" : ", typed into Allow"));
            InstallLaidOut(laidOut, corvaleWritten);
            DirectorySecurityPage* page = OpenOn("<Directory \"C:/Apache2/htdocs\"");
            ASSERT_NE(page, nullptr);
            const FilesNow before = FilesAsTheyStand();
            // This guards that each round has the intended layout, since only the editor's layout
            // has an empty line.
            ASSERT_EQ(before.workingCopy.find("\r\n\r\n") != std::string::npos, !corvaleWritten);
            if (throughWizard) {
                modals.Then([](QDialog& dialog) {
                    Click(dialog, "OptAllow");
                    Click(dialog, "CmdAdd");
                    Click(dialog, "cmdOk");
                });
                modals.Then([domain](QDialog& dialog) {
                    Click(dialog, "OptDomain");
                    TypeIn(dialog, "TxtDomain", QString::fromStdString(domain));
                    Click(dialog, "cmdOk");
                });
                Click(*page, "CmdWizard");
                // Allow mode with a host set Order to Deny,Allow beside the long host, so the
                // refusal must drop that too.
                ASSERT_EQ(TextOf(*page, "cmbOrder"), "Deny,Allow");
            } else {
                Type(ControlOf<QLineEdit>(*page, "txtAllow"), QString::fromStdString(domain));
            }
            const std::string allow = TextOf(*page, "txtAllow");
            ASSERT_NE(allow.find(domain), std::string::npos);
            ExpectApplyRefusedForALongLine(before);
            EXPECT_EQ(TextOf(*page, "txtAllow"), allow);
            // After the refusal, the Order box keeps the wizard's value, or the file's own
            // "allow,deny" when Allow was typed.
            EXPECT_EQ(TextOf(*page, "cmbOrder"), throughWizard ? "Deny,Allow" : "allow,deny");

            // With the host shortened, the same Apply writes Allow and, through the wizard, the
            // Order as well.
            Type(ControlOf<QLineEdit>(*page, "txtAllow"), "example.test");
            Apply();
            EXPECT_EQ(Lines("Allow"), std::vector<std::string>{"Allow From example.test"});
            EXPECT_EQ(Lines("Order"),
                      std::vector<std::string>{throughWizard ? "Order Deny,Allow" : "Order allow,deny"});
            // A successful Apply leaves nothing pending, so Apply is disabled.
            EXPECT_FALSE(sheet->IsApplyEnabled());
            // The round ends with a cancel so the next InstallLaidOut starts without an open
            // sheet.
            sheet->CancelSheet();
            Pump();
        }
}

// The wizard opened on each Order with an "all" line and a host list. Where
// Apache does not hold to the list (Deny,Allow with Allow from all lets
// every host in, Allow,Deny with Deny from all lets none in), a message says
// so as it opens, over the list and mode the boxes hold; elsewhere nothing
// is said. Cancel writes nothing; OK as shown writes the Order that makes
// the list hold, and nothing where it held. The real 1.3 serves each layout,
// before and after, as said: 127.0.0.1 stands for the listed host,
// 127.0.0.2 for one not listed.
TEST_F(DirectorySecurityPageTest, TheWizardSaysWhenApacheDoesNotHoldToItsList)
{
    using security::HostMode;
    // The Order, Allow and Deny lines installed; the mode the wizard shows; the warning expected;
    // what 1.3 answers before any edit; and the Order after OK.
    struct Case {
        const char* order;
        const char* allow;
        const char* deny;
        HostMode shown;
        const char* said;  // empty: nothing said
        int listed;        // what 1.3 answers the listed host, as the lines stand
        int unlisted;
        const char* orderAfterOk;
    };
    const Case cases[] = {
        {"Deny,Allow", "all", "127.0.0.1", HostMode::AllExceptListed,
         "Apache does not hold to this list as Allow, Deny and Order stand: under Order Deny,Allow it lets every "
         "host in. OK writes the Order, Allow and Deny that make the list hold; Cancel changes nothing.",
         200, 200, "Allow,Deny"},
        {"Allow,Deny", "all", "127.0.0.1", HostMode::AllExceptListed, "", 403, 200, "Allow,Deny"},
        {"Deny,Allow", "127.0.0.1", "all", HostMode::OnlyListed, "", 200, 403, "Deny,Allow"},
        {"Allow,Deny", "127.0.0.1", "all", HostMode::OnlyListed,
         "Apache does not hold to this list as Allow, Deny and Order stand: under Order Allow,Deny it lets no host "
         "in. OK writes the Order, Allow and Deny that make the list hold; Cancel changes nothing.",
         403, 403, "Deny,Allow"},
    };
    // The old 1.3 server is only asked where it is available; otherwise only the page's behaviour
    // is checked.
    const bool serve = SharedApacheMissing().empty();
    // What 1.3 answers 127.0.0.1 and 127.0.0.2 under the section's lines.
    auto served = [this]() {
        // The section's current Order, Allow and Deny lines are wrapped in a fresh Location, and
        // index.html is requested once from each source.
        std::vector<std::string> lines{"<Location />"};
        for (const char* key : {"Order", "Allow", "Deny"})
            for (const std::string& line : Lines(key))
                lines.push_back(line);
        lines.push_back("</Location>");
        const std::vector<SiteRequest> requests{{"/index.html", "127.0.0.1"}, {"/index.html", "127.0.0.2"}};
        std::vector<int> statuses;
        for (const ServedPage& page :
             ServeRequestsWithOldApache("1.3", CrlfLines(lines), {{"index.html", "in"}}, requests))
            statuses.push_back(page.status);
        return statuses;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("Order ") + c.order + ", Allow from " + c.allow + ", Deny from " + c.deny);
        home.InstallWorkingCopy("Alpha", Crlf({"<Location />", ("Order " + std::string(c.order)).c_str(),
                                               ("Allow from " + std::string(c.allow)).c_str(),
                                               ("Deny from " + std::string(c.deny)).c_str(), "</Location>"}));
        const std::string stored = WorkingCopy();
        DirectorySecurityPage* page = OpenOn("<Location");
        ASSERT_NE(page, nullptr);
        if (serve) {
            EXPECT_EQ(served(), (std::vector<int>{c.listed, c.unlisted}));
        }
        // Cancel runs first and OK second on the same sheet, so the lines checked after the loop
        // are those OK wrote.
        for (const char* press : {"CmdCancel", "cmdOk"}) {
            SCOPED_TRACE(press);
            messages.asked.clear();
            modals.Then([&](QDialog& dialog) {
                // Said once the wizard stands open, before anything is pressed.
                ASSERT_EQ(messages.asked.size(), *c.said ? 1u : 0u);
                if (*c.said) {
                    EXPECT_EQ(messages.asked[0].text, c.said);
                }
                HostAccessWizard& wizard = WizardOf(dialog);
                EXPECT_EQ(wizard.Mode(), c.shown);
                EXPECT_EQ(wizard.Hosts(), std::vector<std::string>{"127.0.0.1"});
                Click(wizard, press);
            });
            Click(*page, "CmdWizard");
            EXPECT_EQ(messages.asked.size(), *c.said ? 1u : 0u);
            Apply();
            // Cancel must leave the working copy byte for byte as installed.
            if (std::string(press) == "CmdCancel") {
                EXPECT_EQ(WorkingCopy(), stored);
            }
        }
        // OK wrote the Order alone, and only where the list did not hold.
        EXPECT_EQ(Lines("Order"), std::vector<std::string>{std::string("Order ") + c.orderAfterOk});
        EXPECT_EQ(Lines("Allow"), std::vector<std::string>{std::string("Allow from ") + c.allow});
        EXPECT_EQ(Lines("Deny"), std::vector<std::string>{std::string("Deny from ") + c.deny});
        if (!*c.said) {
            EXPECT_EQ(WorkingCopy(), stored);
        }
        if (serve) {
            const bool only = c.shown == HostMode::OnlyListed;
            EXPECT_EQ(served(), (std::vector<int>{only ? 200 : 403, only ? 403 : 200}));
        }
        sheet->close();
        Pump();
    }
}

TEST_F(DirectorySecurityPageTest, WizardCancelAndCloseBoxLeaveTheBoxes)
{
    DirectorySecurityPage* page = OpenOn("<Directory \"/var");
    ASSERT_NE(page, nullptr);
    // The first wizard is left by Cancel, the second by its close box. Neither may change the
    // page's boxes, even after switching to Deny and adding a host.
    modals.Then([](QDialog& dialog) {
        HostAccessWizard& wizard = WizardOf(dialog);
        Click(wizard, "OptDeny");
        wizard.AddHost("10.7.7.7");
        Click(wizard, "CmdCancel");
    });
    modals.Then([](QDialog& dialog) {
        WizardOf(dialog).AddHost("10.7.7.7");
        dialog.close();
    });
    Click(*page, "CmdWizard");
    Click(*page, "CmdWizard");
    EXPECT_EQ(TextOf(*page, "txtAllow"), "10.0.0.1 10.0.0.2 example.test");
    EXPECT_EQ(TextOf(*page, "txtDeny"), "all");
    EXPECT_EQ(TextOf(*page, "cmbOrder"), "deny,allow");
}

TEST_F(DirectorySecurityPageTest, WizardRowsFollowTheModeAndTheComputerDialog)
{
    // The wizard on its own, without a page: Fill alone decides its mode and rows.
    HostAccessWizard wizard;
    wizard.Fill({security::HostMode::AllExceptListed, {}});
    EXPECT_TRUE(ControlOf<QRadioButton>(wizard, "OptDeny")->isChecked());
    // Each action drives one "Computer" dialog opened by Add.
    modals.Then([](QDialog& dialog) {
        AddHostDialog& computer = ComputerOf(dialog);
        EXPECT_TRUE(ControlOf<QRadioButton>(computer, "OptSingle")->isChecked());
        EXPECT_FALSE(Enabled(computer, "TxtDomain"));
        // Blanks alone give nothing to add, so OK leaves the dialog open with no message counted
        // here.
        TypeIn(computer, "TxtIp", "   ");
        Click(computer, "cmdOk");
        EXPECT_TRUE(computer.isVisible());  // nothing to add: it stays open
        TypeIn(computer, "TxtIp", " 10.0.0.5 ");
        Click(computer, "cmdOk");
    });
    modals.Then([&](QDialog& dialog) {
        AddHostDialog& computer = ComputerOf(dialog);
        TypeIn(computer, "TxtIp", "10.0.0.6");
        Click(computer, "OptDomain");
        EXPECT_FALSE(Enabled(computer, "TxtIp"));
        // A control character inside (pasted): refused, saying so; at an end
        // it is white space, trimmed.
        for (const char* pasted : {"www.example\vorg", "www\x01.example.org", "www.example.org\x7F"}) {
            SCOPED_TRACE(pasted);
            const int said = messages.Count("The host must be a single line, without control characters.");
            TypeIn(computer, "TxtDomain", pasted);
            Click(computer, "cmdOk");
            EXPECT_TRUE(computer.isVisible());
            EXPECT_EQ(messages.Count("The host must be a single line, without control characters."), said + 1);
        }
        // The vertical tab and form feed at the ends count as white space and are trimmed to
        // "example.test".
        TypeIn(computer, "TxtDomain", "\vexample.test\f");
        Click(computer, "cmdOk");
    });
    modals.Then([](QDialog& dialog) {
        TypeIn(ComputerOf(dialog), "TxtIp", "10.0.0.8");
        // Cancel adds nothing, even with an address typed.
        Click(dialog, "CmdCancel");
    });
    Click(wizard, "CmdAdd");
    Click(wizard, "CmdAdd");
    Click(wizard, "CmdAdd");
    auto* list = ControlOf<QTreeWidget>(wizard, "LstIp");
    EXPECT_EQ(wizard.Hosts(), (std::vector<std::string>{"10.0.0.5", "example.test"}));
    // The row labels follow the mode, and switching the mode relabels rows already listed.
    EXPECT_EQ(list->topLevelItem(0)->text(0), "Denied");
    Click(wizard, "OptAllow");
    EXPECT_EQ(list->topLevelItem(1)->text(0), "Granted");
    // Remove acts on the selected row only, whichever row is current.
    const struct {
        const char* what;
        int current;
        int selected;
        std::vector<std::string> hosts;
    } removes[] = {
        {"no row current", -1, -1, {"10.0.0.5", "example.test"}},
        {"a current row not selected", 0, -1, {"10.0.0.5", "example.test"}},
        {"another row than the current one selected", 0, 1, {"10.0.0.5"}},
    };
    for (const auto& c : removes) {
        SCOPED_TRACE(c.what);
        // NoUpdate moves the current row without touching the selection, so "current" and
        // "selected" can differ.
        list->setCurrentItem(c.current < 0 ? nullptr : list->topLevelItem(c.current), 0,
                             QItemSelectionModel::NoUpdate);
        list->clearSelection();
        if (c.selected >= 0)
            list->topLevelItem(c.selected)->setSelected(true);
        Click(wizard, "CmdRemove");
        EXPECT_EQ(wizard.Hosts(), c.hosts);
    }
}

// An address Apache refuses would stop the server. The "Computer" dialog
// refuses it where it was typed, either box, saying why, and stays open;
// typed into Allow or Deny beside another edit, it refuses the whole Apply.
// One Apache takes goes in.
TEST_F(DirectorySecurityPageTest, AnAddressApacheRefusesIsNotTaken)
{
    struct Case {
        const char* host;
        const char* why;  // empty: taken
    };
    // The last two addresses are taken: a valid network with its mask, and a partial address
    // ending in a dot.
    const Case cases[] = {
        {"300.1.2.3/40", "each number of an address is from 0 to 255"},
        {"10.0.0.0/33", "a mask after / is a number of bits from 1 to 32"},
        {"1.2.3.4.5", "at most four numbers"},
        {"\"256.1.1.1\"", "each number of an address is from 0 to 255"},
        {"10.1.0.0/16", ""},
        {"10.1.", ""},
    };
    // Each host is tried in both boxes of the "Computer" dialog and in the page's Allow and Deny
    // boxes.
    for (const Case& c : cases)
        for (const char* box : {"TxtIp", "TxtDomain", "txtAllow", "txtDeny"}) {
            SCOPED_TRACE(std::string(c.host) + " in " + box);
            home.InstallWorkingCopy("Alpha", kConf);
            DirectorySecurityPage* page = OpenOn("<Directory \"/var");
            ASSERT_NE(page, nullptr);
            const std::string before = WorkingCopy();
            messages.asked.clear();
            const bool refused = *c.why != '\0';
            // Messages name the host as Apache reads it, so the quoted case is compared without
            // its quotes.
            const std::string read = c.host[0] == '"' ? std::string(c.host + 1, std::strlen(c.host) - 2) : c.host;
            // The two dialog boxes begin with 'T', the page's boxes with 't'.
            if (box[0] == 'T') {
                modals.Then([](QDialog& wizard) { Click(wizard, "CmdAdd"); });
                modals.Then([&](QDialog& computer) {
                    if (std::string(box) == "TxtDomain")
                        Click(computer, "OptDomain");
                    TypeIn(computer, box, c.host);
                    Click(computer, "cmdOk");
                    EXPECT_EQ(computer.isVisible(), refused);
                    ASSERT_EQ(messages.asked.size(), refused ? 1u : 0u);
                    if (refused) {
                        // No version is declared: hosts are judged as 2.0 reads them.
                        EXPECT_EQ(messages.asked[0].text, HostRefusal(read, ApacheLine::Apache20));
                    }
                    Click(computer, "CmdCancel");
                    auto* wizard = dynamic_cast<HostAccessWizard*>(computer.parentWidget());
                    ASSERT_NE(wizard, nullptr);
                    // The wizard opened with the three hosts from kConf's Allow lines, so a taken
                    // host makes four.
                    EXPECT_EQ(wizard->Hosts().size(), refused ? 3u : 4u);
                });
                Click(*page, "CmdWizard");
                continue;
            }
            // Satisfy is edited beside the host, so a refusal must be seen to drop it too.
            TypeIn(*page, "cmbSatisfy", "all");
            TypeIn(*page, box, QString("10.0.0.7 ") + c.host);
            Apply();
            if (refused) {
                ASSERT_EQ(messages.asked.size(), 1u);
                EXPECT_NE(messages.asked[0].text.find(c.why), std::string::npos) << messages.asked[0].text;
                // The message begins with the host as read, followed by "cannot be written".
                EXPECT_EQ(messages.asked[0].text.rfind(read + " cannot be written", 0), 0u) << messages.asked[0].text;
                EXPECT_EQ(WorkingCopy(), before);
                EXPECT_EQ(TextOf(*page, box), std::string("10.0.0.7 ") + c.host);
                EXPECT_TRUE(sheet->IsApplyEnabled());
            } else {
                EXPECT_TRUE(messages.asked.empty());
                // A taken host goes into the first Allow or Deny line, which keeps its lower-case
                // name.
                EXPECT_EQ(Lines(box == std::string("txtAllow") ? "Allow" : "Deny").front(),
                          std::string(box == std::string("txtAllow") ? "allow" : "deny") + " From 10.0.0.7 " + c.host);
            }
            sheet->close();
            Pump();
        }
}

TEST_F(DirectorySecurityPageTest, LocationKeepsAllowOverrideAndFilesKeepSetHandler)
{
    DirectorySecurityPage* page = OpenOn("<Location");
    ASSERT_NE(page, nullptr);
    // AllowOverride is disabled on a Location, and selecting an entry anyway leaves the existing
    // line as it is.
    EXPECT_FALSE(Enabled(*page, "lstAllowOverride"));
    EXPECT_FALSE(Enabled(*page, "lblAllowOverride"));
    EXPECT_TRUE(Enabled(*page, "cmbSetHandler"));
    Overrides(*page)->item(0)->setSelected(true);
    Apply();
    EXPECT_EQ(Lines("AllowOverride"), std::vector<std::string>{"AllowOverride None"});

    DirectorySecurityPage* files = OpenOnFilesItem("<Files");
    ASSERT_NE(files, nullptr);
    // SetHandler is disabled inside Files, so emptying it there writes nothing, while the Deny
    // edit beside it is written.
    EXPECT_FALSE(Enabled(*files, "cmbSetHandler"));
    EXPECT_FALSE(Enabled(*files, "lblSetHandler"));
    EXPECT_EQ(TextOf(*files, "txtDeny"), "all");
    TypeIn(*files, "cmbSetHandler", "");
    TypeIn(*files, "txtDeny", "10.0.0.3");
    harness.snapIn->notifications.clear();
    Apply();
    EXPECT_EQ(Lines("SetHandler"), std::vector<std::string>{"SetHandler cgi-script"});
    EXPECT_EQ(Lines("Deny"), std::vector<std::string>{"Deny From 10.0.0.3"});
    // One notification, marked as a list item and tagged with the section's number, tells the
    // console which row to refresh.
    ASSERT_EQ(harness.snapIn->notifications.size(), 1u);
    EXPECT_TRUE(harness.snapIn->notifications[0].listItem);
    EXPECT_EQ(harness.snapIn->notifications[0].tag, sectionNo);
}

TEST_F(DirectorySecurityPageTest, OptionsEditorAddsEditsRemovesAndCancelPutsBack)
{
    DirectorySecurityPage* page = OpenOn("<Directory \"/var");
    ASSERT_NE(page, nullptr);
    DirectoryOptionsDialog& editor = page->OptionsEditor();
    auto* rows = ControlOf<QTreeWidget>(editor, "lstvDirOptions");
    // Add "+MultiViews"; refuse an empty option; edit "-ExecCGI" to the bare
    // word; remove "FollowSymLinks"; OK.
    modals.Then([&](QDialog& dialog) {
        EXPECT_EQ(rows->topLevelItemCount(), 3);
        Click(dialog, "CmdAdd");
        rows->setCurrentItem(rows->topLevelItem(2));
        Click(dialog, "cmdEdit");
        rows->setCurrentItem(rows->topLevelItem(1));
        Click(dialog, "CmdRemove");
        Click(dialog, "cmdOk");
    });
    modals.Then([&](QDialog& add) {
        // The add dialog opens with no option chosen, so OK is refused with one message before
        // MultiViews is picked.
        EXPECT_EQ(ControlOf<QComboBox>(add, "cmbOptions")->currentIndex(), -1);
        Click(add, "cmdOk");
        EXPECT_EQ(messages.Count("Please specify Option"), 1);
        ControlOf<QComboBox>(add, "cmbMerge")->setCurrentText("+");
        ControlOf<QComboBox>(add, "cmbOptions")->setCurrentText("MultiViews");
        Click(add, "cmdOk");
    });
    modals.Then([&](QDialog& add) {
        EXPECT_EQ(ControlOf<QComboBox>(add, "cmbMerge")->currentText(), "-");
        EXPECT_EQ(ControlOf<QComboBox>(add, "cmbOptions")->currentText(), "ExecCGI");
        // A blank merge sign writes the bare word.
        ControlOf<QComboBox>(add, "cmbMerge")->setCurrentText(" ");
        Click(add, "cmdOk");
    });
    Click(*page, "cmdEditOptions");
    EXPECT_EQ(editor.Options().rows, (std::vector<std::string>{"+Indexes", "ExecCGI", "+MultiViews"}));

    // Cancel puts back rows and choice.
    modals.Then([&](QDialog& dialog) {
        Click(dialog, "optAll");
        EXPECT_FALSE(Enabled(dialog, "framOptions"));
        // Rows are cleared behind the editor's back and the choice is switched to All. Cancel must
        // bring back both.
        rows->clear();
        Click(dialog, "CmdCancel");
    });
    Click(*page, "cmdEditOptions");
    EXPECT_EQ(editor.Options().choice, security::OptionsState::Choice::Specified);
    EXPECT_EQ(editor.Options().rows, (std::vector<std::string>{"+Indexes", "ExecCGI", "+MultiViews"}));
    Apply();
    EXPECT_EQ(Lines("Options"), std::vector<std::string>{"Options +Indexes ExecCGI +MultiViews"});
}

TEST_F(DirectorySecurityPageTest, SectionWithoutOptionsStaysWithoutUnlessRowsAreAdded)
{
    DirectorySecurityPage* page = OpenOn("<Directory /plain");
    ASSERT_NE(page, nullptr);
    DirectoryOptionsDialog& editor = page->OptionsEditor();
    // With no Options line, neither choice is checked, and Apply writes no line.
    EXPECT_FALSE(ControlOf<QRadioButton>(editor, "optAll")->isChecked());
    EXPECT_FALSE(ControlOf<QRadioButton>(editor, "optSpecifiedOptions")->isChecked());
    Apply();
    EXPECT_EQ(WorkingCopy(), canonical);
    // The option is written in the case it was chosen in.
    AddOption(*page, "indexes");
    Apply();
    EXPECT_EQ(Lines("Options"), std::vector<std::string>{"Options indexes"});
}

TEST(DirectorySecurityRegistration, RegisteredByItsName)
{
    PageRegistry registry;
    RegisterDirectoryPages(registry);
    // The page can be found in a fresh registry by its registration name.
    EXPECT_TRUE(registry.Contains("ppgDirectorySecurity"));
}

class RemoteSecurityPageTest : public SecurityPageFixture {
protected:
    // The same configuration, with the server marked remote.
    void SetUp() override { Install(kConf, true); }
};

TEST_F(RemoteSecurityPageTest, BrowseIsOnlyForALocalServer)
{
    DirectorySecurityPage* page = OpenOn("<Directory \"/var");
    ASSERT_NE(page, nullptr);
    // Browsing for the user or group file is disabled when the server is remote.
    EXPECT_FALSE(Enabled(*page, "cmdBrowseAuthUserFile"));
    EXPECT_FALSE(Enabled(*page, "cmdBrowseAuthGroupFile"));
}

// The hosts typed are judged by the server's own version: 2.0 takes an IPv6
// network, which 1.3 refuses; 1.3 takes a word with a colon as a name, and
// reads an address before a mask with a leading zero as octal.
TEST_F(DirectorySecurityPageTest, AHostIsJudgedByTheServersVersion)
{
    struct Case {
        const char* version;
        const char* host;
        bool refused;
    };
    // Each host is tried on both versions. In every pair, exactly one version refuses it.
    const Case cases[] = {
        {"2.0.49", "fe80::1/64", false},      {"1.3.29", "fe80::1/64", true},
        {"1.3.29", "::ffff:10.11.0.1", false}, {"2.0.49", "::ffff:10.11.0.1", true},
        {"1.3.29", "010.0.0.0/8", true},      {"2.0.49", "010.0.0.0/8", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.version) + " " + c.host);
        // The server is added again each round with the case's version, so the host is judged by
        // that version.
        home.AddServer("Alpha", c.version);
        home.InstallWorkingCopy("Alpha", kConf);
        DirectorySecurityPage* page = OpenOn("<Directory \"/var");
        ASSERT_NE(page, nullptr);
        const std::string before = WorkingCopy();
        messages.asked.clear();
        TypeIn(*page, "txtAllow", c.host);
        Apply();
        if (c.refused) {
            ASSERT_EQ(messages.asked.size(), 1u);
            // The message begins with the refusal for the version's own line.
            EXPECT_EQ(messages.asked[0].text.rfind(HostRefusal(c.host, LineOfVersion(c.version)), 0), 0u)
                << messages.asked[0].text;
            EXPECT_EQ(WorkingCopy(), before);
        } else {
            EXPECT_TRUE(messages.asked.empty()) << (messages.asked.empty() ? "" : messages.asked[0].text);
            // A taken host is written as the last value on its line, directly before CRLF.
            EXPECT_NE(WorkingCopy().find(std::string("From ") + c.host + "\r\n"), std::string::npos);
        }
        sheet->close();
        Pump();
    }
}

}  // namespace
}  // namespace corvale::test::directory_security_page_test
