/*
 * Tests the page that lists a configuration scope's lines of directives the catalogue marks
 * unsupported, offers the unsupported directives that scope's context flags allow, and lets the
 * user add, modify and delete such lines before an Apply writes them to the server's working copy.
 * SetUp installs a catalogue, a server "Alpha" and a working copy, then registers the page. Each
 * test opens the page on a node by its tag and drives its controls by object name. It then applies
 * and compares the written file, as bytes or as the lines under one scope, along with the messages
 * asked and the notifications the shell received. Two tests also hand the resulting lines to old
 * Apache versions to check how they are served or refused.
 */
#include "support/ApacheReads.h"
#include "support/ModelWrites.h"
#include "support/PageDriver.h"
#include "support/RefusalTable.h"
#include "pages/server/ExtendedPropertiesPage.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace corvale::test::extended_properties_page_test {
namespace {

// In catalogue order. Two supported entries: one is written in the file and
// must never be listed, the other's module offers no directive.
const std::vector<CatalogueEntryFields> kCatalogue = {
    {.name = "ServerTokens", .description = "What the Server header tells.", .mainServer = false,
     .virtualHost = false, .supported = "FALSE", .syntax = "ServerTokens Major|Minor|Min|OS|Full",
     .values = "Major, Minor, Min, OS, Full", .defaultValue = "Full"},
    {.name = "UseCanonicalName", .description = "How the server builds its own URLs.", .server = false,
     .directory = true, .supported = "FALSE", .syntax = "UseCanonicalName on|off", .values = "On, Off",
     .defaultValue = "On"},
    {.name = "ContentDigest", .description = "Whether Content-MD5 headers are sent.", .server = false,
     .mainServer = false, .virtualHost = false, .directory = true, .supported = "FALSE",
     .syntax = "ContentDigest on|off", .values = "On, Off", .defaultValue = "Off"},
    {.name = "SetEnvIf", .description = "Sets variables from the request.", .module = "mod_setenvif",
     .directory = true, .supported = "FALSE", .syntax = "SetEnvIf attribute regex env"},
    {.name = "ProxyRequests", .description = "Whether the server acts as a forward proxy.", .module = " mod_proxy ",
     .supported = "FALSE", .syntax = "ProxyRequests on|off", .values = "On, Off", .defaultValue = "Off"},
    {.name = "ServerAdmin", .description = "The admin's address.", .directory = true,
     .syntax = "ServerAdmin address"},
    {.name = "CheckSpelling", .description = "Spelling.", .module = "mod_speling", .directory = true,
     .syntax = "CheckSpelling on|off", .defaultValue = "Off"},
};

// The working copy: top-level lines, then one section of each kind with lines the scope cases
// expect listed or left out. NotInCatalogue is never listed, and neither is ServerAdmin, a
// supported entry; ServerTokens Min is written inside the Directory, a context its entry does not
// allow.
const std::string kExtendedConf = Crlf({
    "ServerTokens Full",
    "ServerAdmin admin@example.test",
    "UseCanonicalName Off",
    "SetEnvIf User-Agent \"Mozilla/4\"  nokeepalive   downgrade-1.0",
    "SetEnvIf Remote_Addr 10.0.0.1 local",
    "NotInCatalogue one two",
    "<VirtualHost *:80>",
    "UseCanonicalName On",
    "ProxyRequests Off",
    "</VirtualHost>",
    "<Directory \"/var/www\">",
    "ContentDigest On",
    "ServerTokens Min",
    "<Files \"a.html\">",
    "ContentDigest Off",
    "</Files>",
    "</Directory>",
    "<Location /status>",
    "SetEnvIf Host x loc",
    "</Location>",
    "<IfModule mod_ssl.c>",
    "SetEnvIf A B",
    "</IfModule>",
    "<DirectoryMatch \"^/x\">",
    "SetEnvIf C D",
    "</DirectoryMatch>",
});

using Rows = std::vector<std::pair<std::string, std::string>>;

// The fixture; home, harness, sheet, messages, Apply, Pump and WorkingCopy come from FrameFixture.
class ExtendedPropertiesPageTest : public FrameFixture {
protected:
    // Every test starts with kCatalogue, server Alpha at 2.0.49 and kExtendedConf as its working
    // copy; tests that need another catalogue or file install it over these.
    void SetUp() override
    {
        home.InstallCatalogue(CatalogueXml(kCatalogue));
        home.AddServer("Alpha", "2.0.49");
        Install(kExtendedConf);
        harness.Register<ExtendedPropertiesPage>("ppgUnSupportedDirectives", "Extended Properties");
    }

    // An ASSERT here ends only this helper, not the calling test, so a failed read or write shows
    // as a failure while the test goes on.
    void Install(const std::string& conf, const std::string& server = "Alpha")
    {
        home.InstallWorkingCopy(server, conf);
        // The working copy as the model writes it, so that a byte compare
        // after an Apply shows only what the page changed.
        ConfigFile model;
        model.SetFileName(home.WorkingCopyPath(server));
        ASSERT_TRUE(model.DeSerialize());
        ASSERT_TRUE(test::WriteFile(model));
        ASSERT_TRUE(test::Serialize(model));
    }

    // Tag -2 is the server connection node, -1 the Main Server; section nodes take the number
    // Number returns.
    ExtendedPropertiesPage* Open(int tag) { return OpenPage<ExtendedPropertiesPage>(harness.Node(home, "Alpha", tag)); }
    // A Files item is reached through the Directory node that holds it; the sheet is kept in the
    // fixture's sheet so tests can close it.
    ExtendedPropertiesPage* OpenFiles()
    {
        ScopeNode& directory = harness.Node(home, "Alpha", Number("<Directory"));
        sheet = harness.OpenFilesItem(home, "Alpha", directory, Number("<Files"));
        return PageHarness::PageOf<ExtendedPropertiesPage>(sheet);
    }
    // The number home assigns to Alpha's section whose line begins with start, e.g. "<Directory".
    std::int32_t Number(const std::string& start) const { return home.NumberOf("Alpha", start); }

    // Name and value (columns 0 and 1) of each row in display order; the module column 2 is
    // checked on its own where needed.
    static Rows Listed(const ExtendedPropertiesPage* page)
    {
        Rows rows;
        for (int i = 0; i < ControlOf<QTreeWidget>(page, "lstvUnSupported")->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* row = ControlOf<QTreeWidget>(page, "lstvUnSupported")->topLevelItem(i);
            rows.emplace_back(row->text(0).toStdString(), row->text(1).toStdString());
        }
        return rows;
    }
    // Texts of a list's items in display order; the overload below does the same for a combo box.
    static std::vector<std::string> Items(const QListWidget* list)
    {
        std::vector<std::string> items;
        for (int i = 0; i < list->count(); ++i)
            items.push_back(list->item(i)->text().toStdString());
        return items;
    }
    static std::vector<std::string> Items(const QComboBox* combo)
    {
        std::vector<std::string> items;
        for (int i = 0; i < combo->count(); ++i)
            items.push_back(combo->itemText(i).toStdString());
        return items;
    }
    // Chooses a directive of the list as the user clicks it.
    static void ChooseDirective(ExtendedPropertiesPage* page, const QString& name)
    {
        // The ASSERT makes a name that is absent or listed twice fail, though it returns only from
        // this helper.
        const auto found = ControlOf<QListWidget>(page, "lstDirectives")->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        ControlOf<QListWidget>(page, "lstDirectives")->setCurrentItem(found.front());
    }
    // Qt's topLevelItem gives null for an index past the end, so a bad index clears the current
    // row instead of failing.
    static void ChooseRow(ExtendedPropertiesPage* page, int index)
    {
        ControlOf<QTreeWidget>(page, "lstvUnSupported")->setCurrentItem(ControlOf<QTreeWidget>(page, "lstvUnSupported")->topLevelItem(index));
    }
    // Typing key by key makes the page see edits as the user's; the refusal cases use setText
    // where a value holds characters that cannot be typed.
    static void TypeValue(ExtendedPropertiesPage* page, const QString& value)
    {
        ControlOf<QLineEdit>(page, "txtValue")->clear();
        QTest::keyClicks(ControlOf<QLineEdit>(page, "txtValue"), value);
    }
    // The live lines directly under a scope, as their texts.
    std::vector<std::string> LinesOf(std::int32_t scope) const
    {
        // A fresh model read from the file on disk, so the result shows what the last Apply wrote,
        // not what the page holds.
        ConfigFile model;
        model.SetFileName(home.WorkingCopyPath("Alpha"));
        model.DeSerialize();
        std::vector<std::string> lines;
        // Directives are numbered from 1 to the count inclusive; a number with no directive is
        // skipped, and the lines come back in number order.
        for (int i = 1; i <= model.GetDirectiveCount(); ++i)
            if (const Directive* line = model.GetDirective(static_cast<std::int16_t>(i)))
                if (line->ParentDirective() && line->ParentDirective()->DirectiveNo() == scope &&
                    line->GetType() == DirTypeDirective)
                    lines.push_back(line->DirectiveString());
        // Only DirTypeDirective lines count, so the opening and closing lines of nested sections
        // are left out.
        return lines;
    }
};

// Checks each scope kind: its context, its listed rows, the module choices, the offered directives
// and the initial button state.
TEST_F(ExtendedPropertiesPageTest, EachScopeListsAndOffersWhatItsContextFlagAllows)
{
    struct Case {
        const char* name;
        std::function<ExtendedPropertiesPage*()> open;
        ExtendedScope scope;
        Rows rows;
        std::vector<std::string> modules;
        std::vector<std::string> offered;
    };
    // The listed value is the rest of the line exactly as written, inner runs of blanks included.
    const std::string setEnvIfValue = "User-Agent \"Mozilla/4\"  nokeepalive   downgrade-1.0";
    // "All" first, then each module of an entry the scope allows, in catalogue order, upper-cased;
    // entries without a module count as CORE. MOD_SPELING is listed although its only directive is
    // supported.
    const std::vector<std::string> allModules{"All", "CORE", "MOD_SETENVIF", "MOD_PROXY", "MOD_SPELING"};
    // Offered directives follow the flags. At the server connection, UseCanonicalName and
    // ContentDigest are excluded by server = false. At the Main Server, ServerTokens is excluded
    // by mainServer = false. Directory-like scopes offer only entries with directory = true, so
    // ProxyRequests, and with it MOD_PROXY, drops out there.
    const Case cases[] = {
        // A directive written twice is listed twice; supported and unknown
        // directives never are.
        {"server connection", [&] { return Open(-2); }, ExtendedScope::Server,
         {{"ServerTokens", "Full"}, {"SetEnvIf", setEnvIfValue}, {"SetEnvIf", "Remote_Addr 10.0.0.1 local"}},
         allModules, {"ServerTokens", "SetEnvIf", "ProxyRequests"}},
        {"Main Server", [&] { return Open(-1); }, ExtendedScope::MainServer,
         {{"UseCanonicalName", "Off"}, {"SetEnvIf", setEnvIfValue}, {"SetEnvIf", "Remote_Addr 10.0.0.1 local"}},
         allModules, {"UseCanonicalName", "SetEnvIf", "ProxyRequests"}},
        {"virtual host", [&] { return Open(Number("<VirtualHost")); }, ExtendedScope::VirtualHost,
         {{"UseCanonicalName", "On"}, {"ProxyRequests", "Off"}}, allModules,
         {"UseCanonicalName", "SetEnvIf", "ProxyRequests"}},
        // ServerTokens is written in the directory but not allowed there.
        {"directory", [&] { return Open(Number("<Directory")); }, ExtendedScope::Directory,
         {{"ContentDigest", "On"}}, {"All", "CORE", "MOD_SETENVIF", "MOD_SPELING"},
         {"UseCanonicalName", "ContentDigest", "SetEnvIf"}},
        {"location", [&] { return Open(Number("<Location")); }, ExtendedScope::Directory,
         {{"SetEnvIf", "Host x loc"}}, {"All", "CORE", "MOD_SETENVIF", "MOD_SPELING"},
         {"UseCanonicalName", "ContentDigest", "SetEnvIf"}},
        {"IfModule", [&] { return Open(Number("<IfModule")); }, ExtendedScope::Directory, {{"SetEnvIf", "A B"}},
         {"All", "CORE", "MOD_SETENVIF", "MOD_SPELING"}, {"UseCanonicalName", "ContentDigest", "SetEnvIf"}},
        {"Files item", [&] { return OpenFiles(); }, ExtendedScope::Files, {{"ContentDigest", "Off"}},
         {"All", "CORE", "MOD_SETENVIF", "MOD_SPELING"}, {"UseCanonicalName", "ContentDigest", "SetEnvIf"}},
        // A section of a kind without a context offers and lists nothing.
        {"DirectoryMatch", [&] { return Open(Number("<DirectoryMatch")); }, ExtendedScope::None, {}, {"All"}, {}},
    };
    // One page per case; each case's sheet is closed before the next opens.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExtendedPropertiesPage* page = c.open();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->ScopeContext(), c.scope);
        EXPECT_EQ(Listed(page), c.rows);
        EXPECT_EQ(Items(ControlOf<QComboBox>(page, "cmbModules")), c.modules);
        // The module filter starts unfiltered on "All".
        EXPECT_EQ(ControlOf<QComboBox>(page, "cmbModules")->currentText().toStdString(), "All");
        EXPECT_EQ(Items(ControlOf<QListWidget>(page, "lstDirectives")), c.offered);
        // With no directive or row chosen, neither Add nor Delete can act.
        EXPECT_FALSE(ControlOf<QPushButton>(page, "cmdAdd")->isEnabled());
        EXPECT_FALSE(ControlOf<QPushButton>(page, "cmdDelete")->isEnabled());
        // Closing and pumping events lets the next case open a fresh page on its own node.
        sheet->close();
        Pump();
    }
    // The page sets no selection state: no checksum message either.
    EXPECT_TRUE(messages.asked.empty());
}

// Filters the Main Server's offered list by module; ServerTokens is never offered there, so CORE
// yields only UseCanonicalName.
TEST_F(ExtendedPropertiesPageTest, TheModuleChoiceFiltersTheDirectiveList)
{
    ExtendedPropertiesPage* page = Open(-1);
    ASSERT_NE(page, nullptr);
    struct Case {
        const char* module;
        std::vector<std::string> offered;
    };
    const Case cases[] = {
        {"MOD_SETENVIF", {"SetEnvIf"}},
        {"MOD_PROXY", {"ProxyRequests"}},  // the module name is trimmed
        {"MOD_SPELING", {}},               // its one directive is supported
        {"CORE", {"UseCanonicalName"}},
        {"All", {"UseCanonicalName", "SetEnvIf", "ProxyRequests"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.module);
        // findText picks the entry by its shown, upper-cased text.
        ControlOf<QComboBox>(page, "cmbModules")->setCurrentIndex(ControlOf<QComboBox>(page, "cmbModules")->findText(c.module));
        EXPECT_EQ(Items(ControlOf<QListWidget>(page, "lstDirectives")), c.offered);
    }
}

// Walks one page through add, Enter-to-add, two Applies, modify and delete, checking the file
// after each Apply.
TEST_F(ExtendedPropertiesPageTest, AddThenModifyThenDeleteReachTheFileAndTheShellHearsOfIt)
{
    // Kept to show at the end that no section's bytes moved.
    const std::string before = WorkingCopy();
    ExtendedPropertiesPage* page = Open(-1);
    ASSERT_NE(page, nullptr);

    // Choosing a directive shows its details and offers its default.
    ChooseDirective(page, "ProxyRequests");
    EXPECT_EQ(ControlOf<QLabel>(page, "LblDescription")->text(), "Whether the server acts as a forward proxy.");
    EXPECT_EQ(ControlOf<QLabel>(page, "LblSyntax")->text(), "ProxyRequests on|off");
    EXPECT_EQ(ControlOf<QLabel>(page, "LblPermitted")->text(), "On, Off");
    // The Main Server has no ProxyRequests line, so the catalogue default "Off" is offered.
    EXPECT_EQ(ControlOf<QLineEdit>(page, "txtValue")->text(), "Off");
    EXPECT_EQ(ControlOf<QPushButton>(page, "cmdAdd")->text().remove('&'), "Add");
    EXPECT_TRUE(ControlOf<QPushButton>(page, "cmdAdd")->isEnabled());
    // Surrounding blanks are typed on purpose; the listed row shows "On", so the value is trimmed
    // before it is stored.
    TypeValue(page, "  On  ");
    ControlOf<QPushButton>(page, "cmdAdd")->click();
    // Three rows from the file plus the new one; it is appended at index 3.
    ASSERT_EQ(Listed(page).size(), 4u);
    EXPECT_EQ(Listed(page).back(), (std::pair<std::string, std::string>{"ProxyRequests", "On"}));
    // The module column shows the catalogue's name trimmed but not upper-cased, unlike the combo
    // box.
    EXPECT_EQ(ControlOf<QTreeWidget>(page, "lstvUnSupported")->topLevelItem(3)->text(2), "mod_proxy");
    EXPECT_TRUE(page->IsChanged());

    // Twice the same directive: two lines.
    ChooseDirective(page, "SetEnvIf");
    TypeValue(page, "Request_URI \"\\.gif$\"   image");
    QTest::keyClick(ControlOf<QLineEdit>(page, "txtValue"), Qt::Key_Return);  // Enter adds as the button does
    ASSERT_EQ(Listed(page).size(), 5u);

    // Each new line follows the line of the row above it, as the list
    // shows them.
    Apply();
    // ProxyRequests On follows the last SetEnvIf row, the new SetEnvIf follows ProxyRequests, and
    // NotInCatalogue keeps its place after them.
    EXPECT_EQ(LinesOf(ServerLevelNo),
              (std::vector<std::string>{"ServerTokens Full", "ServerAdmin admin@example.test", "UseCanonicalName Off",
                                        "SetEnvIf User-Agent \"Mozilla/4\"  nokeepalive   downgrade-1.0",
                                        "SetEnvIf Remote_Addr 10.0.0.1 local", "ProxyRequests On",
                                        "SetEnvIf Request_URI \"\\.gif$\"   image", "NotInCatalogue one two"}));
    // The shell hears a tree refresh for the node the page was opened on, tag -1.
    ASSERT_FALSE(harness.snapIn->notifications.empty());
    EXPECT_EQ(harness.snapIn->notifications.back().data, "RefreshTreeView");
    EXPECT_EQ(harness.snapIn->notifications.back().tag, -1);

    // A second Apply does not add the rows again.
    Apply();
    // Still eight lines: rows written by the first Apply now stand for their lines.
    EXPECT_EQ(LinesOf(ServerLevelNo).size(), 8u);

    // Choosing a row turns Add into Modify, disabled until the value changes.
    ChooseRow(page, 2);
    EXPECT_EQ(ControlOf<QPushButton>(page, "cmdAdd")->text(), "Modify");
    EXPECT_FALSE(ControlOf<QPushButton>(page, "cmdAdd")->isEnabled());
    EXPECT_TRUE(ControlOf<QPushButton>(page, "cmdDelete")->isEnabled());
    EXPECT_EQ(ControlOf<QLineEdit>(page, "txtValue")->text(), "Remote_Addr 10.0.0.1 local");
    TypeValue(page, "Remote_Addr \"10.0.0.2\"  other");
    EXPECT_TRUE(ControlOf<QPushButton>(page, "cmdAdd")->isEnabled());
    // A modify replaces the value of row 2 in place; the line keeps its position in the file.
    ControlOf<QPushButton>(page, "cmdAdd")->click();
    // A directive chosen again sets the button back to Add.
    ChooseDirective(page, "UseCanonicalName");
    EXPECT_EQ(ControlOf<QPushButton>(page, "cmdAdd")->text().remove('&'), "Add");

    // Delete the row added before (a saved one now) and the first SetEnvIf.
    ChooseRow(page, 3);
    ControlOf<QPushButton>(page, "cmdDelete")->click();
    // Deleting leaves no row chosen, so Delete disables itself.
    EXPECT_FALSE(ControlOf<QPushButton>(page, "cmdDelete")->isEnabled());
    ChooseRow(page, 1);
    ControlOf<QPushButton>(page, "cmdDelete")->click();
    Apply();
    // Two lines gone, one changed in place; the gif line written by the first Apply is untouched.
    EXPECT_EQ(LinesOf(ServerLevelNo),
              (std::vector<std::string>{"ServerTokens Full", "ServerAdmin admin@example.test", "UseCanonicalName Off",
                                        "SetEnvIf Remote_Addr \"10.0.0.2\"  other",
                                        "SetEnvIf Request_URI \"\\.gif$\"   image", "NotInCatalogue one two"}));
    // The sections were not touched.
    const std::string after = WorkingCopy();
    // Takes from the first "<VirtualHost" up to the last "</DirectoryMatch>", so every section
    // line but the final closing one is compared byte for byte.
    const auto sections = [](const std::string& text) {
        const std::size_t first = text.find("<VirtualHost");
        return text.substr(first, text.rfind("</DirectoryMatch>") - first);
    };
    EXPECT_EQ(sections(after), sections(before));
}

// A directive the scope sets shows the value it has there (the file's
// "Off", not the catalogue's default "On"), as listed, edits included.
TEST_F(ExtendedPropertiesPageTest, ADirectiveTheScopeSetsShowsItsValueNotTheDefault)
{
    // Both directives show "Off", but from different sources: UseCanonicalName from the Main
    // Server's line, ProxyRequests from the catalogue default, since only the virtual host sets
    // it.
    ExtendedPropertiesPage* page = Open(-1);
    ASSERT_NE(page, nullptr);
    const struct {
        const char* directive;
        const char* shown;
    } cases[] = {{"UseCanonicalName", "Off"}, {"ProxyRequests", "Off"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.directive);
        ChooseDirective(page, c.directive);
        EXPECT_EQ(ControlOf<QLineEdit>(page, "txtValue")->text().toStdString(), c.shown);
        EXPECT_EQ(ControlOf<QPushButton>(page, "cmdAdd")->text().remove('&'), "Add");
    }
    // Row 0 is UseCanonicalName Off; after this modify the directive shows the edited value "DNS",
    // not the file's.
    ChooseRow(page, 0);
    TypeValue(page, "DNS");
    ControlOf<QPushButton>(page, "cmdAdd")->click();
    ChooseDirective(page, "UseCanonicalName");
    EXPECT_EQ(ControlOf<QLineEdit>(page, "txtValue")->text(), "DNS");
}

// Checks that navigation alone, and an add undone by a delete, leave the file byte for byte as it
// was.
TEST_F(ExtendedPropertiesPageTest, NothingEditedOrAnAddTakenBackLeavesTheFileAsItWas)
{
    const std::string before = WorkingCopy();
    ExtendedPropertiesPage* page = Open(-1);
    ASSERT_NE(page, nullptr);
    // Choosing a module, rows and directives, or typing a value not yet
    // added, is no edit: Apply stays disabled.
    ControlOf<QComboBox>(page, "cmbModules")->setCurrentIndex(ControlOf<QComboBox>(page, "cmbModules")->count() - 1);
    ControlOf<QComboBox>(page, "cmbModules")->setCurrentIndex(0);
    ChooseRow(page, 1);
    ChooseDirective(page, "SetEnvIf");
    TypeValue(page, "X Y");
    // The value typed was never added, so nothing marks the page changed.
    EXPECT_FALSE(sheet->IsApplyEnabled());
    Apply();
    EXPECT_EQ(WorkingCopy(), before);

    // A row added and deleted before Apply leaves no trace.
    ChooseDirective(page, "ProxyRequests");
    // Add without typing takes the offered default; the new row is index 3 and deleting it
    // restores the three file rows.
    ControlOf<QPushButton>(page, "cmdAdd")->click();
    ChooseRow(page, 3);
    ControlOf<QPushButton>(page, "cmdDelete")->click();
    EXPECT_EQ(Listed(page).size(), 3u);
    Apply();
    EXPECT_EQ(WorkingCopy(), before);
}

// In the virtual host each bad add or modify asks exactly one message titled "Corvale" and leaves
// the rows as the file gave them.
TEST_F(ExtendedPropertiesPageTest, WhatCannotBeAddedIsRefusedWithAMessage)
{
    ExtendedPropertiesPage* page = Open(Number("<VirtualHost"));
    ASSERT_NE(page, nullptr);
    struct Case {
        const char* name;
        std::function<void()> act;
        const char* message;
    };
    // Shared by both control-character cases below.
    const char* const kOneLine = "The value must stay on one line: remove its line breaks and control characters";
    const Case cases[] = {
        {"blank value", [&] { ChooseDirective(page, "SetEnvIf"); TypeValue(page, "   "); ControlOf<QPushButton>(page, "cmdAdd")->click(); },
         "Please enter the value for the parameter"},
        {"no directive chosen", [&] { ControlOf<QListWidget>(page, "lstDirectives")->clearSelection(); TypeValue(page, "On");
                                      // Clearing the directive selection while keeping a value
                                      // gives the "select" message, not the "enter" one.
                                      ControlOf<QPushButton>(page, "cmdAdd")->click(); }, "Please select a module and directive"},
        {"line break", [&] { ChooseDirective(page, "SetEnvIf"); ControlOf<QLineEdit>(page, "txtValue")->setText("A B\r\nListen 81");
                             // setText puts in the CR LF and, below, the vertical tab, which key
                             // clicks could not type.
                             ControlOf<QPushButton>(page, "cmdAdd")->click(); }, kOneLine},
        {"vertical tab", [&] { ChooseDirective(page, "SetEnvIf"); ControlOf<QLineEdit>(page, "txtValue")->setText("A\vB");
                               ControlOf<QPushButton>(page, "cmdAdd")->click(); }, kOneLine},
        {"modify to blank", [&] { ChooseRow(page, 0); TypeValue(page, " "); ControlOf<QPushButton>(page, "cmdAdd")->click(); },
         "Please enter the value for the parameter"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared per case so each act is checked for exactly one message.
        messages.asked.clear();
        c.act();
        ASSERT_EQ(messages.asked.size(), 1u);
        EXPECT_EQ(messages.asked.front().text, c.message);
        EXPECT_EQ(messages.asked.front().title, "Corvale");
        EXPECT_EQ(Listed(page), (Rows{{"UseCanonicalName", "On"}, {"ProxyRequests", "Off"}}));
    }
    // After all refusals the page holds nothing to write, so Apply leaves the file as it was.
    const std::string before = WorkingCopy();
    Apply();
    EXPECT_EQ(WorkingCopy(), before);
}

// The new line goes inside the Files section after its own line, the enclosing Directory keeps its
// two lines, and the notification targets the list item.
TEST_F(ExtendedPropertiesPageTest, AFilesItemAddsInsideItsSectionAndNotifiesTheItem)
{
    ExtendedPropertiesPage* page = OpenFiles();
    ASSERT_NE(page, nullptr);
    ChooseDirective(page, "SetEnvIf");
    TypeValue(page, "Host y files");
    ControlOf<QPushButton>(page, "cmdAdd")->click();
    Apply();
    EXPECT_EQ(LinesOf(Number("<Files")), (std::vector<std::string>{"ContentDigest Off", "SetEnvIf Host y files"}));
    EXPECT_EQ(LinesOf(Number("<Directory")), (std::vector<std::string>{"ContentDigest On", "ServerTokens Min"}));
    ASSERT_FALSE(harness.snapIn->notifications.empty());
    EXPECT_TRUE(harness.snapIn->notifications.back().listItem);
    EXPECT_EQ(harness.snapIn->notifications.back().data, "RefreshTreeView");
}

// The list holds lines of several directives: one Apply edits one, deletes
// another and adds a third; every other line keeps its bytes and place. The
// new line follows the row above it, a line of another directive, only past
// the line loading modules after it, and later Applies neither add it again
// nor lose it.
TEST_F(ExtendedPropertiesPageTest, LinesOfSeveralDirectivesAreSavedInPlaceTogether)
{
    // A file where a LoadModule line stands between the SetEnvIf row and the unlisted line, so the
    // added ProxyRequests line has a module line to follow.
    Install(Crlf({
        "UseCanonicalName Off",
        "SetEnvIf Remote_Addr 10.0.0.1 local",
        "LoadModule proxy_module modules/mod_proxy.so",
        "NotInCatalogue one two",
        "<VirtualHost *:80>",
        "</VirtualHost>",
    }));
    // Built from the model-written copy, so only the page's edits differ from it.
    std::string expected = WorkingCopy();
    // Replaces the first match; its ASSERT returns only from the lambda.
    const auto replace = [&expected](const std::string& from, const std::string& to) {
        const std::size_t at = expected.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        expected.replace(at, from.size(), to);
    };
    ExtendedPropertiesPage* page = Open(-1);
    ASSERT_NE(page, nullptr);
    // Rows are UseCanonicalName Off (0) and SetEnvIf (1): modify 0, delete 1, then add
    // ProxyRequests.
    ChooseRow(page, 0);
    TypeValue(page, "DNS");
    ControlOf<QPushButton>(page, "cmdAdd")->click();
    ChooseRow(page, 1);
    ControlOf<QPushButton>(page, "cmdDelete")->click();
    ChooseDirective(page, "ProxyRequests");
    TypeValue(page, "On");
    ControlOf<QPushButton>(page, "cmdAdd")->click();
    ASSERT_EQ(Listed(page), (Rows{{"UseCanonicalName", "DNS"}, {"ProxyRequests", "On"}}));
    Apply();
    // The second Apply must change nothing.
    Apply();
    // UseCanonicalName changed in place, SetEnvIf removed, ProxyRequests written after the
    // LoadModule line.
    replace("UseCanonicalName Off\r\n", "UseCanonicalName DNS\r\n");
    replace("SetEnvIf Remote_Addr 10.0.0.1 local\r\n", "");
    replace("LoadModule proxy_module modules/mod_proxy.so\r\n",
            "LoadModule proxy_module modules/mod_proxy.so\r\nProxyRequests On\r\n");
    EXPECT_EQ(WorkingCopy(), expected);

    // The added row now stands for its line: a modify changes it there.
    ChooseRow(page, 1);
    TypeValue(page, "Off");
    ControlOf<QPushButton>(page, "cmdAdd")->click();
    Apply();
    replace("ProxyRequests On\r\n", "ProxyRequests Off\r\n");
    EXPECT_EQ(WorkingCopy(), expected);
}

// A line the list shows without a value is a row nobody touched: another
// row added below it leaves it as it stands.
TEST_F(ExtendedPropertiesPageTest, ARowWithoutAValueStaysWhenAnotherIsAdded)
{
    // A directive line with no arguments; the page lists it with an empty value.
    Install(Crlf({"UseCanonicalName", "NotInCatalogue one two"}));
    ExtendedPropertiesPage* page = Open(-1);
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(Listed(page), (Rows{{"UseCanonicalName", ""}}));
    ChooseDirective(page, "ProxyRequests");
    TypeValue(page, "On");
    ControlOf<QPushButton>(page, "cmdAdd")->click();
    Apply();
    // The valueless line is kept exactly, and the new line follows it.
    EXPECT_EQ(LinesOf(ServerLevelNo), (std::vector<std::string>{"UseCanonicalName", "ProxyRequests On",
                                                               "NotInCatalogue one two"}));
}

// Rows added below rows of other directives are written in the order the
// list shows them, wherever the model would put a new line of their
// directive: Apache reads a rule's conditions from the lines right above
// it, and takes the first redirect that matches, as each version serves it.
TEST_F(ExtendedPropertiesPageTest, RowsAddedBelowRowsOfOtherDirectivesAreWrittenInTheOrderShown)
{
    // Four unsupported entries allowed in directories and, by default, elsewhere; the extended
    // catalogue replaces the one SetUp installed.
    std::vector<CatalogueEntryFields> catalogue = kCatalogue;
    for (const char* name : {"RewriteCond", "RewriteRule", "RedirectPermanent", "RedirectTemp"})
        catalogue.push_back({.name = name,
                             .module = std::string(name).starts_with("Rewrite") ? "mod_rewrite" : "mod_alias",
                             .directory = true,
                             .supported = "FALSE"});
    home.InstallCatalogue(CatalogueXml(catalogue));
    // Each case: the file, the node to open, the rows added in order, and the lines expected
    // afterwards.
    const struct {
        const char* what;
        std::vector<std::string> file;
        // The node: the Main Server's, or the section whose line begins so.
        const char* section;
        std::vector<std::pair<QString, QString>> added;
        std::vector<std::string> expected;
    } cases[] = {
        {"a condition and its rule below a stored pair",
         {"RewriteCond %{HTTP_HOST}  ^a\\.example$", "RewriteRule ^/a  /x [L]", "<Directory \"/srv\">",
          "</Directory>"},
         nullptr,
         {{"RewriteCond", "%{HTTP_HOST} ^b\\.example$"}, {"RewriteRule", "^/b /y [L]"}},
         {"RewriteCond %{HTTP_HOST}  ^a\\.example$", "RewriteRule ^/a  /x [L]",
          "RewriteCond %{HTTP_HOST} ^b\\.example$", "RewriteRule ^/b /y [L]", "<Directory \"/srv\">",
          "</Directory>"}},
        {"a condition and its rule below a lone stored rule of a directory",
         {"<Directory \"/srv\">", "RewriteRule ^a  x [L]", "</Directory>"},
         "<Directory",
         {{"RewriteCond", "%{HTTP_HOST} ^b\\.example$"}, {"RewriteRule", "^b y [L]"}},
         {"<Directory \"/srv\">", "RewriteRule ^a  x [L]", "RewriteCond %{HTTP_HOST} ^b\\.example$",
          "RewriteRule ^b y [L]", "</Directory>"}},
        {"a temporary redirect below a catch-all permanent one",
         {"<Directory \"/\">", "Options None", "</Directory>", "RedirectPermanent /  http://all.example/"},
         nullptr,
         {{"RedirectTemp", "/docs http://docs.example/"}},
         {"<Directory \"/\">", "Options None", "</Directory>", "RedirectPermanent /  http://all.example/",
          "RedirectTemp /docs http://docs.example/"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from its own working copy; a null section opens the Main Server, tag
        // -1.
        Install(CrlfLines(c.file));
        ExtendedPropertiesPage* page = Open(c.section ? Number(c.section) : -1);
        ASSERT_NE(page, nullptr);
        for (const auto& [directive, value] : c.added) {
            ChooseDirective(page, directive);
            TypeValue(page, value);
            ControlOf<QPushButton>(page, "cmdAdd")->click();
        }
        // Cleared so the check below sees only what this Apply asked.
        messages.asked.clear();
        Apply();
        EXPECT_TRUE(messages.asked.empty());
        // Both sides pass through the same Visible view, so only the line order and text decide.
        EXPECT_EQ(Visible(WorkingCopy()), Visible(WrittenAs(c.expected)));
        sheet->close();
        Pump();
    }
    // The last case, served: the catch-all above answers every path.
    if (const std::string why = SharedApacheMissing(); !why.empty())
        GTEST_SKIP() << why;
    // Serves the last case's file: the catch-all RedirectPermanent comes first, so /docs/x gets
    // 301 to the permanent target, not the temporary one added below it.
    for (const std::string& version : kOldApacheVersions) {
        SCOPED_TRACE(version);
        const std::vector<ServedPage> pages = ServeWithOldApache(version, WorkingCopy(), {}, {"/docs/x"});
        ASSERT_EQ(pages.size(), 1u);
        EXPECT_EQ(pages[0].status, 301);
        EXPECT_EQ(pages[0].location, "http://all.example/docs/x");
    }
}

// Checks that an Apply that writes nothing keeps the page's added row for a later Apply, which
// writes it exactly once.
TEST_F(ExtendedPropertiesPageTest, ARefusedApplyKeepsTheRowsForTheNextOne)
{
    ExtendedPropertiesPage* page = Open(-1);
    ASSERT_NE(page, nullptr);
    ChooseDirective(page, "ProxyRequests");
    TypeValue(page, "On");
    ControlOf<QPushButton>(page, "cmdAdd")->click();
    const std::string snapshot = home.Read(FrameHome::SnapshotOf("Alpha"));
    // Dropping the snapshot's last three bytes makes the next Apply leave the working copy as it
    // was.
    home.Write(FrameHome::SnapshotOf("Alpha"), snapshot.substr(0, snapshot.size() - 3));
    const std::string before = WorkingCopy();
    Apply();
    EXPECT_EQ(WorkingCopy(), before);
    // With the snapshot restored, the next Apply writes the row and the third must not write it
    // again.
    home.Write(FrameHome::SnapshotOf("Alpha"), snapshot);
    Apply();
    Apply();
    const std::vector<std::string> lines = LinesOf(ServerLevelNo);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "ProxyRequests On"), 1);
}

// A line typed here of a directive a form judges by its meaning is judged
// at the Apply by the same rule, in the same words, by the server's
// version: refused with the file left as it was, or written as typed. Each
// case also goes to the real httpd -t of 1.3 and 2.0.
TEST_F(ExtendedPropertiesPageTest, ALineOfAJudgedDirectiveIsRefusedByTheServersVersion)
{
    // Ten unsupported entries whose lines another form judges; with no flags beyond the defaults
    // they are offered at the Main Server. A second server at 1.3.29 gets the same working copy.
    std::vector<CatalogueEntryFields> catalogue = kCatalogue;
    for (const char* name :
         {"Header", "RequestHeader", "ExpiresDefault", "ExpiresByType", "LogFormat", "CustomLog", "ServerName",
          "Redirect", "RedirectMatch", "ErrorDocument"})
        catalogue.push_back({.name = name, .description = "Judged by a form.", .supported = "FALSE"});
    home.InstallCatalogue(CatalogueXml(catalogue));
    home.AddServer("Old", "1.3.29");
    Install(kExtendedConf, "Old");
    // Each case: a line, then the versions expected to refuse it ("" for none, "1.3", "2.0" or
    // "both"), then a piece of the line.
    const std::vector<RefusalCase> cases = {
        {"Header unset X-A", ""},
        {"Header echo X-E", "1.3", "echo"},
        {"Header set X-A v env=A", "1.3", "env=A"},
        {"Header set X-A 50%", "2.0", "50%"},
        {"Header set X-A", "both", "X-A"},
        {"RequestHeader set X-A v", "1.3", "RequestHeader"},
        {"RequestHeader echo X-A", "both", "echo"},
        {"ExpiresDefault \"access plus 1 month\"", ""},
        {"ExpiresDefault \"access plus 1 fortnight\"", "both", "fortnight"},
        {"ExpiresByType text/html \"now plus 3 mx\"", "both", "mx"},
        {"LogFormat \"%h %>s\" nick", ""},
        {"LogFormat \"%h %Z\" nick", "both", "%Z"},
        {"LogFormat \"%h %%\" nick", "1.3", "%%"},
        {"CustomLog logs/access \"%{User-agent\"", "both", "%{User-agent"},
        {"ServerName www.example.test:8080", ""},
        {"ServerName www.example.test:65536", "2.0", "www.example.test:65536"},
        {"Redirect 302 /a /b", "both", "/b"},
        {"Redirect 302 /a http://x.example/", ""},
        {"RedirectMatch temp ^/a( http://x.example/", "both", "^/a("},
        {"ErrorDocument 404 /a /b", "2.0", "ErrorDocument"},
        {"ErrorDocument 425 /a", "1.3", "425"},
    };
    // Called for each case and version; returns the message text, or empty when the line was
    // written.
    ExpectRuleAgreesWithOldApache(cases, [&](std::size_t i, ApacheLine apache) {
        const std::string& line = cases[i].line;
        SCOPED_TRACE(line);
        // Lines judged as 1.3 go to server "Old", all others to Alpha.
        const std::string server = apache == ApacheLine::Apache13 ? "Old" : "Alpha";
        const std::string before = home.Read(FrameHome::WorkingCopyOf(server));
        ExtendedPropertiesPage* page = OpenPage<ExtendedPropertiesPage>(harness.Node(home, server, -1));
        if (!page) {
            ADD_FAILURE() << "no page";
            return std::string();
        }
        // The directive is the text before the first blank, the value everything after it; every
        // case line has a blank.
        const std::size_t blank = line.find(' ');
        ChooseDirective(page, QString::fromStdString(line.substr(0, blank)));
        TypeValue(page, QString::fromStdString(line.substr(blank + 1)));
        ControlOf<QPushButton>(page, "cmdAdd")->click();
        messages.asked.clear();
        Apply();
        const std::string after = home.Read(FrameHome::WorkingCopyOf(server));
        std::string said;
        // No message means the line was written exactly as typed, found between CRLF line ends.
        if (messages.asked.empty()) {
            EXPECT_NE(after.find("\r\n" + line + "\r\n"), std::string::npos);
        } else {
            said = messages.asked.front().text;
            // A refusal repeats the rule's own words followed by the server's name, and the file
            // stays byte for byte as before.
            EXPECT_EQ(said, RefusalOfLine(line, apache) + " (server \"" + server + "\").");
            EXPECT_EQ(after, before);
        }
        // Closed so the next call opens a fresh page, possibly on the other server.
        sheet->close();
        Pump();
        return said;
    });
}

}  // namespace
}  // namespace corvale::test::extended_properties_page_test
