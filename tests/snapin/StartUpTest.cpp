/*
 * Tests the snap-in's first start: when the first-connection prompt appears, what its OK and Close
 * buttons lead to, where it sits over the console, and what the delivered sample, help and icon
 * files contain. For each test, the fixture swaps in a connection-wizard hook that records whether
 * a prompt was still visible when it ran. When wizardAdds names a server, the hook also writes
 * that server's configuration so the server shows up in the tree. Tests lay out files in the
 * temporary program folder, start the console, then check the prompts the fixture collected and
 * the root's children. A test that starts more than once resets the window and clears the recorded
 * state between starts.
 */
#include "support/ShellFixture.h"

#include "platform/AtomicFile.h"
#include "platform/Profile.h"

#include <QMenuBar>
#include <QTest>
#include <QToolBar>

#include <filesystem>
#include <fstream>

namespace corvale::test::start_up_test {
namespace {

class StartUpTest : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        // The previous wizard is kept so that TearDown can restore it, since SetConnectionWizard
        // replaces a hook that outlives this fixture.
        m_previousWizard = Corvale::SetConnectionWizard([this](WizardRecord& record, QWidget*) {
            // The prompt is gone when the wizard starts.
            bool promptShown = false;
            // Checks every top-level widget, because the prompt is its own window; a hidden but
            // still existing prompt counts as gone.
            for (QWidget* widget : QApplication::topLevelWidgets())
                promptShown |= qobject_cast<MessagePrompt*>(widget) && widget->isVisible();
            wizardRuns.push_back(promptShown ? "over the prompt" : "alone");
            // An empty wizardAdds stands for a cancelled wizard: the record gets no name and no
            // server files are written.
            record.wizardServerName = wizardAdds;
            if (!wizardAdds.empty())
                WriteServer(wizardAdds, "Listen 80\n");
        });
    }
    void TearDown() override
    {
        // Restored before the base TearDown, while the fixture's members that the hook captures
        // through this still exist.
        Corvale::SetConnectionWizard(m_previousWizard);
        ShellFixture::TearDown();
    }

    // Names of the root's direct children only, in tree order, so one entry stands for each
    // configured server.
    QStringList ServerNodes() const
    {
        QStringList names;
        for (const ScopeNode* child : root->Children())
            names << child->DisplayName();
        return names;
    }

    // One entry per wizard run, holding either "over the prompt" or "alone".
    std::vector<std::string> wizardRuns;
    std::string wizardAdds;

private:
    Corvale::ConnectionWizard m_previousWizard;
};

TEST_F(StartUpTest, WithoutAServerSectionThePromptOffersAFirstConnection)
{
    Start(/*pressOk=*/false);
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_EQ(prompts[0].title, "Add Connection");
    EXPECT_EQ(prompts[0].caption,
              "Currently there are no configured active apache servers. Do you wish to create a new connection?");
    EXPECT_EQ(prompts[0].okText, "&Ok");
    EXPECT_EQ(prompts[0].closeText, "Close");
    EXPECT_TRUE(prompts[0].okIsDefault);
    // With Close pressed, the wizard hook never runs, so wizardRuns stays empty and no server node
    // is added.
    EXPECT_TRUE(wizardRuns.empty()) << "Close starts nothing";
    EXPECT_TRUE(root->Children().empty());
}

TEST_F(StartUpTest, ThePromptComesOnlyWhenNoServerSectionExists)
{
    const struct {
        const char* what;
        bool sample;
        const char* ini;
        size_t prompts;
    } cases[] = {
        {"no INI file", false, nullptr, 1},
        {"an INI file without sections", false, "; nothing yet\n", 1},
        {"only the sample", true, nullptr, 1},
        {"one server section", false, "[alpha]\nSERVER_NAME=alpha\n", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an empty folder; remove and remove_all do nothing when the path is
        // missing.
        std::filesystem::remove(folder.PathOf("Corvale.ini"));
        std::filesystem::remove_all(folder.PathOf("Sample"));
        if (c.sample)
            folder.Write("Sample/WorkArea/httpd.conf", "Listen 80\n");
        if (c.ini)
            folder.Write("Corvale.ini", c.ini);
        // Cleared because the fixture keeps collecting prompts across starts; without this, the
        // count would include earlier cases.
        prompts.clear();
        Start();
        EXPECT_EQ(prompts.size(), c.prompts);
        // The sample folder shows as a server node but is not a server section, so it still brings
        // up the prompt.
        EXPECT_EQ(ServerNodes(), c.sample ? QStringList{"Sample"} : QStringList{});
        // Dropping the window ends this start, so the next case starts the console afresh.
        window.reset();
    }
}

TEST_F(StartUpTest, OkClosesThePromptThenRunsTheWizardWhoseServerAppears)
{
    folder.Write("Sample/WorkArea/httpd.conf", "Listen 80\n");
    wizardAdds = "alpha";
    Start(/*pressOk=*/true);
    ASSERT_EQ(prompts.size(), 1u);
    // "alone" shows the prompt closed before the wizard began.
    EXPECT_EQ(wizardRuns, std::vector<std::string>{"alone"});
    EXPECT_EQ(ServerNodes(), (QStringList{"Sample", "alpha"}));
    EXPECT_EQ(shell->Models().Last(), 1);
    EXPECT_EQ(shell->Context().wizard.wizardServerName, "alpha");

    // A cancelled wizard: no server, and no second prompt.
    prompts.clear();
    wizardRuns.clear();
    // Removing the INI file and alpha's folder takes the program folder back to having no server
    // section, so the prompt must come again.
    std::filesystem::remove(folder.PathOf("Corvale.ini"));
    std::filesystem::remove_all(folder.PathOf("alpha"));
    // An empty wizardAdds makes the next wizard run add nothing, which acts as a cancel.
    wizardAdds.clear();
    window.reset();
    Start(/*pressOk=*/true);
    // Exactly one prompt: the cancelled wizard does not bring up another one.
    EXPECT_EQ(prompts.size(), 1u);
    EXPECT_EQ(wizardRuns.size(), 1u);
    EXPECT_EQ(ServerNodes(), QStringList{"Sample"});
}

// The prompt stands over the console's panes, where it hides neither the
// menus nor the tool bars, even when the console is too low to centre it.
TEST_F(StartUpTest, ThePromptStandsOverThePanesBelowTheToolBars)
{
    // The 200-pixel height is too low to centre the prompt over the panes; it must still keep
    // clear of the bars.
    for (const QSize size : {QSize(740, 520), QSize(560, 200)}) {
        SCOPED_TRACE(size.height());
        prompts.clear();
        // The window is built here instead of through Start so that its size and place are set
        // before the snap-in adds the prompt.
        window = std::make_unique<ConsoleWindow>();
        window->resize(size);
        window->move(40, 30);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        root = &window->AddSnapIn(std::make_unique<Corvale>());
        AnswerPrompts(false);
        ASSERT_EQ(prompts.size(), 1u);
        const QRect prompt = prompts[0].frame;
        QList<QWidget*> bars{window->menuBar()};
        for (QToolBar* bar : window->findChildren<QToolBar*>())
            bars << bar;
        for (QWidget* bar : bars) {
            // Bar rectangles are mapped to global coordinates, the same space as the prompt's
            // frame.
            const QRect onScreen(bar->mapToGlobal(QPoint(0, 0)), bar->size());
            EXPECT_FALSE(prompt.intersects(onScreen)) << bar->objectName().toStdString();
        }
        const QWidget* panes = window->centralWidget();
        const QRect panesOnScreen(panes->mapToGlobal(QPoint(0, 0)), panes->size());
        EXPECT_GE(prompt.top(), panesOnScreen.top());
        // Allows two pixels for rounding when the prompt is centred.
        EXPECT_NEAR(prompt.center().x(), panesOnScreen.center().x(), 2);
        window.reset();
    }
}

TEST_F(StartUpTest, ThePromptIsDroppedWhenTheConsoleClosesFirst)
{
    window = std::make_unique<ConsoleWindow>();
    window->AddSnapIn(std::make_unique<Corvale>());
    // The window is destroyed before prompts are answered, so a queued prompt must find no console
    // and show nothing.
    window.reset();
    AnswerPrompts(true);
    EXPECT_TRUE(prompts.empty());
    EXPECT_TRUE(wizardRuns.empty());
}

// The program folder as delivered: the sample server, help and icons.
TEST_F(StartUpTest, TheDeliveredSampleShowsItsSections)
{
    // Reads the files as they are delivered in the source tree and copies the sample configuration
    // into the temporary folder.
    const std::string data = SourceDir() + "/data";
    std::string sample;
    ASSERT_TRUE(ReadWholeFile(data + "/Sample/WorkArea/httpd.conf", sample));
    folder.Write("Sample/WorkArea/httpd.conf", sample);
    // The snapshot is written at load, never delivered.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(data + "/Sample"))
        EXPECT_NE(entry.path().filename(), "Serialize.srl");

    Start();
    // The sample alone is no server section, so the prompt still comes.
    ASSERT_EQ(prompts.size(), 1u);
    ExpandAll(*root);
    EXPECT_EQ(ServerNodes(), QStringList{"Sample"});
    EXPECT_EQ(Dump(Get("Main Server")), "Main Server [DefaultVHost]\n"
                                        "  prefork.c [IfModule]\n"
                                        "  worker.c [IfModule]\n"
                                        "  / [Directory]\n"
                                        "  /usr/local/apache2/htdocs [Directory]\n"
                                        "    mod_expires.c [IfModule]\n"
                                        "  mod_userdir.c [IfModule]\n"
                                        "    /home/*/public_html [Directory]\n"
                                        "  /usr/local/apache2/icons [Directory]\n"
                                        "  /usr/local/apache2/manual [Directory]\n"
                                        "  /usr/local/apache2/cgi-bin [Directory]\n"
                                        "  mod_autoindex.c [IfModule]\n"
                                        "  /server-status [Location]\n"
                                        "  /server-info [Location]\n"
                                        "  mod_ssl.c [IfModule]\n"
                                        "  www.example.com [VHosts]\n"
                                        "    /srv/www/example.com [Directory]\n"
                                        "    /srv/www/example.com/private [Directory]\n"
                                        "    /downloads [Location]\n"
                                        "    mod_rewrite.c [IfModule]\n"
                                        "  intranet.example.com [VHosts]\n"
                                        "    / [Location]\n"
                                        "  192.168.1.10:8080 [VHosts]\n"
                                        "    /srv/www/shop [Directory]\n"
                                        "      mod_headers.c [IfModule]\n");
    EXPECT_EQ(FilesOf(Get("Main Server")), (QStringList{"^\\.ht", "\\.(bak|old|orig)$"}));
    EXPECT_EQ(FilesOf(Get("/usr/local/apache2/manual")), QStringList{"*.html"});
    EXPECT_EQ(FilesOf(Get("/srv/www/example.com")), QStringList{"wp-config.php"});
    // Loading the sample writes its snapshot next to its configuration.
    EXPECT_TRUE(std::filesystem::exists(folder.PathOf("Sample/WorkArea/Serialize.srl")));
    window->SelectScopeNode(Get("/usr/local/apache2/htdocs"));
    EXPECT_TRUE(shell->QueryPagesFor(window->CurrentSelection()));
    // Selecting a node under the sample makes it the current server in the shell's context.
    EXPECT_EQ(shell->Context().selection.currentServerName, "Sample");
}

TEST_F(StartUpTest, TheDeliveredHelpHasTheOverviewAndEveryMappedTopic)
{
    const std::string data = SourceDir() + "/data";
    std::filesystem::copy(data + "/help", folder.PathOf("help"), std::filesystem::copy_options::recursive);
    HelpRequest overview;
    overview.topic = kOverviewTopic;
    EXPECT_EQ(ResolveHelpFile(overview), folder.PathOf("help/Overview/Corvale-OverView1.htm"));
    std::ifstream map(folder.PathOf("help/Map.ini"));
    ASSERT_TRUE(map.is_open());
    // Goes through every "id=topic" line of Map.ini; the expected topic is read back through
    // profile::ReadString from the [Map] section.
    for (std::string line; std::getline(map, line);) {
        const auto equals = line.find('=');
        // Empty lines, ';' comments, section headers and lines without '=' are skipped.
        if (line.empty() || line[0] == ';' || line[0] == '[' || equals == std::string::npos)
            continue;
        const std::string id = line.substr(0, equals);
        HelpRequest request;
        // A key that is not a number makes stoul throw, which fails the test.
        request.contextId = static_cast<std::uint32_t>(std::stoul(id));
        const std::string topic = profile::ReadString("Map", id, "", folder.PathOf("help/Map.ini"));
        EXPECT_EQ(ResolveHelpFile(request), folder.PathOf("help/" + topic)) << id;
    }
    HelpRequest unmapped;
    // This context id does not appear in the map, so the request falls back to help/index.htm.
    unmapped.contextId = 4000000000u;
    EXPECT_EQ(ResolveHelpFile(unmapped), folder.PathOf("help/index.htm"));
    // Each icon must be delivered in both the 16- and the 32-pixel size.
    for (const char* icon : {"corvale", "server", "mainserver", "virtualhost", "directory", "location", "ifmodule",
                             "file", "get", "put"})
        for (const char* size : {"-16.png", "-32.png"})
            EXPECT_TRUE(std::filesystem::exists(data + "/icons/" + icon + size)) << icon << size;
    EXPECT_TRUE(std::filesystem::exists(data + "/corvale.desktop"));
}

}  // namespace
}  // namespace corvale::test::start_up_test
