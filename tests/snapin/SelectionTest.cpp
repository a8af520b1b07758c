/*
 * Checks what selecting a scope node or a Files list item does to the shell's recorded selection
 * state, the enabled verbs, the current model, the page query, the toolbar and help. Each test
 * writes servers into the fixture's folder, calls Start and expands the tree, then drives the
 * window's selection methods and reads back shell->Context().selection and shell->Models().
 * EnabledVerbs reduces a ConsoleVerbs to a set of four verbs so whole sets compare in one assert.
 * StartTwoServers gives a local server alpha and a remote server beta, each with every section
 * kind and already expanded. The fixture's collected messages and help requests show what the user
 * would have been told.
 */
#include "support/ShellFixture.h"

#include <filesystem>
#include <set>

namespace corvale::test::selection_test {
namespace {

// Only these four verbs are probed and any other verb a ConsoleVerbs enables is ignored, so an
// expected set of {} means none of the four is enabled.
std::set<Verb> EnabledVerbs(const ConsoleVerbs& verbs)
{
    std::set<Verb> enabled;
    for (Verb verb : {Verb::Delete, Verb::Properties, Verb::Rename, Verb::Refresh})
        if (verbs.IsEnabled(verb))
            enabled.insert(verb);
    return enabled;
}

class SelectionTest : public ShellFixture {
protected:
    void StartTwoServers()
    {
        WriteServer("alpha", kEverySectionKind);
        // beta is written as remote, which the cases below expect to see as serverIsLocal false
        // and, in the toolbar test, as Get and Put enabled.
        WriteServer("beta", kEverySectionKind, /*remote=*/true);
        Start();
        // Both servers are expanded here so that the section nodes the tests look up by name under
        // each server exist in the tree.
        ExpandAll(Get("alpha"));
        ExpandAll(Get("beta"));
    }
    // Asks the shell whether property pages exist for whatever the window has selected now,
    // whether that is a scope node or list items.
    bool Query() { return shell->QueryPagesFor(window->CurrentSelection()); }
};

TEST_F(SelectionTest, SelectionRecordsTheNodeAndItsServerAndEnablesTheVerbsOfItsKind)
{
    StartTwoServers();
    ConfigFile* alpha = shell->Models().Find(PathOf("alpha"));
    ConfigFile* beta = shell->Models().Find(PathOf("beta"));
    using V = Verb;
    // The section nodes below (/var/www, /status, mod_ssl.c) enable all four verbs. Server and
    // Main Server nodes enable only Properties, and the virtual host adds Delete and Refresh but
    // not Rename.
    const std::set<Verb> sectionVerbs{V::Rename, V::Delete, V::Refresh, V::Properties};
    // Each case gives the node to select, the verbs expected, the server name and locality
    // recorded, and the model expected to be current. The root records no server, counts as local
    // and leaves no model current.
    const struct {
        ScopeNode* node;
        std::set<Verb> verbs;
        std::string server;
        bool local;
        ConfigFile* current;
    } cases[] = {
        {root, {}, "", true, nullptr},
        {&Get("alpha"), {V::Properties}, "alpha", true, alpha},
        {&Get("beta"), {V::Properties}, "beta", false, beta},
        {&Get("Main Server", &Get("alpha")), {V::Properties}, "alpha", true, alpha},
        {&Get("www.alpha.example", &Get("beta")), {V::Properties, V::Delete, V::Refresh}, "beta", false, beta},
        {&Get("/var/www", &Get("alpha")), sectionVerbs, "alpha", true, alpha},
        {&Get("/status", &Get("beta")), sectionVerbs, "beta", false, beta},
        {&Get("mod_ssl.c", &Get("alpha")), sectionVerbs, "alpha", true, alpha},
    };
    for (const auto& c : cases) {
        // Puts the node's name into any failure so that a failing row can be told apart from the
        // others.
        SCOPED_TRACE(c.node->DisplayName().toStdString());
        window->SelectScopeNode(*c.node);
        const SelectionState& state = shell->Context().selection;
        EXPECT_EQ(EnabledVerbs(window->Verbs()), c.verbs);
        EXPECT_EQ(state.selectedScopeItem.data(), c.node);
        EXPECT_EQ(state.currentServerName, c.server);
        EXPECT_EQ(state.serverIsLocal, c.local);
        // The current model follows the selected node's server, so stepping between alpha and beta
        // rows switches it each time.
        EXPECT_EQ(shell->Models().Current(), c.current);
    }

    // A Files item: the server and model follow it, no scope node is recorded.
    window->SelectScopeNode(Get("alpha"));
    // The Files item lies under beta although alpha was just selected, so the asserts below show
    // that the state switched to beta from the item alone.
    ListItem& index = FileItem(Get("/var/www", &Get("beta")), "index.html");
    window->SelectListItems({&index});
    EXPECT_EQ(EnabledVerbs(window->Verbs()), sectionVerbs);
    EXPECT_EQ(shell->Context().selection.selectedScopeItem.data(), nullptr);
    EXPECT_EQ(shell->Context().selection.currentServerName, "beta");
    EXPECT_FALSE(shell->Context().selection.serverIsLocal);
    EXPECT_EQ(shell->Models().Current(), beta);
    // Leaving the selection forgets the recorded node.
    window->SelectScopeNode(Get("/var/www", &Get("alpha")));
    ConsoleVerbs verbs;
    // A fresh ConsoleVerbs receives whatever Select sets here; only the cleared scope item is
    // checked, even though /var/www was selected just before.
    shell->Select(window->CurrentSelection(), false, verbs);
    EXPECT_EQ(shell->Context().selection.selectedScopeItem.data(), nullptr);
}

TEST_F(SelectionTest, LoadSetsTheHelpFileAndALocalServer)
{
    WriteServer("alpha", kEverySectionKind);
    Start();
    // Right after Start, with nothing selected by the test, the help file path points into the
    // fixture's folder both in the selection state and on the window.
    EXPECT_EQ(shell->Context().selection.helpFilePath, folder.PathOf("Corvale.chm"));
    EXPECT_EQ(window->HelpFile(), folder.PathOf("Corvale.chm"));
    // Loading alone leaves the state reporting a local server.
    EXPECT_TRUE(shell->Context().selection.serverIsLocal);
}

TEST_F(SelectionTest, ThePageQueryAnswersPerNodeKind)
{
    StartTwoServers();
    ScopeNode& alpha = Get("alpha");
    // Every node kind under the local server answers true: the server, the Main Server, the
    // virtual host and the three section nodes.
    for (ScopeNode* node : {&alpha, &Get("Main Server", &alpha), &Get("www.alpha.example", &alpha),
                            &Get("/var/www", &alpha), &Get("/status", &alpha), &Get("mod_ssl.c", &alpha)}) {
        window->SelectScopeNode(*node);
        EXPECT_TRUE(Query()) << node->DisplayName().toStdString();
    }
    ListItem& robots = FileItem(Get("Main Server", &alpha), "robots.txt");
    window->SelectListItems({&robots});
    EXPECT_TRUE(Query());
    // A Files item whose number no longer names a Files section.
    robots.SetTag(1);
    EXPECT_FALSE(Query());
    robots.SetTag(0);
    EXPECT_FALSE(Query());
    EXPECT_TRUE(messages.empty());
}

TEST_F(SelectionTest, AVanishedWorkingCopyOpensNoPagesButRefreshStillReloads)
{
    StartTwoServers();
    ScopeNode& www = Get("/var/www", &Get("alpha"));
    window->SelectScopeNode(www);
    // alpha's working copy is deleted while one of its sections is selected.
    std::filesystem::remove(PathOf("alpha"));

    // Opening properties looks at the file on disk first, so no sheet is returned and exactly one
    // error box with only an OK button is shown.
    EXPECT_EQ(window->OpenProperties(), nullptr);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text,
              "Config file for the specified server has been moved/removed. Please restart the application");
    EXPECT_EQ(messages[0].title, "Corvale");
    EXPECT_EQ(messages[0].icon, MsgIcon::Error);
    EXPECT_EQ(messages[0].buttons, MsgButtons::Ok);

    // Refresh reads the snapshot, which is still there.
    window->SelectScopeNode(Get("beta"));
    window->SelectScopeNode(www);
    // Refresh on the reselected section reloads alpha's model from its snapshot, which leaves the
    // model current, complete and still holding ServerAdmin even though the working copy is gone.
    EXPECT_TRUE(window->InvokeVerb(Verb::Refresh));
    ConfigFile* alpha = shell->Models().Find(PathOf("alpha"));
    EXPECT_EQ(shell->Models().Current(), alpha);
    EXPECT_TRUE(alpha->IsComplete());
    EXPECT_NE(alpha->FindSubDirective("ServerAdmin", -1), nullptr);
}

TEST_F(SelectionTest, ThePageQueryUsesTheSelectedNodesServerAfterAnotherServerReported)
{
    // Each server has one section, so after expanding from the root /a exists only under alpha and
    // /b only under beta, and Get finds each one by name alone.
    WriteServer("alpha", "<Directory /a>\n</Directory>\n");
    WriteServer("beta", "<Location /b>\n</Location>\n");
    Start();
    ExpandAll(*root);
    ScopeNode& a = Get("/a");
    ScopeNode& b = Get("/b");
    window->SelectScopeNode(a);
    // A sheet of beta's location applies while alpha's directory is selected:
    // beta's model becomes current.
    b.PropertyChanged("RefreshTreeView");
    Pump();
    EXPECT_EQ(shell->Models().Current(), shell->Models().Find(PathOf("beta")));
    // With beta's working copy gone, the query still succeeds because it switches the current
    // model back to alpha, and it shows no message.
    std::filesystem::remove(PathOf("beta"));
    EXPECT_TRUE(Query()) << "alpha's directory is answered from alpha's model";
    EXPECT_EQ(shell->Models().Current(), shell->Models().Find(PathOf("alpha")));
    EXPECT_TRUE(messages.empty());
}

TEST_F(SelectionTest, TheToolbarOffersGetAndPutOnRemoteServerNodesOnly)
{
    StartTwoServers();
    Toolbar& toolbar = shell->NewToolbar();
    // The new toolbar has exactly two buttons, Get at index 0 and Put at index 1, and it is
    // already attached to the window's control bar.
    ASSERT_EQ(toolbar.ButtonCount(), 2);
    EXPECT_EQ(toolbar.ButtonText(0), "Get");
    EXPECT_EQ(toolbar.ButtonTooltip(0), "Get Conf File");
    EXPECT_EQ(toolbar.ButtonText(1), "Put");
    EXPECT_EQ(toolbar.ButtonTooltip(1), "Synchronize Conf File");
    EXPECT_TRUE(window->TheControlBar().IsAttached(toolbar));

    const struct {
        ScopeNode* node;
        bool enabled;
    } cases[] = {{&Get("beta"), true},
                 {&Get("alpha"), false},
                 {&Get("beta"), true},
                 {&Get("Main Server", &Get("beta")), false},
                 {root, false}};
    for (const auto& c : cases) {
        window->SelectScopeNode(*c.node);
        EXPECT_EQ(toolbar.IsButtonEnabled(0), c.enabled) << c.node->DisplayName().toStdString();
        EXPECT_EQ(toolbar.IsButtonEnabled(1), c.enabled) << c.node->DisplayName().toStdString();
    }
    // A Files item leaves the buttons as they were.
    ListItem& robots = FileItem(Get("Main Server", &Get("beta")), "robots.txt");
    // Both buttons are forced on first, so that a Files selection that leaves them alone can be
    // told apart from one that would set them.
    toolbar.SetButtonEnabled(0, true);
    toolbar.SetButtonEnabled(1, true);
    window->SelectListItems({&robots});
    EXPECT_TRUE(toolbar.IsButtonEnabled(0));
    EXPECT_TRUE(toolbar.IsButtonEnabled(1));
}

TEST_F(SelectionTest, HelpOnAnyNodeOrItemOpensTheOverview)
{
    StartTwoServers();
    for (ScopeNode* node : {root, &Get("alpha"), &Get("Main Server", &Get("alpha")), &Get("/var/www", &Get("alpha"))}) {
        window->SelectScopeNode(*node);
        EXPECT_TRUE(window->ShowHelpForSelection());
    }
    ListItem& robots = FileItem(Get("Main Server", &Get("alpha")), "robots.txt");
    window->SelectListItems({&robots});
    EXPECT_TRUE(window->ShowHelpForSelection());
    // There are five requests, one for each of the four scope nodes and one for the Files item,
    // and all of them name the same overview topic.
    ASSERT_EQ(help.size(), 5u);
    for (const HelpRequest& request : help)
        EXPECT_EQ(request.topic, "Corvale.chm::/Overview\\Corvale-OverView1.htm");
    // Clearing helpShown makes the fixture's help display report failure, and ShowHelpForSelection
    // returns that result instead of true.
    helpShown = false;
    EXPECT_FALSE(window->ShowHelpForSelection()) << "a failure is the event's";
}

}  // namespace
}  // namespace corvale::test::selection_test
