/*
 * Drives the Server Settings property page for a server named Alpha. Each test installs a working
 * copy, opens the page on the Main Server or the first virtual host, and types into its boxes. It
 * then applies the sheet or closes the console, and compares the file's bytes, the messages asked
 * and the node's label with what is expected. Message boxes are answered from a script queued
 * before the page opens, so each Yes or No goes to the questions in the order the page asks them.
 * Table-driven tests cancel the sheet after each case so that the next Open starts from its own
 * working copy.
 */
#include "pages/server/ServerPagesKit.h"

#include "model/DirectiveLimits.h"
#include "pages/server/ServerSettingsPage.h"
#include "support/WorkingCopyLines.h"

#include "connections/CommandRunner.h"
#include "connections/SyntaxCheck.h"
#include "connections/WizardRecord.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <utility>

namespace corvale::test::server_settings_page_test {
namespace {

// The exact text of the question asked for a port that no Listen line covers; the tests compare it
// byte for byte, including the CRLF inside it.
std::string Question(const std::string& port)
{
    return "Server is not listening on the port " + port + " !\r\nDo you want to add this port ?";
}

// A server level and one virtual host, in the form the model writes them, so
// an Apply that changes nothing leaves the very same bytes.
// A line the page adds to the server level goes to its end, after the
// sections: `added`.
std::string Config(const std::string& tag, std::initializer_list<const char*> inside,
                   std::initializer_list<const char*> serverLevel = {"ServerName main", "ServerAdmin root@main",
                                                                      "Listen 80"},
                   std::initializer_list<const char*> added = {})
{
    // For example, Config("<VirtualHost *>", {"ServerName v"}) gives "ServerName
    // main\r\nServerAdmin root@main\r\nListen 80\r\n    \r\n<VirtualHost *>\r\nServerName
    // v\r\n</VirtualHost>\r\n    \r\n".
    std::string text;
    for (const char* line : serverLevel)
        text += std::string(line) + "\r\n";
    text += "    \r\n" + tag + "\r\n";
    for (const char* line : inside)
        text += std::string(line) + "\r\n";
    text += "</VirtualHost>\r\n    \r\n";
    // The added lines come after the trailing blank line, so an expected file with a new Listen
    // has it after the section rather than beside Listen 80.
    for (const char* line : added)
        text += std::string(line) + "\r\n";
    return text;
}

// Sets up one server, Alpha, on a 2.0 version, and registers the page under ppgServerSettings on
// the snap-in's page list, so a node's Properties shows it.
class ServerSettingsPageTest : public FrameFixture {
protected:
    void SetUp() override
    {
        home.AddServer("Alpha", "2.0.49");
        harness.Register<ServerSettingsPage>("ppgServerSettings", "Server Settings");
        harness.snapIn->pages.push_back("ppgServerSettings");
    }

    // Opens the page on the Main Server (vhost false) or the first virtual host.
    ServerSettingsPage* Open(const std::string& conf, bool vhost)
    {
        // The working copy is installed again on every call, so a table case starts from its own
        // conf whatever the case before it wrote.
        home.InstallWorkingCopy("Alpha", conf);
        // The virtual host's node is found by the number home gives to its "<VirtualHost" section;
        // the Main Server has a node of its own.
        node = vhost ? &harness.Node(home, "Alpha", home.NumberOf("Alpha", "<VirtualHost"))
                     : &harness.MainServerNode(home, "Alpha");
        // The label is set to "before" so a case can tell whether the Apply relabelled the node.
        // In the cases below it changes only when a virtual host's address list is written: to the
        // list itself, or for "*" to the ServerName when the section has one.
        node->SetDisplayName("before");
        return OpenPage<ServerSettingsPage>(*node);
    }
    std::vector<std::string> Asked() const
    {
        std::vector<std::string> texts;
        for (const MessageRequest& request : messages.asked)
            texts.push_back(request.text);
        return texts;
    }

    // The node the last Open chose; tests read its label and its tag after the Apply.
    ScopeNode* node = nullptr;
};

struct LoadCase {
    const char* name;
    std::string conf;
    bool vhost;
    const char* serverName;
    const char* serverAdmin;
    const char* virtualHost;
    const char* description;
};

TEST_F(ServerSettingsPageTest, LoadShowsTheScopesIdentity)
{
    // Loading trims the description ("  Shop Front " shows as "Shop Front") and finds the marker
    // whatever its case. A marker with no text gives an empty box. The Main Server shows an empty
    // address and "MainServer" as its description.
    const std::vector<LoadCase> cases = {
        {"main server", Config("<VirtualHost 10.0.0.1:80>", {"ServerName shop"}), false, "main", "root@main", "",
         "MainServer"},
        {"virtual host with description",
         Config("<VirtualHost 10.0.0.1:80 10.0.0.2:80>",
                {"ServerName shop", "#CORVALE_VHOST_DESCRIPTION  Shop Front "}),
         true, "shop", "", "10.0.0.1:80 10.0.0.2:80", "Shop Front"},
        {"marker in lower case", Config("<VirtualHost *>", {"#corvale_vhost_description Mixed Case"}), true, "", "",
         "*", "Mixed Case"},
        {"no description line", Config("<VirtualHost *:80>", {"# an ordinary comment"}), true, "", "", "*:80", ""},
        {"marker alone", Config("<VirtualHost *:80>", {"#CORVALE_VHOST_DESCRIPTION"}), true, "", "", "*:80", ""},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.name);
        ServerSettingsPage* page = Open(c.conf, c.vhost);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(TextOf(page, "txtServerName"), c.serverName);
        EXPECT_EQ(TextOf(page, "txtServerAdmin"), c.serverAdmin);
        EXPECT_EQ(TextOf(page, "txtVirtualHost"), c.virtualHost);
        EXPECT_EQ(TextOf(page, "txtDescription"), c.description);
        // The log choice starts on Custom Log whatever the scope.
        EXPECT_EQ(ControlOf<QComboBox>(page, "cmbLogs")->currentText(), "Custom Log");
        // The address, description and alias controls are enabled on a virtual host only.
        for (const char* name : {"lblDesc", "txtDescription", "lblVHost", "txtVirtualHost", "cmdEditSrvrAlias"})
            EXPECT_EQ(ControlOf(page, name)->isEnabled(), c.vhost) << name;
        // The sheet is cancelled so the next case's Open builds a new one.
        sheet->CancelSheet();
        Pump();
    }
}

struct SettingsSaveCase {
    const char* name;
    std::string conf;
    bool vhost;
    std::vector<std::pair<const char*, std::string>> edits;
    // These are queued for the message boxes and used in order; an answer left over shows that its
    // question was never asked.
    std::deque<MsgResult> answers;
    std::string expected;                  // "" when the file must not change
    std::vector<std::string> asked;        // every message, in order
    std::optional<std::string> nodeText;   // the node's name after the Apply
};

TEST_F(ServerSettingsPageTest, ApplyWritesWhatWasEdited)
{
    // shop has a description line and bare has none. named has a host name in capitals and no
    // ServerName, and main has no section at all.
    const std::string shop = Config("<VirtualHost 10.0.0.1:80>", {"ServerName shop", "#CORVALE_VHOST_DESCRIPTION Shop"});
    const std::string bare = Config("<VirtualHost 10.0.0.1:80>", {"ServerName shop"});
    const std::string named = Config("<VirtualHost Shop.Example:80>", {"ServerAdmin web@shop"});
    const std::string main = Crlf({"ServerName main", "ServerAdmin root@main", "Listen 80"});
    // In short: trailing and doubled spaces are kept when nothing changes, and a cleared box drops
    // its line. A change of case alone in an address writes nothing. Each port with no Listen line
    // gets one question, in address order; Yes adds a Listen line at the end, and No writes only
    // the section. A Listen on any address covers its port. In "two addresses", port 80 is not
    // asked about because Listen 80 exists; the Yes adds Listen 8080 and the No leaves 8443 out.
    const std::vector<SettingsSaveCase> cases = {
        {"nothing edited", shop, true, {}, {}, "", {}, "before"},
        {"nothing edited, no description line", bare, true, {}, {}, "", {}, "before"},
        {"nothing edited keeps the spacing of a line",
         Config("<VirtualHost 10.0.0.1:80>", {"ServerName   shop"}, {"ServerName  main", "Listen 80"}), true, {},
         {}, "", {}, "before"},
        {"main server name", main, false, {{"txtServerName", " www.main "}}, {},
         Crlf({"ServerName www.main", "ServerAdmin root@main", "Listen 80"}), {}, "before"},
        {"main server admin cleared", main, false, {{"txtServerAdmin", ""}}, {},
         Crlf({"ServerName main", "Listen 80"}), {}, "before"},
        {"description edited", shop, true, {{"txtDescription", "Shop Front"}}, {},
         Config("<VirtualHost 10.0.0.1:80>", {"ServerName shop", "#CORVALE_VHOST_DESCRIPTION Shop Front"}), {},
         "before"},
        {"description added", bare, true, {{"txtDescription", "Fresh"}}, {},
         Config("<VirtualHost 10.0.0.1:80>", {"ServerName shop", "#CORVALE_VHOST_DESCRIPTION Fresh"}), {},
         "before"},
        {"description with a line break", shop, true, {{"txtDescription", "one\nServerName evil"}}, {}, "",
         {"The description must be a single line, without control characters (server \"Alpha\")."}, "before"},
        {"description with a control character", shop, true, {{"txtDescription", "Shop\vFront"}}, {}, "",
         {"The description must be a single line, without control characters (server \"Alpha\")."}, "before"},
        {"address case only", named, true, {{"txtVirtualHost", "shop.example:80"}}, {}, "", {}, "before"},
        {"new port, Yes", bare, true, {{"txtVirtualHost", " 10.0.0.1:8080 "}}, {MsgResult::Yes},
         Config("<VirtualHost 10.0.0.1:8080>", {"ServerName shop"},
                {"ServerName main", "ServerAdmin root@main", "Listen 80", "Listen 8080"}),
         {Question("8080")}, "10.0.0.1:8080"},
        {"new port, No", bare, true, {{"txtVirtualHost", "10.0.0.1:8080"}}, {MsgResult::No},
         Config("<VirtualHost 10.0.0.1:8080>", {"ServerName shop"}), {Question("8080")}, "10.0.0.1:8080"},
        {"port listened on by address", Config("<VirtualHost a:80>", {}, {"Listen 192.168.0.1:8080"}), true,
         {{"txtVirtualHost", "10.0.0.1:8080"}}, {},
         Config("<VirtualHost 10.0.0.1:8080>", {}, {"Listen 192.168.0.1:8080"}), {}, "10.0.0.1:8080"},
        {"two addresses, a question per new port", bare, true,
         {{"txtVirtualHost", "10.0.0.1:8080 10.0.0.2:80 [::1]:8443"}}, {MsgResult::Yes, MsgResult::No},
         Config("<VirtualHost 10.0.0.1:8080 10.0.0.2:80 [::1]:8443>", {"ServerName shop"},
                {"ServerName main", "ServerAdmin root@main", "Listen 80", "Listen 8080"}),
         {Question("8080"), Question("8443")}, "10.0.0.1:8080 10.0.0.2:80 [::1]:8443"},
        // An address the server's Apache refuses, or reads otherwise, is
        // said with no question about its port before it.
        {"a bare IPv6 address", bare, true, {{"txtVirtualHost", "::1"}}, {MsgResult::Yes}, "",
         {WordsRefusal("VirtualHost", {"::1"}, ApacheLine::Apache20) + " (server \"Alpha\")."}, "before"},
        {"a port 2.0 reads as another", bare, true, {{"txtVirtualHost", "10.0.0.1:80 10.0.0.1:4294967377"}},
         {MsgResult::Yes}, "",
         {WordsRefusal("VirtualHost", {"10.0.0.1:4294967377"}, ApacheLine::Apache20) + " (server \"Alpha\")."},
         "before"},
        {"star shows the server name", bare, true, {{"txtVirtualHost", "*"}}, {},
         Config("<VirtualHost *>", {"ServerName shop"}), {}, "shop"},
        {"star without a server name", named, true, {{"txtVirtualHost", "*"}}, {},
         Config("<VirtualHost *>", {"ServerAdmin web@shop"}), {}, "*"},
        {"empty address list refused", bare, true, {{"txtVirtualHost", "  "}}, {}, "",
         {"A virtual host needs at least one address (server \"Alpha\")."}, "before"},
        // A refusal writes nothing of the Apply, not the edit beside it.
        {"address with a line break beside the server name", shop, true,
         {{"txtServerName", "www.shop"}, {"txtVirtualHost", "10.0.0.1:80\nListen 81"}}, {}, "",
         {"The address list must be a single line, without control characters (server \"Alpha\")."}, "before"},
        {"description refused beside the server name", shop, true,
         {{"txtServerName", "www.shop"}, {"txtDescription", "Shop\vFront"}}, {}, "",
         {"The description must be a single line, without control characters (server \"Alpha\")."}, "before"},
        // Apache 2.0 takes a port from 1 to 65535 after the name's colon.
        {"a port 2.0 refuses beside the admin", main, false,
         {{"txtServerName", "www.main:65536"}, {"txtServerAdmin", "web@main"}}, {}, "",
         {WordsRefusal("ServerName", {"www.main:65536"}, ApacheLine::Apache20) + " (server \"Alpha\")."}, "before"},
        {"an IPv6 address in quotes", main, false, {{"txtServerName", "\"[::1]:80\""}}, {}, "",
         {WordsRefusal("ServerName", {"[::1]:80"}, ApacheLine::Apache20) + " (server \"Alpha\")."}, "before"},
        {"a port 2.0 takes", main, false, {{"txtServerName", "www.main:8080"}}, {},
         Crlf({"ServerName www.main:8080", "ServerAdmin root@main", "Listen 80"}), {}, "before"},
    };
    for (const SettingsSaveCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The script lives for this iteration only, so answers left over from one case never reach
        // the next.
        ScriptedMessageBoxes answers(c.answers);
        ServerSettingsPage* page = Open(c.conf, c.vhost);
        ASSERT_NE(page, nullptr);
        // Each edit replaces the box's whole text, as a user selecting all and typing would; an
        // empty string clears the box.
        for (const auto& [control, text] : c.edits)
            TypeInto(page, control, text);
        sheet->Apply();
        Pump();
        // An empty expected means the file must come back byte for byte as it was installed.
        EXPECT_EQ(WorkingCopy(), c.expected.empty() ? c.conf : c.expected);
        std::vector<std::string> asked;
        for (const MessageRequest& request : answers.asked)
            asked.push_back(request.text);
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(node->DisplayName().toStdString(), c.nodeText.value_or("before"));
        // The sheet is cancelled so the next Open starts afresh.
        sheet->CancelSheet();
        Pump();
    }
}

// A ServerName whose port only Apache 2.0 refuses is written for a 1.3
// server, which takes any name.
TEST_F(ServerSettingsPageTest, APortOnlyTwoPointZeroRefusesIsWrittenForOnePointThree)
{
    // Alpha is added again with a 1.3 version, so the ServerName rules of 1.3 are the ones the
    // page applies.
    home.AddServer("Alpha", "1.3.29");
    ServerSettingsPage* page = Open(Crlf({"ServerName main", "Listen 80"}), false);
    ASSERT_NE(page, nullptr);
    // Port 0 is outside the 1 to 65535 range that 2.0 accepts after the name's colon.
    TypeInto(page, "txtServerName", "www.main:0");
    sheet->Apply();
    Pump();
    // No message at all: neither a refusal nor a question, since only the ServerName changed.
    EXPECT_TRUE(messages.asked.empty());
    EXPECT_EQ(WorkingCopy(), Crlf({"ServerName www.main:0", "Listen 80"}));
}

// Another editor changes the working copy while the sheet is open: the
// Apply puts the user's edit on what the file holds then, in the section the
// page is open on even when lines came in above it.
TEST_F(ServerSettingsPageTest, AnEditOutsideCorvaleSurvivesTheApply)
{
    const std::string conf = Config("<VirtualHost *:80>", {"ServerName v", "ServerAdmin root@v"},
                                    {"ServerName main", "ServerAdmin root@main", "Timeout 300", "Listen 80"});
    // The other editor changes Timeout, adds Listen 8080 and a Directory section above the virtual
    // host, renames the host, and drops the blank lines.
    const std::vector<std::string> outside = {
        "ServerName main", "ServerAdmin root@main", "Timeout 301", "Listen 80", "Listen 8080", "<Directory /x>",
        "Options None",    "</Directory>",          "<VirtualHost *:80>",      "ServerName v.example.org",
        "ServerAdmin root@v", "</VirtualHost>"};
    // The outside lines with one line replaced; the old line must be among them, because
    // std::find's result is dereferenced without a check.
    auto with = [&](const std::string& old, const std::string& now) {
        std::vector<std::string> lines = outside;
        *std::find(lines.begin(), lines.end(), old) = now;
        return lines;
    };
    const struct {
        const char* what;
        bool vhost;
        const char* typed;
        std::vector<std::string> expected;
    } cases[] = {
        {"on the Main Server", false, "admin@main", with("ServerAdmin root@main", "ServerAdmin admin@main")},
        {"on a virtual host", true, "admin@v", with("ServerAdmin root@v", "ServerAdmin admin@v")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ServerSettingsPage* page = Open(conf, c.vhost);
        ASSERT_NE(page, nullptr);
        TypeInto(page, "txtServerAdmin", c.typed);
        // The file is rewritten after the typing and before the Apply, so the page's loaded copy
        // is already out of date when it writes.
        home.Write(FrameHome::WorkingCopyOf("Alpha"), CrlfLines(outside));
        sheet->Apply();
        Pump();
        // Only the ServerAdmin line of the scope the page is open on may differ from what the
        // other editor wrote; every outside change must survive.
        EXPECT_EQ(FilledLines(WorkingCopy()), c.expected);
        sheet->CancelSheet();
        Pump();
    }
}

TEST_F(ServerSettingsPageTest, ASecondApplyAsksNoMore)
{
    // Only one answer is queued, so a second question would find no answer.
    ScriptedMessageBoxes answers({MsgResult::No});
    ServerSettingsPage* page = Open(Config("<VirtualHost 10.0.0.1:80>", {}), true);
    ASSERT_NE(page, nullptr);
    TypeInto(page, "txtVirtualHost", "10.0.0.1:8080");
    sheet->Apply();
    Pump();
    sheet->Apply();
    Pump();
    EXPECT_EQ(answers.asked.size(), 1u);
    // The No adds no Listen 8080, and the second Apply, with the address already written, neither
    // asks again nor changes the file.
    EXPECT_EQ(WorkingCopy(), Config("<VirtualHost 10.0.0.1:8080>", {}));
}

// A Listen line said Yes to that the model does not take (it holds as many
// lines as it can) fails the Apply as any step does: nothing is written,
// the failure is said once, and the node keeps its label.
TEST_F(ServerSettingsPageTest, AListenLineTheModelDoesNotTakeFailsTheApply)
{
    std::string conf = Config("<VirtualHost 10.0.0.1:80>", {"ServerName shop"});
    // The server level's three lines, the section's three, and comments up
    // to the most lines a model holds.
    for (int line = 6; line < kMaxModelLines; ++line)
        conf += "# " + std::to_string(line) + "\r\n";
    ScriptedMessageBoxes answers({MsgResult::Yes});
    ServerSettingsPage* page = Open(conf, true);
    ASSERT_NE(page, nullptr);
    TypeInto(page, "txtVirtualHost", "10.0.0.1:8080");
    // The snapshot is read before the Apply, so a failed Apply can be shown to leave it as
    // untouched as the working copy.
    const std::string snapshot = home.Read(FrameHome::SnapshotOf("Alpha"));
    // Notifications from opening the page are cleared so that only what the Apply sends is
    // counted.
    harness.snapIn->notifications.clear();
    sheet->Apply();
    Pump();
    std::vector<std::string> asked;
    for (const MessageRequest& request : answers.asked)
        asked.push_back(request.text);
    EXPECT_EQ(asked, (std::vector<std::string>{
                         Question("8080"),
                         "A Listen line could not be written: your changes were not saved (server \"Alpha\")."}));
    // Compared whole, not shown: the files are long.
    EXPECT_TRUE(WorkingCopy() == conf);
    EXPECT_TRUE(home.Read(FrameHome::SnapshotOf("Alpha")) == snapshot);
    EXPECT_EQ(node->DisplayName(), "before");
    // A failed Apply sends no notification.
    EXPECT_TRUE(harness.snapIn->notifications.empty());
}

TEST_F(ServerSettingsPageTest, AWrittenApplyNotifiesTheNode)
{
    ServerSettingsPage* page = Open(Config("<VirtualHost 10.0.0.1:80>", {}), true);
    ASSERT_NE(page, nullptr);
    TypeInto(page, "txtServerAdmin", "web@shop");
    sheet->Apply();
    Pump();
    // A written Apply ends with a RefreshTreeView notification carrying the tag of the node the
    // page is open on.
    ASSERT_FALSE(harness.snapIn->notifications.empty());
    EXPECT_EQ(harness.snapIn->notifications.back().data, "RefreshTreeView");
    EXPECT_EQ(harness.snapIn->notifications.back().tag, node->TagNumber());
}

// The console's close box with a virtual host's sheet open: an edit not
// applied is asked about (apply, drop, or stay), nothing edited closes
// without a word.
TEST_F(ServerSettingsPageTest, ClosingTheConsoleAsksAboutAnEditNotApplied)
{
    const std::string conf = Config("<VirtualHost 10.0.0.1:80>", {"ServerAdmin web@shop"});
    const std::string applied = Config("<VirtualHost 10.0.0.1:80>", {"ServerAdmin admin@shop"});
    // expected refers to conf or applied, which outlive the loop; a missing answer means no
    // message box may appear.
    struct Case {
        const char* what;
        bool edit;
        std::optional<MsgResult> answer;
        bool closed;
        const std::string& expected;
    };
    const Case cases[] = {
        {"Yes applies the edit", true, MsgResult::Yes, true, applied},
        {"No drops it", true, MsgResult::No, true, conf},
        {"Cancel keeps the console and the edit", true, MsgResult::Cancel, false, conf},
        {"nothing edited", false, std::nullopt, true, conf},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedMessageBoxes answers(c.answer ? std::deque<MsgResult>{*c.answer} : std::deque<MsgResult>{});
        // The console is shown on each case so that its close() result and its visibility can be
        // checked afterwards.
        harness.window->show();
        ServerSettingsPage* page = Open(conf, true);
        ASSERT_NE(page, nullptr);
        // The guard becomes null if closing deletes the sheet, so the check below never touches a
        // deleted window.
        QPointer<PropertySheetWindow> open(sheet);
        if (c.edit) {
            // The new address is typed as keystrokes over the selected text, replacing web@shop
            // with admin@shop.
            auto* admin = ControlOf<QLineEdit>(page, "txtServerAdmin");
            admin->setFocus();
            admin->selectAll();
            QTest::keyClicks(admin, "admin@shop");
        }
        EXPECT_EQ(harness.window->close(), c.closed);
        Pump();
        EXPECT_EQ(WorkingCopy(), c.expected);
        EXPECT_EQ(answers.asked.size(), c.answer ? 1u : 0u);
        if (c.answer && !answers.asked.empty()) {
            // The question names the sheet by the node's label followed by " Properties", and
            // offers Yes, No and Cancel.
            EXPECT_EQ(answers.asked[0].text, "The changes made in \"" + node->DisplayName().toStdString() +
                                                 " Properties\" have not been applied.\n\nApply them before closing?");
            EXPECT_EQ(answers.asked[0].buttons, MsgButtons::YesNoCancel);
        }
        EXPECT_EQ(harness.window->isVisible(), !c.closed);
        EXPECT_EQ(!open.isNull() && open->isVisible(), !c.closed);
        // Cancel leaves the sheet open with Apply still enabled and the typed text kept; the sheet
        // is then cancelled so the next case starts clean.
        if (!c.closed) {
            EXPECT_TRUE(open->IsApplyEnabled());
            EXPECT_EQ(ControlOf<QLineEdit>(page, "txtServerAdmin")->text(), "admin@shop");
            open->CancelSheet();
            Pump();
        }
    }
}

TEST_F(ServerSettingsPageTest, TabFollowsTheFormsOrder)
{
    ServerSettingsPage* page = Open(Config("<VirtualHost 10.0.0.1:80>", {}), true);
    ASSERT_NE(page, nullptr);
    const std::vector<std::string> order = {"txtServerName",    "txtServerAdmin", "txtVirtualHost",
                                            "txtDescription",   "cmdEditSrvrAlias", "cmdEditEnvVar",
                                            "cmbLogs",          "cmdLogProperties", "cmdAdvanced"};
    // TabOrderFrom stops once every name has been seen or after 200 presses, so a control Tab
    // never reaches makes the result shorter than order.
    EXPECT_EQ(TabOrderFrom(page, "txtServerName", order), order);
}

// The log button opens the dialog of the log chosen, on the page's scope.
TEST_F(ServerSettingsPageTest, TheLogChoiceOpensItsDialog)
{
    // Each combo text is paired with the object name of the dialog it should open.
    const std::vector<std::pair<QString, std::string>> choices = {{"Transfer Log", "frmTransferLog"},
                                                                  {"Error Log", "frmErrorLog"},
                                                                  {"Cookie Log", "frmCookieLog"},
                                                                  {"Custom Log", "frmCustomLog"}};
    const std::string conf = Config("<VirtualHost 10.0.0.1:80>", {});
    for (const auto& [choice, form] : choices) {
        SCOPED_TRACE(form);
        ServerSettingsPage* page = Open(conf, true);
        ASSERT_NE(page, nullptr);
        OpenedForm opened;
        // The recorder is queued before the click so it runs as soon as the dialog is shown.
        modals.Then(RecordOpened(opened));
        ControlOf<QComboBox>(page, "cmbLogs")->setCurrentText(choice);
        ControlOf<QPushButton>(page, "cmdLogProperties")->click();
        Pump();
        EXPECT_EQ(opened.name, form);
        EXPECT_EQ(opened.model, page->Model());
        // The dialog is handed the page's own model and the virtual host section's number as its
        // scope.
        EXPECT_EQ(opened.scopeNo, home.NumberOf("Alpha", "<VirtualHost"));
        EXPECT_TRUE(messages.asked.empty());
        sheet->CancelSheet();
        Pump();
    }
}

TEST_F(ServerSettingsPageTest, EnvironmentEditOpensTheDialogOnThePagesScope)
{
    const std::string conf = Config("<VirtualHost 10.0.0.1:80>", {"SetEnv A b"});
    for (const bool vhost : {false, true}) {
        SCOPED_TRACE(vhost ? "virtual host" : "main server");
        ServerSettingsPage* page = Open(conf, vhost);
        ASSERT_NE(page, nullptr);
        OpenedForm opened;
        modals.Then(RecordOpened(opened));
        ControlOf<QPushButton>(page, "cmdEditEnvVar")->click();
        Pump();
        EXPECT_EQ(opened.name, "frmEnvironmentVariables");
        EXPECT_EQ(opened.model, page->Model());
        // On the Main Server, the dialog's scope is the server level rather than a section.
        EXPECT_EQ(opened.scopeNo, vhost ? home.NumberOf("Alpha", "<VirtualHost") : ServerLevelNo);
        sheet->CancelSheet();
        Pump();
    }
}

// "Advanced..." opens the Advanced Server Settings dialog on the page's scope.
TEST_F(ServerSettingsPageTest, AdvancedOpensTheAdvancedServerSettings)
{
    // KeepAlive On in the section should show as the persistent connections box ticked.
    ServerSettingsPage* page = Open(Config("<VirtualHost 10.0.0.1:80>", {"KeepAlive On"}), true);
    ASSERT_NE(page, nullptr);
    bool ticked = false;
    modals.Then([&](QDialog& shown) {
        EXPECT_EQ(shown.objectName(), "frmOtherSettings");
        ticked = ControlOf<QCheckBox>(shown, "chkAllowPersistentConnections")->isChecked();
    });
    ControlOf<QPushButton>(page, "cmdAdvanced")->click();
    // modals.shown records window titles, so this also checks the dialog's title.
    EXPECT_EQ(modals.shown, (std::vector<std::string>{"Advanced Server Settings"}));
    EXPECT_TRUE(ticked);
}

// What the page writes for a virtual host, new ports and a description
// included, is a file Apache accepts.
TEST_F(ServerSettingsPageTest, TheWrittenFilePassesApachesCheck)
{
    // The check runs the installed apache2, so the test fails rather than skips when it is
    // missing.
    ASSERT_TRUE(std::filesystem::exists("/usr/sbin/apache2")) << "apache2-bin is needed (scripts/deps.sh)";
    const std::filesystem::path checker = home.PathOf(kChecker20);
    std::filesystem::create_directories(checker.parent_path());
    // The 2.0 checker is copied from the stage folder into the test's home.
    std::filesystem::copy_file(std::filesystem::path(StageDir()) / kChecker20, checker);
    const std::string root = home.PathOf("");
    // ServerRoot and ErrorLog point into the test's home, so the file that is checked names only
    // paths inside it.
    const std::string serverLevel[] = {"ServerRoot \"" + root + "\"", "ServerName localhost",
                                       "ErrorLog \"" + root + "/error.log\"", "Listen 127.0.0.1:8080"};
    std::string conf;
    for (const std::string& line : serverLevel)
        conf += line + "\r\n";
    // The section is written with the same blank-line form that Config uses.
    conf += "    \r\n<VirtualHost 127.0.0.1:8080>\r\nServerName shop\r\n</VirtualHost>\r\n    \r\n";

    // Two Yes answers, one for port 8081 and one for port 8082.
    ScriptedMessageBoxes answers({MsgResult::Yes, MsgResult::Yes});
    ServerSettingsPage* page = Open(conf, true);
    ASSERT_NE(page, nullptr);
    TypeInto(page, "txtVirtualHost", "127.0.0.1:8081 [::1]:8082");
    // The description holds <, > and #, so the check also covers how the description line carries
    // them.
    TypeInto(page, "txtDescription", "Shop <front> # door");
    sheet->Apply();
    Pump();
    ASSERT_EQ(answers.asked.size(), 2u);
    const std::string written = WorkingCopy();
    // Both new Listen lines are written, next to each other and in address order.
    EXPECT_NE(written.find("Listen 8081\r\nListen 8082\r\n"), std::string::npos) << written;

    WizardRecord record;
    record.syncServerName = "Alpha";
    CommandRunner dos;
    // The check is run on the server the record names, which is Alpha.
    const std::string output = RunUploadSyntaxCheck(record, dos);
    EXPECT_TRUE(SyntaxCheckPassed(output)) << output << "\n" << written;
}

}  // namespace
}  // namespace corvale::test::server_settings_page_test
