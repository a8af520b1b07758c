/*
 * Exercises the directive page frame through TestPage and its held port editor. Each test installs
 * Apache configuration working copies in a FrameHome, opens a property sheet on a scope node
 * through the harness, drives the page's controls, and then checks what the sheet wrote, showed
 * and notified. SetUp gives every server the same kAlphaConf text, so differences between cases
 * come only from each server's version and locality. Saved values are checked by reloading Alpha's
 * working copy into a fresh ConfigFile, not by reading the page back.
 */
#include "support/ModelWrites.h"
#include "support/PageDriver.h"
#include "TestForms.h"

#include "model/CatalogueChecksum.h"
#include "model/ModelErrors.h"
#include "support/SnapshotDamage.h"

#include <QKeyEvent>

#include <fstream>

namespace corvale::test::page_frame_test {
namespace {

// Shared by every server. Its two Listen lines let a test drop one row. ServerAdmin appears at
// three levels (server, Directory, Files), so a test can tell which scope a page bound. Written
// output is checked for "\r\n" line ends.
const std::string kAlphaConf = Crlf({
    "ServerRoot \"/etc/apache\"",
    "DocumentRoot \"/var/www/html\"",
    "ServerAdmin admin@example.test",
    "CacheRoot /var/cache/apache",
    "KeepAlive On",
    "Listen 80",
    "Listen 8080",
    "<Directory \"/var/www/html\">",
    "ServerAdmin dir@example.test",
    "</Directory>",
    "<Files \"index.html\">",
    "ServerAdmin files@example.test",
    "</Files>",
});

// A page that also opens on a Files item of the result pane.
class TestFilesPage : public TestPage {
public:
    // Differs from TestPage only in the options handed to the frame. The Files item test shows
    // that this page binds a Files section, while a plain TestPage on the same item stays unbound.
    TestFilesPage() : TestPage(PageFrameOptions{true, true, true, true}) {}
};

class PageFrameTest : public FrameFixture {
protected:
    void SetUp() override
    {
        // Alpha is a 1.3.29 server, and the version test treats it as local.
        home.AddServer("Alpha", "1.3.29");
        // Given the extra true argument, the version test expects this server to be reported as
        // not local.
        home.AddServer("Remote", "2.0.49", true);
        // An empty version: the version test expects every versioned control on this server to be
        // disabled.
        home.AddServer("Nover", "");
        // Sample is not added here, yet it is given the same working copy as the three servers
        // above.
        for (const char* server : {"Alpha", "Remote", "Nover", "Sample"})
            home.InstallWorkingCopy(server, kAlphaConf);
    }

    TestPage* Open(ScopeNode& node)
    {
        // Registers TestPage only when no page is registered yet, so Open never adds a second page
        // to a sheet a test has set up.
        if (harness.snapIn->pages.empty())
            harness.Register<TestPage>("ppgTest", "Test");
        return OpenPage<TestPage>(node);
    }
    TestPage* OpenMain(const std::string& server) { return Open(harness.MainServerNode(home, server)); }

    std::string WorkingCopy(const std::string& server = "Alpha") const
    {
        return home.Read(FrameHome::WorkingCopyOf(server));
    }
    std::string Snapshot(const std::string& server = "Alpha") const { return home.Read(FrameHome::SnapshotOf(server)); }

    // The server-level value of a directive after reloading the snapshot.
    std::string SavedValue(const std::string& directive, std::int32_t scope = ServerLevelNo) const
    {
        // Uses a fresh model read from disk, so the check sees only what Apply actually wrote. It
        // always reads Alpha, whichever scope is asked.
        ConfigFile model;
        model.SetFileName(home.WorkingCopyPath("Alpha"));
        model.DeSerialize();
        const Directive* line = model.FindSubDirective(directive, scope);
        // "#none#" lets a test tell a directive that was removed from one saved with an empty
        // value.
        return line ? line->GetParamList() : "#none#";
    }

};

TEST_F(PageFrameTest, TaggedControlsFollowTheServersApacheVersion)
{
    struct Case {
        const char* server;
        bool documentRoot, listen, cacheRoot, keepAlive, serverAdmin, local;
    };
    // Alpha (1.3.29) enables CacheRoot but not Listen. Sample and Remote enable Listen but not
    // CacheRoot. Only Remote is not local. ServerAdmin stays enabled on all four servers.
    const Case cases[] = {
        {"Alpha", true, false, true, true, true, true},
        {"Sample", true, true, false, true, true, true},
        {"Remote", true, true, false, true, true, false},
        // No version in Corvale.ini: only what the catalogue lists without
        // versions (or not at all) stays enabled.
        {"Nover", false, false, false, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.server);
        TestPage* page = OpenMain(c.server);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->txtDocumentRoot->isEnabled(), c.documentRoot);
        // A label and a button gate with the field they belong to.
        EXPECT_EQ(page->lblDocumentRoot->isEnabled(), c.documentRoot);
        // The Listen row has a button rather than a field, and both the button and its label
        // follow the Listen Tag.
        EXPECT_EQ(page->lblListen->isEnabled(), c.listen);
        EXPECT_EQ(page->cmdPortConfig->isEnabled(), c.listen);
        // Blanks around a Tag do not matter to the gating.
        EXPECT_EQ(page->txtCacheRoot->isEnabled(), c.cacheRoot);
        EXPECT_EQ(page->cmbKeepAlive->isEnabled(), c.keepAlive);
        EXPECT_EQ(page->txtServerAdmin->isEnabled(), c.serverAdmin);
        // A Tag the catalogue does not list, and a control with no Tag at all, both stay enabled
        // on every server.
        EXPECT_TRUE(page->txtUnknown->isEnabled());
        EXPECT_TRUE(page->txtPlain->isEnabled());
        // A blank Tag is never gated: the design's state stays.
        EXPECT_FALSE(page->txtBlankTag->isEnabled());
        // The held editor is a window of its own, gated when it is shown.
        EXPECT_TRUE(page->ports->lstListen->isEnabled());

        const SelectionState& state = page->State();
        EXPECT_EQ(state.currentServerName, c.server);
        EXPECT_EQ(state.serverIsLocal, c.local);
        EXPECT_EQ(state.catalogueFilePath, home.PathOf("Corvale.dll"));
        EXPECT_EQ(state.helpFilePath, home.PathOf("Corvale.chm"));
        // The checksum is intact in this test, so the catalogue is trusted for every server.
        EXPECT_TRUE(page->CatalogueTrusted());
        // Closes each sheet so that the next case opens a new one.
        sheet->close();
    }
    // No server's version, missing or present, raised a message.
    EXPECT_TRUE(messages.asked.empty());
}

TEST_F(PageFrameTest, AFailedChecksumIsSaidOncePerPageAndGatesNothing)
{
    // Three ways to spoil the checksum. The third puts a directory at the path apache.dll, so that
    // it cannot be read as a file.
    const std::vector<std::pair<const char*, std::function<void()>>> failures = {
        {"checksum differs", [&] { home.BreakChecksum(); }},
        {"checksum file missing", [&] { home.RemoveChecksum(); }},
        {"checksum file unreadable", [&] { std::filesystem::create_directory(home.PathOf("apache.dll")); }},
    };
    harness.Register<TestPage>("ppgTest", "Test");
    harness.Register<TestPage>("ppgTest2", "Test 2");
    for (const auto& [name, breakIt] : failures) {
        SCOPED_TRACE(name);
        // Each case starts from a fresh catalogue and removes any directory left by the previous
        // case before breaking the checksum anew.
        home.InstallCatalogue(CatalogueXml(SmallCatalogueEntries()));
        std::filesystem::remove_all(home.PathOf("apache.dll"));
        breakIt();
        messages.asked.clear();
        sheet = harness.Open(harness.MainServerNode(home, "Alpha"));
        auto* first = PageHarness::PageOf<TestPage>(sheet, 0);
        auto* second = PageHarness::PageOf<TestPage>(sheet, 1);
        ASSERT_TRUE(first && second);
        // Every page of the sheet says so once, as it loads.
        EXPECT_EQ(messages.Count(kChecksumFailedMessage), 2);
        EXPECT_EQ(messages.asked.front().title, "Corvale");
        // An untrusted catalogue gates nothing, so on Alpha even Listen's button and CacheRoot,
        // which the version test disables there, stay enabled.
        EXPECT_TRUE(first->cmdPortConfig->isEnabled());
        EXPECT_TRUE(first->txtCacheRoot->isEnabled());
        EXPECT_FALSE(first->CatalogueTrusted());
        // The selection state carries no catalogue path when the checksum fails.
        EXPECT_TRUE(first->State().catalogueFilePath.empty());
        // The page still loads, and its tips still read the catalogue.
        EXPECT_EQ(first->txtDocumentRoot->text(), "/var/www/html");
        PointerEnters(first->txtCacheRoot);
        EXPECT_EQ(first->Tooltips().TipOf(first->txtCacheRoot)->TipText(), "The folder of the disk cache.");
        sheet->close();
        // Pump lets the closed sheet finish going away before the next case opens another.
        Pump();
    }
}

TEST_F(PageFrameTest, APageBindsTheScopeItsNodeNumbers)
{
    const std::int32_t directory = home.NumberOf("Alpha", "<Directory");
    ASSERT_GT(directory, 0);
    struct Case {
        const char* name;
        int tag;
        bool bound;
        const char* documentRoot;
        const char* serverAdmin;
    };
    // The tag is the node's scope number. A value of -1 binds the main server and a section's
    // number binds that section. Both -2 and a number that no section has leave the page unbound.
    const Case cases[] = {
        {"Main Server", -1, true, "/var/www/html", "admin@example.test"},
        {"directory", directory, true, "", "dir@example.test"},
        {"server connection", -2, false, "", ""},
        {"deleted section", 9999, false, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestPage* page = Open(harness.Node(home, "Alpha", c.tag));
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->IsBound(), c.bound);
        // PrepareControls runs once whatever the binding, but LoadUndeclared runs only on a bound
        // page.
        EXPECT_EQ(page->loads, c.bound ? 1 : 0);
        EXPECT_EQ(page->prepared, 1);
        // The Directory scope shows no DocumentRoot, since the file has that directive only at
        // server level. It shows its own ServerAdmin, not the server's.
        EXPECT_EQ(page->txtDocumentRoot->text(), c.documentRoot);
        EXPECT_EQ(page->txtServerAdmin->text(), c.serverAdmin);
        if (c.bound) {
            EXPECT_EQ(page->ScopeNo(), c.tag);
        }
        sheet->close();
    }
}

TEST_F(PageFrameTest, AnEmptyPageWritesNothing)
{
    const std::string before = WorkingCopy();
    // The modification time is kept too, to prove that Apply did not even rewrite the same bytes.
    const auto stamp = std::filesystem::last_write_time(home.WorkingCopyPath("Alpha"));
    TestPage* page = Open(harness.Node(home, "Alpha", 9999));
    ASSERT_NE(page, nullptr);
    page->txtServerAdmin->setText("someone@example.test");
    sheet->Apply();
    Pump();
    EXPECT_EQ(WorkingCopy(), before);
    EXPECT_EQ(std::filesystem::last_write_time(home.WorkingCopyPath("Alpha")), stamp);
    // No node is told to refresh when nothing was written.
    EXPECT_TRUE(harness.snapIn->notifications.empty());
}

TEST_F(PageFrameTest, ApplySavesEnabledControlsRewritesBothFilesAndNotifiesTheNode)
{
    TestPage* page = OpenMain("Alpha");
    ASSERT_NE(page, nullptr);
    // The outer quotes are kept and the trailing blank is dropped, so the saved value is
    // "\"/srv/www\"".
    page->txtDocumentRoot->setText("\"/srv/www\" ");
    // Clearing the field removes the server-level ServerAdmin, while the Directory section keeps
    // its own, as the checks below show.
    page->txtServerAdmin->clear();
    // Blanks on both sides are trimmed, so the saved value is "/tmp/cache".
    page->txtCacheRoot->setText("  /tmp/cache ");
    page->cmbKeepAlive->setCurrentText("Off");
    // The Listen rows are saved whole even though the button is disabled.
    page->ports->lstListen->setCurrentItem(page->ports->lstListen->topLevelItem(1));
    // Row 1 is "Listen 8080". Removing it leaves only "Listen 80" in the written file, because
    // rows are saved one line each.
    RemoveSelectedListRow(page->ports->lstListen);
    sheet->Apply();
    Pump();

    EXPECT_EQ(SavedValue("DocumentRoot"), "\"/srv/www\"");
    EXPECT_EQ(SavedValue("ServerAdmin"), "#none#");
    EXPECT_EQ(SavedValue("ServerAdmin", home.NumberOf("Alpha", "<Directory")), "dir@example.test");
    EXPECT_EQ(SavedValue("CacheRoot"), "/tmp/cache");
    EXPECT_EQ(SavedValue("KeepAlive"), "Off");
    const std::string written = WorkingCopy();
    EXPECT_NE(written.find("DocumentRoot \"/srv/www\"\r\n"), std::string::npos);
    EXPECT_NE(written.find("Listen 80\r\n"), std::string::npos);
    EXPECT_EQ(written.find("Listen 8080"), std::string::npos);
    // The section-level addresses are "dir@…" and "files@…", so this search finds only a
    // server-level line.
    EXPECT_EQ(written.find("admin@example.test"), std::string::npos);

    // Exactly one notification is sent for the main server. It is keyed by the working copy path,
    // carries tag -1, is not a list item and asks for a tree refresh.
    ASSERT_EQ(harness.snapIn->notifications.size(), 1u);
    const Notification& note = harness.snapIn->notifications.front();
    EXPECT_EQ(note.key, home.WorkingCopyPath("Alpha"));
    EXPECT_EQ(note.tag, -1);
    EXPECT_FALSE(note.listItem);
    EXPECT_EQ(note.data, "RefreshTreeView");
    EXPECT_EQ(page->applies, std::vector<ApplyOutcome>{ApplyOutcome::Written});
    EXPECT_TRUE(messages.asked.empty());
}

// A value with a line break in it would split a line of the file (and other
// control characters are no better): the model refuses it, Apply says so
// and writes nothing, not even what was saved before it; the page keeps
// every edit, and the Apply after the value is mended writes them all.
TEST_F(PageFrameTest, AValueWithALineBreakIsRefusedAndApplySaysSo)
{
    // Each value holds a line break or another control character. The NUL case needs the explicit
    // length of 3, or the string would end at the NUL.
    for (const std::string& value : {std::string("a@example.test\nListen 81"), std::string("a\r"),
                                     std::string("a\0b", 3), std::string("a\vb"), std::string("a\x1b")}) {
        // Reinstalls the file each round, because the previous round's second Apply wrote to it.
        home.InstallWorkingCopy("Alpha", kAlphaConf);
        messages.asked.clear();
        harness.snapIn->notifications.clear();
        TestPage* page = OpenMain("Alpha");
        ASSERT_NE(page, nullptr);
        const std::string loaded = WorkingCopy();
        const std::string snapshot = Snapshot();
        // This DocumentRoot edit is valid, yet the refused Apply must not write it either.
        page->txtDocumentRoot->setText("/srv/www");
        page->txtServerAdmin->setText(QString::fromUtf8(value.data(), static_cast<int>(value.size())));
        sheet->Apply();
        Pump();

        EXPECT_EQ(page->applies, std::vector<ApplyOutcome>{ApplyOutcome::SaveRefused});
        ASSERT_EQ(messages.asked.size(), 1u);
        // The message text ends with the server's name in quotes.
        EXPECT_EQ(messages.asked.front().text, std::string(kTextValueLineBreak) + " (server \"Alpha\").");
        EXPECT_EQ(messages.asked.front().icon, MsgIcon::Error);
        EXPECT_EQ(WorkingCopy(), loaded);
        EXPECT_EQ(Snapshot(), snapshot);
        EXPECT_TRUE(harness.snapIn->notifications.empty());
        EXPECT_EQ(page->txtDocumentRoot->text(), "/srv/www");
        // Apply stays enabled because the page still holds the unsaved edits.
        EXPECT_TRUE(sheet->IsApplyEnabled());

        page->txtServerAdmin->setText("a@example.test");
        sheet->Apply();
        Pump();
        // The mended Apply writes both edits: the new ServerAdmin and the DocumentRoot kept from
        // before the refusal.
        EXPECT_EQ(page->applies, (std::vector<ApplyOutcome>{ApplyOutcome::SaveRefused, ApplyOutcome::Written}));
        EXPECT_EQ(SavedValue("ServerAdmin"), "a@example.test");
        EXPECT_EQ(SavedValue("DocumentRoot"), "\"/srv/www\"");
        EXPECT_FALSE(sheet->IsApplyEnabled());
        // Ends the sheet so the next value opens a fresh page.
        sheet->CancelSheet();
        Pump();
    }
}

TEST_F(PageFrameTest, ADisabledControlIsNotSaved)
{
    // CacheRoot is a 1.3.29 directive: disabled on the sample server.
    TestPage* page = OpenMain("Sample");
    ASSERT_NE(page, nullptr);
    ASSERT_FALSE(page->txtCacheRoot->isEnabled());
    page->txtCacheRoot->setText("/elsewhere");
    page->txtServerAdmin->setText("new@example.test");
    sheet->Apply();
    // Reads Sample's working copy directly, since SavedValue only ever reads Alpha.
    const std::string written = home.Read(FrameHome::WorkingCopyOf("Sample"));
    // The old CacheRoot line survives even though the disabled field was edited.
    EXPECT_NE(written.find("CacheRoot /var/cache/apache\r\n"), std::string::npos);
    EXPECT_NE(written.find("ServerAdmin new@example.test\r\n"), std::string::npos);
}

TEST_F(PageFrameTest, ApplyKeepsWhatOthersWroteSinceTheLoad)
{
    TestPage* page = OpenMain("Alpha");
    ASSERT_NE(page, nullptr);
    {
        // Another page (or a dialog) applies in between.
        ConfigFile other;
        other.SetFileName(home.WorkingCopyPath("Alpha"));
        ASSERT_TRUE(other.DeSerialize());
        ASSERT_EQ(other.UpdateDirective("ServerName", std::string("www.example.test"), ServerLevelNo), UpdateDone);
        ASSERT_TRUE(test::WriteFile(other));
        ASSERT_TRUE(test::Serialize(other));
    }
    page->txtServerAdmin->setText("new@example.test");
    sheet->Apply();
    // Apply writes its edit onto what is on disk now, so the other writer's ServerName stays.
    EXPECT_EQ(SavedValue("ServerName"), "www.example.test");
    EXPECT_EQ(SavedValue("ServerAdmin"), "new@example.test");
}

TEST_F(PageFrameTest, ASnapshotThatCannotBeReadBackWholeLeavesBothFilesAsTheyWere)
{
    for (const SnapshotDamage& damage : SnapshotDamages()) {
        SCOPED_TRACE(damage.what);
        // Each case begins with no snapshot and a fresh working copy. The damage is done after the
        // page has opened, between its load and its Apply.
        std::filesystem::remove_all(home.PathOf(FrameHome::SnapshotOf("Alpha")));
        home.InstallWorkingCopy("Alpha", kAlphaConf);
        harness.snapIn->notifications.clear();
        messages.asked.clear();
        TestPage* page = OpenMain("Alpha");
        ASSERT_NE(page, nullptr);
        damage.apply(home.PathOf(FrameHome::SnapshotOf("Alpha")));
        // Some damages may leave no regular file at all. This records which kind the case is, so
        // the check after Apply compares like with like.
        const bool hadSnapshot = std::filesystem::is_regular_file(home.PathOf(FrameHome::SnapshotOf("Alpha")));
        const std::string damaged = Snapshot();
        const std::string workingCopy = WorkingCopy();
        page->txtServerAdmin->setText("new@example.test");
        sheet->Apply();
        Pump();
        EXPECT_EQ(WorkingCopy(), workingCopy);
        EXPECT_EQ(std::filesystem::is_regular_file(home.PathOf(FrameHome::SnapshotOf("Alpha"))), hadSnapshot);
        EXPECT_EQ(Snapshot(), damaged);
        EXPECT_TRUE(harness.snapIn->notifications.empty());
        // The page learns that the reload failed, and the user gets one message titled "Corvale".
        EXPECT_EQ(page->applies, std::vector<ApplyOutcome>{ApplyOutcome::ReloadFailed});
        ASSERT_EQ(messages.asked.size(), 1u);
        EXPECT_EQ(messages.asked.front().title, "Corvale");
        sheet->close();
        Pump();
    }
}

TEST_F(PageFrameTest, AnEmptySnapshotOfAnEmptyConfigurationCanBeApplied)
{
    home.InstallWorkingCopy("Alpha", "");
    TestPage* page = OpenMain("Alpha");
    ASSERT_NE(page, nullptr);
    page->txtServerAdmin->setText("first@example.test");
    sheet->Apply();
    // On an empty file the new directive is written at server level as the only line, ending in
    // CRLF.
    EXPECT_EQ(WorkingCopy(), "ServerAdmin first@example.test\r\n");
    EXPECT_EQ(page->applies, std::vector<ApplyOutcome>{ApplyOutcome::Written});
}

// A file with no line of its own (none, or blank lines only) is still the
// user's file: OK and Apply with nothing edited leave its bytes alone.
TEST_F(PageFrameTest, NothingEditedKeepsAFileWithoutLines)
{
    // Three files that have bytes but no directive line, plus the truly empty file.
    const std::pair<const char*, std::string> files[] = {
        {"blank lines", "   \r\n\r\n \t \r\n"}, {"one line end", "\r\n"}, {"empty", ""}};
    for (const auto& [what, file] : files) {
        SCOPED_TRACE(what);
        home.InstallWorkingCopy("Alpha", file);
        const std::string installed = WorkingCopy();
        const std::string snapshot = Snapshot();
        // Each file is tried with Apply first and then with OK, each on a newly opened page.
        for (const bool ok : {false, true}) {
            TestPage* page = OpenMain("Alpha");
            ASSERT_NE(page, nullptr);
            ok ? sheet->Ok() : sheet->Apply();
            Pump();
            EXPECT_EQ(WorkingCopy(), installed) << (ok ? "OK" : "Apply");
            EXPECT_EQ(Snapshot(), snapshot) << (ok ? "OK" : "Apply");
            // Only the Apply round cancels the sheet afterwards; the OK round does not.
            if (!ok)
                sheet->CancelSheet();
            Pump();
        }
    }
}

TEST_F(PageFrameTest, AnEditAfterTheLoadEnablesApplyTheLoadItselfDoesNot)
{
    TestPage* page = OpenMain("Alpha");
    ASSERT_NE(page, nullptr);
    // Loading the values into the controls does not count as an edit.
    EXPECT_FALSE(page->IsChanged());
    EXPECT_FALSE(sheet->IsApplyEnabled());
    // Index 1 is "Off", a change from the loaded "On".
    page->cmbKeepAlive->setCurrentIndex(1);
    EXPECT_TRUE(sheet->IsApplyEnabled());
    sheet->Apply();
    // A successful Apply clears the pending state again.
    EXPECT_FALSE(sheet->IsApplyEnabled());
    page->txtPlain->setText("x");
    // Even a control with no declaration marks the page changed.
    EXPECT_TRUE(page->IsChanged());
}

TEST_F(PageFrameTest, F1ReleasedOpensHelpAtTheFocusedControlsContextId)
{
    TestPage* page = OpenMain("Alpha");
    ASSERT_NE(page, nullptr);
    // The sheet must be the active window, or setFocus would not move the focus and the check
    // below would fail.
    QApplication::setActiveWindow(sheet);
    struct Case {
        QWidget* control;
        Qt::KeyboardModifiers modifiers;
        std::uint32_t id;
    };
    // The ids are the help ids given to each control's declaration. Modifier keys do not change
    // the id. txtPlain has no declaration and opens help at id 0.
    const Case cases[] = {
        {page->txtDocumentRoot, Qt::NoModifier, 203},
        {page->txtDocumentRoot, Qt::ShiftModifier, 203},
        {page->cmbKeepAlive, Qt::ControlModifier, 212},
        {page->txtPlain, Qt::NoModifier, 0},
    };
    for (const Case& c : cases) {
        help.requests.clear();
        c.control->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), c.control);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_F1, c.modifiers);
        QApplication::sendEvent(c.control, &press);
        EXPECT_TRUE(help.requests.empty()) << "help opens on key-up only";
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_F1, c.modifiers);
        QApplication::sendEvent(c.control, &release);
        ASSERT_EQ(help.requests.size(), 1u);
        EXPECT_EQ(help.requests.front().helpFile, home.PathOf("Corvale.chm"));
        EXPECT_EQ(help.requests.front().contextId, c.id);
    }
    help.requests.clear();
    // Releasing a key other than F1 asks for no help.
    QKeyEvent other(QEvent::KeyRelease, Qt::Key_F2, Qt::NoModifier);
    QApplication::sendEvent(page->txtDocumentRoot, &other);
    EXPECT_TRUE(help.requests.empty());
}

TEST_F(PageFrameTest, TooltipsAreTitledWithTheTagAndTextedFromTheCatalogue)
{
    TestPage* page = OpenMain("Alpha");
    ASSERT_NE(page, nullptr);
    DirectiveTooltips& tips = page->Tooltips();
    struct Case {
        QWidget* control;
        const char* title;
        const char* text;
    };
    // The title is the control's Tag and the text is the catalogue's entry. A Tag the catalogue
    // lacks still gets a tip, with empty text.
    const Case cases[] = {
        {page->txtDocumentRoot, "DocumentRoot", "The folder from which the server serves documents."},
        // The title keeps the Tag as it stands.
        {page->txtCacheRoot, " CacheRoot ", "The folder of the disk cache."},
        {page->txtUnknown, "NotInCatalogue", ""},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(tips.IsShown(c.control));
        PointerEnters(c.control);
        ASSERT_TRUE(tips.IsShown(c.control));
        const BalloonTip* tip = tips.TipOf(c.control);
        EXPECT_EQ(tip->Title(), c.title);
        EXPECT_EQ(tip->TipText(), c.text);
        EXPECT_EQ(tip->Style(), TTBalloon);
        EXPECT_EQ(tip->Icon(), TTIconInfo);
        EXPECT_NE(tip->Window(), nullptr);
    }
    // A tip once made is not made again while it stands.
    QWidget* window = tips.TipOf(page->txtDocumentRoot)->Window();
    PointerEnters(page->txtDocumentRoot);
    EXPECT_EQ(tips.TipOf(page->txtDocumentRoot)->Window(), window);

    // A combo box's tip comes with the focus, not the pointer.
    PointerEnters(page->cmbKeepAlive);
    EXPECT_FALSE(tips.IsShown(page->cmbKeepAlive));
    QFocusEvent focus(QEvent::FocusIn);
    QApplication::sendEvent(page->cmbKeepAlive, &focus);
    EXPECT_TRUE(tips.IsShown(page->cmbKeepAlive));

    // The pointer over a control is not over the page's surface.
    QMouseEvent overLabel(QEvent::MouseMove, page->lblDocumentRoot->geometry().center(),
                          page->mapToGlobal(page->lblDocumentRoot->geometry().center()), Qt::NoButton,
                          Qt::NoButton, Qt::NoModifier);
    // After the checks above, the DocumentRoot tip is still shown when the pointer moves over its
    // label.
    QApplication::sendEvent(page, &overLabel);
    EXPECT_TRUE(tips.IsShown(page->txtDocumentRoot));

    // Moving over the bare surface hides every tip and drops its window. Entering a control again
    // then makes a new one.
    ASSERT_TRUE(PointerOverSurface(page));
    for (const Case& c : cases) {
        EXPECT_FALSE(tips.IsShown(c.control));
        EXPECT_EQ(tips.TipOf(c.control)->Window(), nullptr);
    }
    PointerEnters(page->txtDocumentRoot);
    EXPECT_TRUE(tips.IsShown(page->txtDocumentRoot));
}

TEST_F(PageFrameTest, APageOnAFilesItemBindsItsSectionAndNotifiesTheItem)
{
    const std::int32_t files = home.NumberOf("Alpha", "<Files");
    ASSERT_GT(files, 0);
    // Both pages are in the sheet, but only the TestFilesPage binds the Files section.
    harness.Register<TestFilesPage>("ppgFiles", "File Security");
    harness.Register<TestPage>("ppgOther", "Other");
    ScopeNode& main = harness.MainServerNode(home, "Alpha");
    sheet = harness.OpenFilesItem(home, "Alpha", main, files);
    ASSERT_NE(sheet, nullptr);
    auto* page = PageHarness::PageOf<TestFilesPage>(sheet, 0);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->IsBound());
    EXPECT_EQ(page->txtServerAdmin->text(), "files@example.test");
    // A Files item is not a scope item, so the selection state holds none.
    EXPECT_EQ(page->State().selectedScopeItem, nullptr);
    // A page that does not take Files items stays empty on one.
    EXPECT_FALSE(PageHarness::PageOf<TestPage>(sheet, 1)->IsBound());

    page->txtServerAdmin->setText("changed@example.test");
    sheet->Apply();
    Pump();
    ASSERT_EQ(harness.snapIn->notifications.size(), 1u);
    const Notification& note = harness.snapIn->notifications.front();
    // The notification names the list item by the Files section's number rather than the -1 of the
    // main server.
    EXPECT_TRUE(note.listItem);
    EXPECT_EQ(note.key, home.WorkingCopyPath("Alpha"));
    EXPECT_EQ(note.tag, files);
    EXPECT_EQ(SavedValue("ServerAdmin", files), "changed@example.test");
}

}  // namespace
}  // namespace corvale::test::page_frame_test
