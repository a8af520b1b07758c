/*
 * Checks how the shell's server tree loads, removes and reloads server models, and how positions
 * in the model list follow. Servers are written into the fixture folder and its ini, and Start
 * builds the root's server nodes. Tests call shell->Tree() directly for LoadServerConfig and
 * RemoveServer and compare shell->Models() (Last, All, Find, Current) with the tree's nodes.
 * RefreshTreeView property changes and the Refresh verb reload a model, and ApplyAsAPage writes an
 * edit as a page would, so the tests can see which reload picks it up.
 */
#include "support/CatalogueKit.h"
#include "support/ShellFixture.h"
#include "support/WorkingCopyLines.h"

#include "console/PropertyPage.h"
#include "console/PropertySheetWindow.h"
#include "platform/ProgramFolder.h"

#include <filesystem>

namespace corvale::test::server_loading_test {
namespace {

constexpr const char* kLoadingConf = "ServerAdmin admin@example.com\n<Directory /var/www>\n</Directory>\n";

class ServerLoadingTest : public ShellFixture {
protected:
    std::string AdminOf(const std::string& server) const
    {
        // Finds the server's model by its working copy path and returns parameter 1 of its
        // ServerAdmin directive. The server must be loaded and must hold that directive.
        return shell->Models().Find(PathOf(server))->FindSubDirective("ServerAdmin", -1)->GetParam(1);
    }
};

QStringList ServerNodes(const ScopeNode& root)
{
    QStringList names;
    for (const ScopeNode* child : root.Children())
        names << child->DisplayName();
    return names;
}

TEST_F(ServerLoadingTest, AServerWithoutItsWorkingCopyGetsNoNodeAndTakesNoPosition)
{
    WriteServer("alpha", kLoadingConf);
    // gone gets an ini section but no files, and sits between alpha and beta.
    AddIniSection("gone");
    WriteServer("beta", kLoadingConf);
    Start();
    EXPECT_EQ(ServerNodes(*root), (QStringList{"alpha", "beta"}));
    EXPECT_EQ(shell->Models().Last(), 1);
    // Only two models exist because the one made for gone's failed load was reused for beta, which
    // keeps the positions at 0 and 1.
    EXPECT_EQ(shell->Models().All().size(), 2u) << "the failed load's model became beta's";
    EXPECT_EQ(shell->Models().All()[1]->FileName(), PathOf("beta"));
    EXPECT_EQ(shell->Models().Current(), nullptr) << "the root is selected";
    EXPECT_EQ(shell->Models().Find(PathOf("gone")), nullptr);
    // Every load rewrote its snapshot.
    EXPECT_TRUE(std::filesystem::exists(folder.PathOf("alpha/WorkArea/Serialize.srl")));
    EXPECT_TRUE(std::filesystem::exists(folder.PathOf("beta/WorkArea/Serialize.srl")));
    // The server counter is 2, one for each node added; gone's failed load added none.
    EXPECT_EQ(shell->Tree().Counters().server, 2) << "only added nodes count";
}

TEST_F(ServerLoadingTest, AFailedLoadLeavesASpareAndTheCurrentModelAlone)
{
    WriteServer("alpha", kLoadingConf);
    Start();
    window->SelectScopeNode(Get("alpha"));
    ConfigFile* alpha = shell->Models().Current();
    ASSERT_NE(alpha, nullptr);
    // A working copy the model refuses: more lines than it can number.
    std::string tooLong;
    // 32768 Listen lines make the model refuse the whole file.
    for (int i = 0; i < 32768; ++i)
        tooLong += "Listen " + std::to_string(i) + "\n";
    folder.Write("big/WorkArea/httpd.conf", tooLong);
    // Neither the oversized file nor a server with no files loads, and both failures leave Last at
    // 0 with alpha still current.
    EXPECT_FALSE(shell->Tree().LoadServerConfig(PathOf("big"), "big"));
    EXPECT_FALSE(shell->Tree().LoadServerConfig(PathOf("missing"), "missing"));
    EXPECT_EQ(shell->Models().Last(), 0);
    // There are two models: alpha's and the spare left by the failed loads.
    EXPECT_EQ(shell->Models().All().size(), 2u);
    EXPECT_EQ(shell->Models().Current(), alpha);
    EXPECT_EQ(shell->Models().Find(PathOf("big")), nullptr);
    EXPECT_EQ(ServerNodes(*root), QStringList{"alpha"});

    WriteServer("beta", kLoadingConf);
    // beta loads into the spare at position 1 instead of adding a third model.
    EXPECT_TRUE(shell->Tree().LoadServerConfig(PathOf("beta"), "beta"));
    EXPECT_EQ(shell->Models().Last(), 1);
    EXPECT_EQ(shell->Models().All().size(), 2u) << "the spare was used";
    EXPECT_EQ(ServerNodes(*root), (QStringList{"alpha", "beta"}));
}

TEST_F(ServerLoadingTest, RemovingAServerKeepsEveryOtherServerReachable)
{
    for (const char* name : {"alpha", "beta", "gamma"})
        WriteServer(name, kLoadingConf);
    Start();
    ExpandAll(*root);
    ConfigFile* alpha = shell->Models().Find(PathOf("alpha"));
    ConfigFile* gamma = shell->Models().Find(PathOf("gamma"));
    // A section under beta is selected so that beta's model is current when beta is removed.
    window->SelectScopeNode(Get("/var/www", &Get("beta")));

    // Removing the server drops its node and its model, closes up the positions so gamma moves to
    // index 1, and clears the current model.
    shell->Tree().RemoveServer(Get("beta"));
    Pump();
    EXPECT_EQ(ServerNodes(*root), (QStringList{"alpha", "gamma"}));
    EXPECT_EQ(shell->Models().Last(), 1);
    EXPECT_EQ(shell->Models().Find(PathOf("alpha")), alpha);
    EXPECT_EQ(shell->Models().Find(PathOf("gamma")), gamma);
    EXPECT_EQ(shell->Models().All()[1].get(), gamma);
    EXPECT_EQ(shell->Models().Find(PathOf("beta")), nullptr);
    EXPECT_EQ(shell->Models().Current(), nullptr) << "the removed server's model was current";

    // The last server still works: its nodes select, expand and list.
    ScopeNode& gammaServer = Get("gamma");
    // gamma's children are removed and expanded again, which rebuilds its nodes after its position
    // moved.
    window->RemoveChildren(gammaServer);
    ExpandAll(gammaServer);
    window->SelectScopeNode(Get("/var/www", &gammaServer));
    EXPECT_EQ(shell->Models().Current(), gamma);
    EXPECT_TRUE(window->Verbs().IsEnabled(Verb::Rename));
    EXPECT_TRUE(shell->QueryPagesFor(window->CurrentSelection()));

    // The next server takes the position after the last one.
    WriteServer("delta", kLoadingConf);
    // delta takes position 2, directly after gamma at 1.
    EXPECT_TRUE(shell->Tree().LoadServerConfig(PathOf("delta"), "delta"));
    EXPECT_EQ(shell->Models().Last(), 2);
    EXPECT_EQ(shell->Models().All()[2]->FileName(), PathOf("delta"));
    EXPECT_EQ(shell->Models().Find(PathOf("gamma")), gamma);
    // The server's files and section are not the tree's business.
    EXPECT_TRUE(std::filesystem::exists(PathOf("beta")));
}

TEST_F(ServerLoadingTest, BuildingTheRootAgainReusesThePositionsAndKeepsCounting)
{
    WriteServer("alpha", kLoadingConf);
    WriteServer("beta", kLoadingConf);
    Start();
    ExpandAll(*root);
    // The counters are saved before the rebuild; the new directory node's key must start from this
    // value, which shows that counting carries on.
    const ServerTree::NodeCounters before = shell->Tree().Counters();
    window->RemoveChildren(*root);
    window->ExpandNode(*root);
    EXPECT_EQ(ServerNodes(*root), (QStringList{"alpha", "beta"}));
    EXPECT_EQ(shell->Models().Last(), 1);
    EXPECT_EQ(shell->Models().All().size(), 2u);
    // After two servers were added the server counter stood at 2, so the rebuilt alpha is keyed
    // Server-2 followed by its path.
    EXPECT_EQ(Get("alpha").CreationKey(), "Server-2-" + PathOf("alpha"));
    ExpandAll(Get("alpha"));
    // rfind at position 0 checks that the key starts with Directory-, the saved counter and a
    // dash.
    EXPECT_EQ(Get("/var/www").CreationKey().rfind("Directory-" + std::to_string(before.directory) + "-", 0), 0u);
}

TEST_F(ServerLoadingTest, APagesChangeReloadsOnlyTheModel)
{
    WriteServer("alpha", kLoadingConf + std::string("<Files robots.txt>\n</Files>\n"));
    WriteServer("beta", kLoadingConf);
    Start();
    ExpandAll(*root);
    ScopeNode& www = Get("/var/www", &Get("alpha"));
    ListItem& robots = FileItem(Get("Main Server", &Get("alpha")), "robots.txt");
    const std::string treeBefore = Dump(*root);

    // Writes a new ServerAdmin for alpha as a page would, passing the Files item's tag number.
    ApplyAsAPage("alpha", "new@example.com", robots.TagNumber());

    const struct {
        const char* data;
        bool reloads;
    } cases[] = {{"refreshtreeview", false}, {"Refresh", false}, {"  RefreshTreeView  ", true}};
    for (const auto& c : cases) {
        window->SelectScopeNode(Get("beta"));
        www.PropertyChanged(c.data);
        Pump();
        EXPECT_EQ(AdminOf("alpha"), c.reloads ? "new@example.com" : "admin@example.com") << c.data;
        EXPECT_EQ(shell->Models().Current(), shell->Models().Find(PathOf(c.reloads ? "alpha" : "beta"))) << c.data;
    }
    EXPECT_EQ(Dump(*root), treeBefore) << "the tree is not rebuilt";

    // The next showing of a view lists what the reloaded model holds.
    EXPECT_EQ(FilesOf(Get("Main Server", &Get("alpha"))), QStringList{});

    // A notification for a server no model holds leaves no model current.
    window->SelectScopeNode(Get("beta"));
    // The node's key becomes a path that no model holds, so its notification finds no model and
    // leaves none current.
    www.SetKey(PathOf("unknown"));
    www.PropertyChanged("RefreshTreeView");
    Pump();
    EXPECT_EQ(shell->Models().Current(), nullptr);
    root->PropertyChanged("RefreshTreeView");
    Pump();
    EXPECT_EQ(shell->Models().Current(), nullptr) << "the root is ignored";
}

TEST_F(ServerLoadingTest, AFilesItemsChangeReloadsItsServer)
{
    WriteServer("alpha", kLoadingConf + std::string("<Files robots.txt>\n</Files>\n"));
    WriteServer("beta", kLoadingConf);
    Start();
    ExpandAll(*root);
    ApplyAsAPage("alpha", "files@example.com");
    ListItem& robots = FileItem(Get("Main Server", &Get("alpha")), "robots.txt");
    // Another server's report makes its model current first.
    Get("beta").PropertyChanged("RefreshTreeView");
    Pump();
    ASSERT_EQ(shell->Models().Current(), shell->Models().Find(PathOf("beta")));
    // The Files item's notification, with its leading space, reloads alpha and makes it current.
    robots.PropertyChanged(" RefreshTreeView");
    Pump();
    EXPECT_EQ(shell->Models().Current(), shell->Models().Find(PathOf("alpha")));
    EXPECT_EQ(AdminOf("alpha"), "files@example.com");
}

TEST_F(ServerLoadingTest, RefreshReloadsSectionsAndItemsButNotServersOrTheMainServer)
{
    WriteServer("alpha", kLoadingConf);
    Start();
    ExpandAll(*root);
    ApplyAsAPage("alpha", "refreshed@example.com");

    // Refreshing a server or the Main Server leaves the page's edit unread, while refreshing a
    // section reloads it.
    for (ScopeNode* node : {&Get("alpha"), &Get("Main Server")}) {
        shell->RefreshTree(Selection::OfScopeNode(node));
        EXPECT_EQ(AdminOf("alpha"), "admin@example.com") << node->DisplayName().toStdString();
    }
    window->SelectScopeNode(Get("/var/www"));
    EXPECT_TRUE(window->InvokeVerb(Verb::Refresh));
    EXPECT_EQ(AdminOf("alpha"), "refreshed@example.com");
}

// A server read empty (a new one), its working copy then filled in an
// editor: an edit on the Main Server's page goes onto the lines the file
// holds, whether the sheet was open before the file was filled or opened
// after, among more servers than the program keeps snapshots in memory of.
TEST_F(ServerLoadingTest, AServerReadEmptyThenFilledInAnEditorTakesAPagesEdit)
{
    InstallCatalogue(folder, SmallCatalogue());
    WriteServer("alpha", "");
    WriteServer("beta", "");
    // Eight more servers beside the two empty ones make ten loaded servers.
    for (int i = 0; i < 8; ++i)
        WriteServer("other" + std::to_string(i), kLoadingConf);
    Start();
    ExpandAll(*root);
    const std::string filled = "ServerName www.example.com\n<Directory /var/www>\n    Options None\n</Directory>\n"
                               "Listen 80\n";
    const struct {
        const char* server;
        bool openBeforeFilling;
    } cases[] = {{"alpha", true}, {"beta", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.openBeforeFilling ? "sheet open before the file was filled" : "sheet opened after");
        messages.clear();
        PropertySheetWindow* sheet = nullptr;
        auto open = [&] {
            window->SelectScopeNode(Get("Main Server", &Get(c.server)));
            sheet = window->OpenProperties();
        };
        // open selects the server's Main Server and opens its sheet, either before or after the
        // file is filled.
        if (c.openBeforeFilling)
            open();
        folder.Write(std::string(c.server) + "/WorkArea/httpd.conf", filled);
        if (!c.openBeforeFilling)
            open();
        ASSERT_NE(sheet, nullptr);
        // The first page must be the server settings page, which holds the ServerAdmin box typed
        // into below.
        ASSERT_EQ(sheet->PageClass(0), "ppgServerSettings");
        sheet->ShowPage(0);
        Type(*sheet->Page(0), "txtServerAdmin", "admin@example.com");
        sheet->Apply();
        Pump();
        // Any message shown while applying fails the case.
        for (const MessageRequest& message : messages)
            ADD_FAILURE() << "said: " << message.text;
        std::vector<std::string> written = FilledLines(folder.Read(std::string(c.server) + "/WorkArea/httpd.conf"));
        // The added ServerAdmin line appears exactly once, and the filled lines stay in their
        // order around it.
        EXPECT_EQ(std::erase(written, "ServerAdmin admin@example.com"), 1u);
        EXPECT_EQ(written, (std::vector<std::string>{"ServerName www.example.com", "<Directory /var/www>",
                                                     "Options None", "</Directory>", "Listen 80"}));
        // The sheet is closed and events are pumped before the next case opens another one.
        sheet->close();
        Pump();
    }
}

}  // namespace
}  // namespace corvale::test::server_loading_test
