/*
 * Checks what the shell contributes for each kind of tree node and list item: the context-menu
 * entries with their enabled and greyed states, the property pages with their classes, titles and
 * order, and the server named in the sheet's context. Menus are gathered into a ContextMenu under
 * the Top and then the New insertion point, and flattened into Entry values. Pages are gathered by
 * a RecordingSheet that accepts every class. A last test opens the console's own sheet to see
 * which pages it actually built. Each helper that takes a node selects it in the window first, so
 * the selection changes as a side effect.
 */
#include "support/ShellFixture.h"

#include "frame/SelectionState.h"
#include "console/ContextMenu.h"
#include "console/PropertySheet.h"
#include "console/PropertySheetWindow.h"

#include <utility>

namespace corvale::test::menus_and_pages_test {
namespace {

// One menu item as the console got it: where, caption, enabled, greyed.
struct Entry {
    // True when the item came in under the Top insertion point, false when it came in under New.
    bool top;
    std::string caption;
    bool enabled;
    bool greyed;
    // Defaulted equality compares all four fields, so a table row must match place, caption and
    // both states exactly.
    bool operator==(const Entry&) const = default;
};

// Printed by googletest when two entry lists differ; "disabled" and "greyed" appear only when they
// apply, so {false, "File", false, true} prints as "new File disabled greyed".
std::ostream& operator<<(std::ostream& out, const Entry& e)
{
    return out << (e.top ? "top " : "new ") << e.caption << (e.enabled ? "" : " disabled") << (e.greyed ? " greyed" : "");
}

// A sheet that records the pages the shell asks for, whether a class exists
// yet or not.
class RecordingSheet : public PropertySheet {
public:
    // Accepts every class and records it with its title, so the tests see exactly what the shell
    // asked for, even where no page class exists.
    bool AddPage(const std::string& className, const QString& title) override
    {
        pages.emplace_back(className, title.toStdString());
        return true;
    }
    int PageCount() const override { return static_cast<int>(pages.size()); }
    QString PageTitle(int index) const override { return QString::fromStdString(pages.at(index).second); }
    std::string PageClass(int index) const override { return pages.at(index).first; }
    // No page objects are ever built, so any caller of Page gets null.
    PropertyPage* Page(int) const override { return nullptr; }
    // Keeps the context alive as long as the sheet; PagesOf reads it back through Context.
    void SetContext(std::shared_ptr<PageContext> c) override { context = std::move(c); }
    PageContext* Context() const override { return context.get(); }
    const Selection& SelectedControls() const override { return selection; }
    void PageChanged(PropertyPage&) override {}

    std::vector<std::pair<std::string, std::string>> pages;
    std::shared_ptr<PageContext> context;
    // Left default, since nothing here fills in the selected controls.
    Selection selection;
};

using Pages = std::vector<std::pair<std::string, std::string>>;

class MenusAndPagesTest : public ShellFixture {
protected:
    // Each entry is tagged with the insertion point current when it is added, so setting Top
    // before the first shell call and New before the second is what decides Entry::top.
    std::vector<Entry> MenuOf(const Selection& selection)
    {
        ContextMenu menu;
        menu.SetInsertionPoint(InsertionPoint::Top);
        shell->AddTopMenuItems(selection, menu);
        menu.SetInsertionPoint(InsertionPoint::New);
        shell->AddNewMenuItems(selection, menu);
        std::vector<Entry> entries;
        for (const auto& e : menu.Entries())
            entries.push_back(
                {e.point == InsertionPoint::Top, e.item.caption.toStdString(), e.item.enabled, e.item.greyed});
        return entries;
    }
    // Selects the node in the window first, and leaves it selected after the call.
    std::vector<Entry> MenuOf(ScopeNode& node)
    {
        window->SelectScopeNode(node);
        return MenuOf(window->CurrentSelection());
    }
    Pages PagesOf(const Selection& selection, std::string* serverName = nullptr)
    {
        RecordingSheet sheet;
        shell->CreatePropertyPages(selection, sheet);
        // A missing context, or one that is not a SheetContext, yields "<no context>", which is
        // what the root node's row expects.
        if (serverName) {
            auto* context = dynamic_cast<SheetContext*>(sheet.Context());
            *serverName = context ? context->selection.currentServerName : "<no context>";
        }
        return sheet.pages;
    }
    Pages PagesOf(ScopeNode& node, std::string* serverName = nullptr)
    {
        window->SelectScopeNode(node);
        return PagesOf(window->CurrentSelection(), serverName);
    }
    // Selects the single item in the list, so the result is a list-item selection rather than the
    // node's.
    Selection FileSelection(ScopeNode& node, const QString& text)
    {
        ListItem& item = FileItem(node, text);
        window->SelectListItems({&item});
        return window->CurrentSelection();
    }
};

// The New submenu's five entries in their fixed order. An entry switched off is both disabled and
// greyed, so NewItems(false, true, true) gives Virtual Host disabled and greyed, with the other
// four enabled.
std::vector<Entry> NewItems(bool vhost, bool others, bool file)
{
    auto item = [](const char* caption, bool on) { return Entry{false, caption, on, !on}; };
    return {item("Virtual Host", vhost), item("Directory", others), item("File", file), item("Location", others),
            item("IfModule", others)};
}

TEST_F(MenusAndPagesTest, EachNodeKindGetsItsItemsWithTheirGreyedStates)
{
    // Sample is left out of the ini, while beta and sample are remote; Sample and sample differ
    // only in case yet expect different menus.
    WriteServer("Sample", kEverySectionKind, false, /*inIni=*/false);
    WriteServer("alpha", kEverySectionKind);
    WriteServer("beta", kEverySectionKind, /*remote=*/true);
    WriteServer("sample", kEverySectionKind, /*remote=*/true);
    Start();
    for (const char* server : {"alpha", "beta", "Sample", "sample"})
        ExpandAll(Get(server));
    ScopeNode& alphaMain = Get("Main Server", &Get("alpha"));
    // Nodes the shell never builds itself, to reach the other rows of the
    // table: a section node naming a Files section, and one naming a plain line.
    ConfigFile* alpha = shell->Models().Find(PathOf("alpha"));
    // Directive numbers of the Files section and the plain ServerAdmin line; either one stays zero
    // if the scan does not find its text.
    std::int32_t filesNo = 0, plainNo = 0;
    // Directives are read by 1-based number up to the count, each number narrowed to 16 bits for
    // GetDirective.
    for (int i = 1; i <= alpha->GetDirectiveCount(); ++i) {
        const Directive* line = alpha->GetDirective(static_cast<std::int16_t>(i));
        if (line && line->DirectiveString() == "<Files robots.txt>")
            filesNo = line->DirectiveNo();
        if (line && line->DirectiveString() == "ServerAdmin admin@alpha.example")
            plainNo = line->DirectiveNo();
    }
    window->SelectScopeNode(alphaMain);
    ScopeNode* filesNode = shell->Tree().AddDirectoryNode(alphaMain, filesNo, "files node");
    ScopeNode* lineNode = shell->Tree().AddDirectoryNode(alphaMain, plainNo, "line node");
    // Both added nodes must exist before the table below takes their addresses.
    ASSERT_TRUE(filesNode && lineNode);

    const std::vector<Entry> none;
    const struct {
        ScopeNode* node;
        std::vector<Entry> entries;
    } cases[] = {
        {root, {{true, "Connect", true, false}, {true, "About", true, false}}},
        {&Get("alpha"), {{true, "&Disconnect", true, false}, {true, "&Synchronize", true, false}}},
        {&Get("beta"),
         {{true, "&Disconnect", true, false}, {true, "Get", true, false}, {true, "&Synchronize", true, false}}},
        {&Get("Sample"), {{true, "&Disconnect", true, false}}},
        {&Get("sample"),
         {{true, "&Disconnect", true, false}, {true, "Get", true, false}, {true, "&Synchronize", true, false}}},
        {&Get("/var/www", &Get("alpha")), NewItems(false, true, true)},
        // After a section node, the Main Server's items are all enabled again.
        {&alphaMain, NewItems(true, true, true)},
        {&Get("/status", &Get("alpha")), NewItems(false, true, true)},
        {&Get("www.alpha.example", &Get("alpha")), NewItems(false, true, true)},
        {&Get("mod_ssl.c", &Get("alpha")), NewItems(false, true, true)},
        {filesNode, NewItems(false, false, true)},
        {lineNode, NewItems(true, true, true)},
    };
    // Each whole menu is compared in order, and the trace names the node whose row failed.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.node->DisplayName().toStdString());
        EXPECT_EQ(MenuOf(*c.node), c.entries);
    }
    // A Files item, and a selection of two items, get nothing.
    EXPECT_EQ(MenuOf(FileSelection(alphaMain, "robots.txt")), none);
    ListItem& robots = FileItem(alphaMain, "robots.txt");
    // The same item listed twice still counts as a two-item selection, and it gets no entries.
    EXPECT_EQ(MenuOf(Selection::OfListItems(window->CurrentResultView(), {&robots, &robots})), none);
}

TEST_F(MenusAndPagesTest, EachNodeKindGetsItsPagesInOrderWithItsTitles)
{
    WriteServer("win", kEverySectionKind, false, true, "Windows");
    WriteServer("blanks", kEverySectionKind, false, true, " WINDOWS ");
    WriteServer("unix", kEverySectionKind, false, true, "Linux / Unix");
    Start();
    for (const char* server : {"win", "blanks", "unix"})
        ExpandAll(Get(server));

    // The titles here are empty, so these rows pin only the class and order of each page.
    const Pages mainPages{{"ppgServerSettings", ""}, {"ppgCustomErrors", ""}, {"ppgDocuments", ""},
                          {"ppgHomeDirectory", ""}, {"ppgHTTPHeaders", ""}, {"ppgUnSupportedDirectives", ""}};
    Pages windowsMain = mainPages;
    // Index 4 puts ISAPI Extensions after Home Directory and before HTTP Headers. The server
    // written as " WINDOWS " is expected to get it too, so the system name must match whatever its
    // blanks or case.
    windowsMain.insert(windowsMain.begin() + 4, {"ppgISAPIExtensions", ""});
    const struct {
        ScopeNode* node;
        Pages pages;
        std::string server;
    } cases[] = {
        {root, {}, "<no context>"},
        {&Get("win"),
         {{"ppgGlobalProperties", ""},
          {"ppgGlobalProperties_1", ""},
          {"ppgUnSupportedDirectives", ""},
          {"ppgConnections", ""}},
         "win"},
        {&Get("Main Server", &Get("win")), windowsMain, "win"},
        {&Get("Main Server", &Get("blanks")), windowsMain, "blanks"},
        {&Get("Main Server", &Get("unix")), mainPages, "unix"},
        // A virtual host of a Windows server has no ISAPI page.
        {&Get("www.alpha.example", &Get("win")), mainPages, "win"},
        {&Get("/var/www", &Get("unix")), {{"ppgDirectorySecurity", ""}, {"ppgUnSupportedDirectives", ""}}, "unix"},
        {&Get("/status", &Get("unix")),
         {{"ppgDirectorySecurity", "Location Security"}, {"ppgUnSupportedDirectives", ""}},
         "unix"},
        {&Get("mod_ssl.c", &Get("blanks")), {{"ppgUnSupportedDirectives", ""}}, "blanks"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.node->DisplayName().toStdString());
        std::string server;
        // Both the pages and the context's server name are checked for each row; the root row
        // expects no pages and no context.
        EXPECT_EQ(PagesOf(*c.node, &server), c.pages);
        EXPECT_EQ(server, c.server);
    }
    std::string server;
    // A Files item chosen in the list gets the Directory Security page titled File Security, and
    // its context names the item's server.
    EXPECT_EQ(PagesOf(FileSelection(Get("/var/www", &Get("win")), "index.html"), &server),
              (Pages{{"ppgDirectorySecurity", "File Security"}, {"ppgUnSupportedDirectives", ""}}));
    EXPECT_EQ(server, "win");
}

}  // namespace
}  // namespace corvale::test::menus_and_pages_test

namespace corvale::test::menus_and_pages_test {
namespace {

// The console's own sheet holds the pages whose classes exist; the others
// are skipped by name.
TEST_F(MenusAndPagesTest, TheConsolesSheetShowsThePagesThatExist)
{
    WriteServer("alpha", kEverySectionKind);
    Start();
    window->SelectScopeNode(Get("alpha"));
    // Unlike RecordingSheet, this sheet is built by the console, so only the pages whose classes
    // exist are counted.
    PropertySheetWindow* sheet = window->OpenProperties();
    ASSERT_NE(sheet, nullptr);
    // A server node yields exactly four pages, each checked for its class and its shown title.
    ASSERT_EQ(sheet->PageCount(), 4);
    EXPECT_EQ(sheet->PageClass(0), "ppgGlobalProperties");
    EXPECT_EQ(sheet->PageTitle(0), "Global Properties (Basic)");
    EXPECT_EQ(sheet->PageClass(1), "ppgGlobalProperties_1");
    EXPECT_EQ(sheet->PageTitle(1), "Global Properties (Advanced)");
    EXPECT_EQ(sheet->PageClass(2), "ppgUnSupportedDirectives");
    EXPECT_EQ(sheet->PageTitle(2), "Extended Properties");
    EXPECT_EQ(sheet->PageClass(3), "ppgConnections");
    EXPECT_EQ(sheet->PageTitle(3), "Connection");
    auto* context = dynamic_cast<SheetContext*>(sheet->Context());
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(context->selection.currentServerName, "alpha");
    // The context's scope item is the server node the sheet was opened on.
    EXPECT_EQ(context->selection.selectedScopeItem.data(), &Get("alpha"));
    // The sheet is closed before the next one is opened on another node.
    sheet->close();

    window->SelectScopeNode(Get("Main Server", &Get("alpha")));
    sheet = window->OpenProperties();
    ASSERT_NE(sheet, nullptr);
    // For the Main Server only the first page's class and title are pinned.
    ASSERT_GE(sheet->PageCount(), 1);
    EXPECT_EQ(sheet->PageClass(0), "ppgServerSettings");
    EXPECT_EQ(sheet->PageTitle(0), "Server Settings");
    sheet->close();
}

}  // namespace
}  // namespace corvale::test::menus_and_pages_test
