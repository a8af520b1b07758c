/*
 * Tests the Global Properties (Advanced) page in the frame harness: loading the three file paths
 * from a server's working copy, writing edits back on Apply, a failed load, a node that is not a
 * server connection, Browse, tab order and the two dialog buttons. SetUp adds two servers, "Local"
 * and "Far" (the latter with a true flag, and its Browse buttons are expected disabled), registers
 * the page and lists it on the snap-in. Each test installs a working copy through Open before the
 * page is built, then reads the file back after Apply to see what the page wrote.
 */
#include "pages/server/ServerPagesKit.h"

#include "pages/server/GlobalPropertiesAdvancedPage.h"


namespace corvale::test::global_properties_advanced_page_test {
namespace {

// The starting file, with CRLF line ends. The double blank after ScoreBoardFile and the quoted
// PidFile holding a blank let the save cases show that a line the page does not rewrite keeps its
// exact text.
const std::string kFiles = Crlf({"ServerRoot /srv/www", "ScoreBoardFile  logs/apache_status",
                                 "PidFile \"/var/run/web server.pid\"", "Listen 80"});

class GlobalPropertiesAdvancedPageTest : public FrameFixture {
protected:
    void SetUp() override
    {
        home.AddServer("Local", "2.0.49");
        home.AddServer("Far", "2.0.49", true);
        harness.Register<GlobalPropertiesAdvancedPage>("ppgGlobalProperties_1", "Global Properties (Advanced)");
        harness.snapIn->pages.push_back("ppgGlobalProperties_1");
    }
    // Tag -2 is the node the page loads from; OnlyAServerConnectionNodeLoads passes -1 and expects
    // empty boxes and no write.
    GlobalPropertiesAdvancedPage* Open(const std::string& server, const std::string& conf, int tag = -2)
    {
        home.InstallWorkingCopy(server, conf);
        return OpenPage<GlobalPropertiesAdvancedPage>(harness.Node(home, server, tag));
    }
    std::string WorkingCopy(const std::string& server = "Local") const
    {
        return home.Read(FrameHome::WorkingCopyOf(server));
    }
};

TEST_F(GlobalPropertiesAdvancedPageTest, LoadShowsTheFilesAndOffersBrowseOnlyForALocalServer)
{
    for (const char* server : {"Local", "Far"}) {
        SCOPED_TRACE(server);
        GlobalPropertiesAdvancedPage* page = Open(server, kFiles);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(TextOf(page, "txtScoreBoardFile"), "logs/apache_status");
        // Each box is a path box: the path as Apache reads it, without the
        // file's quotes.
        EXPECT_EQ(TextOf(page, "txtPidFile"), "/var/run/web server.pid");
        EXPECT_EQ(TextOf(page, "txtLockFile"), "");
        // Only "Local" gets working Browse buttons; for "Far" all three must be disabled.
        const bool local = std::string(server) == "Local";
        for (const char* browse : {"cmdBrowseSBFile", "cmdBrowsePIDFile", "cmdBrowseLockFile"})
            EXPECT_EQ(ControlOf(page, browse)->isEnabled(), local) << browse;
        // A load is no edit.
        EXPECT_FALSE(sheet->IsApplyEnabled());
        sheet->CancelSheet();
        Pump();
    }
}

struct SaveCase {
    const char* name;
    std::vector<std::pair<const char*, std::string>> edits;
    std::string expected;
};

TEST_F(GlobalPropertiesAdvancedPageTest, ApplyWritesTheEditedBoxesAtTheServerLevel)
{
    // Trimming and unquoting decide each case. " \"logs/apache_status\" " reduces to the loaded
    // value, so the file is untouched. A single blank clears PidFile and drops its line. A new
    // LockFile is appended last, trimmed and quoted, while a changed ScoreBoardFile is rewritten
    // in place with one blank and quotes.
    const std::vector<SaveCase> cases = {
        {"nothing edited", {}, kFiles},
        {"the paths typed back as shown", {{"txtPidFile", "/var/run/web server.pid"},
                                           {"txtScoreBoardFile", " \"logs/apache_status\" "}},
         kFiles},
        {"PidFile cleared", {{"txtPidFile", " "}},
         Crlf({"ServerRoot /srv/www", "ScoreBoardFile  logs/apache_status", "Listen 80"})},
        {"LockFile added, ScoreBoardFile changed",
         {{"txtLockFile", " logs/accept.lock "}, {"txtScoreBoardFile", "logs/sb"}},
         Crlf({"ServerRoot /srv/www", "ScoreBoardFile \"logs/sb\"", "PidFile \"/var/run/web server.pid\"",
               "Listen 80", "LockFile \"logs/accept.lock\""})},
    };
    for (const SaveCase& c : cases) {
        SCOPED_TRACE(c.name);
        GlobalPropertiesAdvancedPage* page = Open("Local", kFiles);
        ASSERT_NE(page, nullptr);
        for (const auto& [control, text] : c.edits)
            TypeInto(page, control, text);
        Apply();
        EXPECT_EQ(WorkingCopy(), c.expected);
        sheet->CancelSheet();
        Pump();
    }
}

TEST_F(GlobalPropertiesAdvancedPageTest, AFailedLoadSaysSo)
{
    home.InstallWorkingCopy("Local", kFiles);
    const std::string snapshot = home.Read(FrameHome::SnapshotOf("Local"));
    // Cutting the snapshot to half its length makes the load fail. The page still opens, and
    // exactly one error message is expected.
    home.Write(FrameHome::SnapshotOf("Local"), snapshot.substr(0, snapshot.size() / 2));
    ASSERT_NE(OpenPage<GlobalPropertiesAdvancedPage>(harness.Node(home, "Local", -2)), nullptr);
    EXPECT_EQ(messages.Count("Error -2147221486 (Error while initializing properties)"), 1);
}

TEST_F(GlobalPropertiesAdvancedPageTest, OnlyAServerConnectionNodeLoads)
{
    // With tag -1 nothing loads, and the typed LockFile must not reach the file.
    GlobalPropertiesAdvancedPage* page = Open("Local", kFiles, -1);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(TextOf(page, "txtScoreBoardFile"), "");
    TypeInto(page, "txtLockFile", "logs/lock");
    Apply();
    EXPECT_EQ(WorkingCopy(), kFiles);
    // No notification goes to the snap-in either, since nothing was saved.
    EXPECT_TRUE(harness.snapIn->notifications.empty());
}

TEST_F(GlobalPropertiesAdvancedPageTest, BrowsePutsThePickedFileInTheBox)
{
    home.Write("picked/status", "");
    home.Write("picked/run dir/web.pid", "");
    GlobalPropertiesAdvancedPage* page = Open("Local", kFiles);
    ASSERT_NE(page, nullptr);
    // The queued answers are used in click order: the first two pick files and the third cancels,
    // so the LockFile box stays empty.
    modals.Then(ChooseFile(home.PathOf("picked/status")));
    modals.Then(ChooseFile(home.PathOf("picked/run dir/web.pid")));
    modals.Then([](QDialog& dialog) { dialog.reject(); });
    ControlOf<QPushButton>(page, "cmdBrowseSBFile")->click();
    ControlOf<QPushButton>(page, "cmdBrowsePIDFile")->click();
    ControlOf<QPushButton>(page, "cmdBrowseLockFile")->click();
    EXPECT_EQ(modals.shown.size(), 3u);
    EXPECT_EQ(TextOf(page, "txtScoreBoardFile"), home.PathOf("picked/status"));
    // The path as picked; written in quotes, so the server reads a path with
    // a blank as one path.
    EXPECT_EQ(TextOf(page, "txtPidFile"), home.PathOf("picked/run dir/web.pid"));
    EXPECT_EQ(TextOf(page, "txtLockFile"), "");
    Apply();
    // Both picked paths come back quoted, and the unedited ServerRoot and Listen lines stay as
    // they were.
    EXPECT_EQ(WorkingCopy(), "ServerRoot /srv/www\r\nScoreBoardFile \"" + home.PathOf("picked/status") +
                                 "\"\r\nPidFile \"" + home.PathOf("picked/run dir/web.pid") + "\"\r\nListen 80\r\n");
}

TEST_F(GlobalPropertiesAdvancedPageTest, TabFollowsTheFormsOrder)
{
    GlobalPropertiesAdvancedPage* page = Open("Local", kFiles);
    ASSERT_NE(page, nullptr);
    const std::vector<std::string> order = {"txtScoreBoardFile", "cmdBrowseSBFile",   "txtPidFile",
                                            "cmdBrowsePIDFile",  "txtLockFile",       "cmdBrowseLockFile",
                                            "cmdModuleEdit",     "cmdPerfmSettings"};
    // Tabbing from the first box must visit every control in the listed order, ending at the two
    // dialog buttons.
    EXPECT_EQ(TabOrderFrom(page, "txtScoreBoardFile", order), order);
}

TEST_F(GlobalPropertiesAdvancedPageTest, ButtonsOpenTheirDialogsAtTheServerLevel)
{
    const std::vector<std::pair<const char*, std::string>> cases = {{"cmdModuleEdit", "frmModules"},
                                                                     {"cmdPerfmSettings", "frmPerformance"}};
    for (const auto& [button, form] : cases) {
        SCOPED_TRACE(button);
        GlobalPropertiesAdvancedPage* page = Open("Local", kFiles);
        ASSERT_NE(page, nullptr);
        OpenedForm opened;
        modals.Then(RecordOpened(opened));
        ControlOf<QPushButton>(page, button)->click();
        Pump();
        EXPECT_EQ(opened.name, form);
        // The dialog must get the page's own model and the server level, not a copy or another
        // scope.
        EXPECT_EQ(opened.model, page->Model());
        EXPECT_EQ(opened.scopeNo, ServerLevelNo);
        // Cancelled: the file stays as it was.
        Apply();
        EXPECT_EQ(WorkingCopy(), kFiles);
        sheet->CancelSheet();
        Pump();
    }
}

}  // namespace
}  // namespace corvale::test::global_properties_advanced_page_test
