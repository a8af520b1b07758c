/*
 * Drives the ISAPI Extensions page at a Windows server's server level through the shared
 * directory-page fixture, and checks what its Apply writes back to the working copy. kConf gives
 * the page two ISAPICacheFile lines, a comment, the other ISAPI directives and a virtual host with
 * its own ISAPIFakeAsync, so each test can tell the lines the page owns from those it must leave
 * alone. A test opens the page with Open and drives controls by object name. When a click shows an
 * entry dialog, the answer is queued on modals before that click. The test then calls Apply and
 * compares either each directive's lines or the whole working copy with the fixture's canonical
 * text.
 */
#include "DirectoryPagesKit.h"

#include <functional>
#include <map>

namespace corvale::test::isapi_extensions_page_test {
namespace {

// Only the first ISAPICacheFile line feeds the list: its two parameters become two rows, while the
// second.dll line stays as written through every edit. The trailing "extra" on
// ISAPIAppendLogToErrors shows that a box holds every word after the directive name as one text.
const std::string kConf = Crlf({
    "ServerRoot \"C:/Apache\"",
    "ISAPICacheFile a.dll \"C:/Program Files/x y.dll\"",
    "# a comment between",
    "ISAPICacheFile second.dll",
    "ISAPIFakeAsync on",
    "ISAPIReadAheadBuffer 49152",
    "ISAPIAppendLogToErrors Off extra",
    "<VirtualHost *>",
    "ISAPIFakeAsync off",
    "</VirtualHost>",
});

class IsapiExtensionsPageTest : public DirectoryPageFixture {
protected:
    void SetUp() override
    {
        InstallServer(kConf, false, "Windows");
        harness.Register<IsapiExtensionsPage>("ppgISAPIExtensions", "ISAPI Extensions");
    }
    // The tests assert that the returned page is not null before they use it.
    IsapiExtensionsPage* Open() { return OpenPageOn<IsapiExtensionsPage>(""); }
};

// Looks the list up again by object name on each call, so the pointer matches the page a test has
// just opened.
QTreeWidget* Files(const QWidget& page)
{
    return ControlOf<QTreeWidget>(page, "lstvISAPIFiles");
}

// Takes column 0 of each top-level row in row order, which is the order the expected lines list
// the parameters.
QStringList Rows(const QTreeWidget* list)
{
    QStringList rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        rows << list->topLevelItem(i)->text(0);
    return rows;
}

TEST_F(IsapiExtensionsPageTest, LoadShowsTheServerLevelAndAnApplyWithoutEditsKeepsEveryByte)
{
    IsapiExtensionsPage* page = Open();
    ASSERT_NE(page, nullptr);
    // The quoted path loads as one row with its quotes kept, so an unedited write needs no
    // requoting to match the file.
    EXPECT_EQ(Rows(Files(*page)), (QStringList{"a.dll", "\"C:/Program Files/x y.dll\""}));
    EXPECT_EQ(TextOf(*page, "cmbISAPIFakeAsync"), "on");
    // ISAPILogNotSupported is absent from kConf, so its box loads empty.
    EXPECT_EQ(TextOf(*page, "cmbISAPILogNotSupported"), "");
    EXPECT_EQ(TextOf(*page, "txtISAPIReadAheadBuffer"), "49152");
    // Both words after the directive name land in the one box.
    EXPECT_EQ(TextOf(*page, "cmbISAPIAppendLogToErrors"), "Off extra");
    Apply();
    // With nothing edited, Apply must leave every byte as it was, including the comment and the
    // virtual host.
    EXPECT_EQ(WorkingCopy(), canonical);
}

// Each case starts from a fresh copy of kConf and records every ISAPI directive's lines. It then
// runs one edit and applies it. Afterwards only the case's own directive may differ, and it must
// match the listed lines exactly.
TEST_F(IsapiExtensionsPageTest, EachEditWritesItsDirectiveAndNothingElse)
{
    struct Case {
        const char* what;
        std::function<void(IsapiExtensionsPage&, ModalScript&)> edit;
        const char* directive;
        std::vector<std::string> lines;
    };
    // Making a row current also selects it, and the move and remove buttons in the cases act on
    // that row.
    auto select = [](QWidget& page, int row) { Files(page)->setCurrentItem(Files(page)->topLevelItem(row)); };
    const std::vector<Case> cases = {
        {"a file added, selected and focused", [](auto& p, auto& m) {
             // The answer is queued before the click because the entry dialog is modal: the click
             // returns only after the dialog closes.
             m.Then(FillAndOk({{"txtCacheFile", "b.dll"}}));
             Click(p, "CmdAdd");
             // The new row follows the two loaded ones at index 2, and it must be both the only
             // selected row and the current one.
             EXPECT_EQ(Files(p)->selectedItems(), QList{Files(p)->topLevelItem(2)});
             EXPECT_EQ(Files(p)->currentItem(), Files(p)->topLevelItem(2));
             EXPECT_EQ(p.window()->focusWidget(), Files(p));
         }, "ISAPICacheFile",
         {"ISAPICacheFile a.dll \"C:/Program Files/x y.dll\" b.dll", "ISAPICacheFile second.dll"}},
        {"a path with blanks typed bare is quoted", [](auto& p, auto& m) {
             // The blanks in the typed path make the page wrap it in quotes when it writes the
             // line.
             m.Then(FillAndOk({{"txtCacheFile", "C:/my dir/c.dll"}}));
             Click(p, "CmdAdd");
         }, "ISAPICacheFile",
         {"ISAPICacheFile a.dll \"C:/Program Files/x y.dll\" \"C:/my dir/c.dll\"", "ISAPICacheFile second.dll"}},
        {"rows swapped", [&](auto& p, auto&) {
             // Moving row 1 up swaps the two parameters of the first line; the second.dll line is
             // unchanged.
             select(p, 1);
             Click(p, "cmdUp");
         }, "ISAPICacheFile", {"ISAPICacheFile \"C:/Program Files/x y.dll\" a.dll", "ISAPICacheFile second.dll"}},
        {"up on the first row still focuses the list", [&](auto& p, auto&) {
             select(p, 0);
             // Focus is moved to another control first, so the check proves that Up puts focus
             // back on the list even when there is no row above.
             ControlOf(p, "CmdAdd")->setFocus();
             Click(p, "cmdUp");
             EXPECT_EQ(p.window()->focusWidget(), Files(p));
         }, "ISAPICacheFile",
         {"ISAPICacheFile a.dll \"C:/Program Files/x y.dll\"", "ISAPICacheFile second.dll"}},
        {"down on the last row still focuses the list", [&](auto& p, auto&) {
             select(p, 1);
             ControlOf(p, "CmdAdd")->setFocus();
             Click(p, "cmdDown");
             // At the last row, Down keeps index 1 current and leaves the line as it was.
             EXPECT_EQ(Files(p)->currentItem(), Files(p)->topLevelItem(1));
             EXPECT_EQ(p.window()->focusWidget(), Files(p));
         }, "ISAPICacheFile",
         {"ISAPICacheFile a.dll \"C:/Program Files/x y.dll\"", "ISAPICacheFile second.dll"}},
        {"every row removed", [&](auto& p, auto&) {
             // Row 0 is selected again on each pass because removing a row shifts the next one up.
             // With both rows gone the first line is dropped, and the second.dll line remains.
             for (int i = 0; i < 2; ++i) {
                 select(p, 0);
                 Click(p, "CmdRemove");
             }
         }, "ISAPICacheFile", {"ISAPICacheFile second.dll"}},
        {"fake async typed in lower case", [](auto& p, auto&) { TypeIn(p, "cmbISAPIFakeAsync", " off "); },
         "ISAPIFakeAsync", {"ISAPIFakeAsync off"}},
        {"fake async cleared", [](auto& p, auto&) { TypeIn(p, "cmbISAPIFakeAsync", ""); }, "ISAPIFakeAsync", {}},
        {"log not supported added", [](auto& p, auto&) { TypeIn(p, "cmbISAPILogNotSupported", "On"); },
         "ISAPILogNotSupported", {"ISAPILogNotSupported On"}},
        {"buffer", [](auto& p, auto&) { TypeIn(p, "txtISAPIReadAheadBuffer", "8192"); }, "ISAPIReadAheadBuffer",
         {"ISAPIReadAheadBuffer 8192"}},
        {"append to query", [](auto& p, auto&) { TypeIn(p, "cmbISAPIAppendLogToQuery", "Off"); },
         "ISAPIAppendLogToQuery", {"ISAPIAppendLogToQuery Off"}},
        {"append to errors", [](auto& p, auto&) { TypeIn(p, "cmbISAPIAppendLogToErrors", "On"); },
         "ISAPIAppendLogToErrors", {"ISAPIAppendLogToErrors On"}},
    };
    // Every directive the page edits. Each case compares all of them, so an edit that leaks into
    // another directive fails the case.
    const std::vector<std::string> all = {"ISAPICacheFile",        "ISAPIFakeAsync",       "ISAPILogNotSupported",
                                          "ISAPIReadAheadBuffer", "ISAPIAppendLogToQuery", "ISAPIAppendLogToErrors"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Reinstalling kConf undoes the previous case's Apply, so the cases do not depend on each
        // other.
        home.InstallWorkingCopy("Alpha", kConf);
        IsapiExtensionsPage* page = Open();
        ASSERT_NE(page, nullptr);
        std::map<std::string, std::vector<std::string>> before;
        for (const std::string& name : all)
            before[name] = Lines(name);
        c.edit(*page, modals);
        Apply();
        // For the case's own directive the expected list is exact: " off " must be written
        // trimmed, and an emptied FakeAsync box must leave no line at all.
        for (const std::string& name : all)
            EXPECT_EQ(Lines(name), name == c.directive ? c.lines : before[name]) << name;
        // The virtual host's own line is not the server level's.
        EXPECT_NE(WorkingCopy().find("ISAPIFakeAsync off\r\n</VirtualHost>"), std::string::npos);
    }
}

// OK with an empty name must raise exactly one message and keep the entry open. A name typed and
// then cancelled adds no row, so the list keeps two rows and Apply writes the original bytes.
TEST_F(IsapiExtensionsPageTest, TheDialogRefusesAnEmptyNameAndCancelAddsNothing)
{
    IsapiExtensionsPage* page = Open();
    ASSERT_NE(page, nullptr);
    modals.Then([&](QDialog& entry) {
        EXPECT_EQ(entry.windowTitle(), "Add ISAPI Extensions");
        Click(entry, "cmdOk");
        EXPECT_EQ(messages.Count("Please specify Cache file name"), 1);
        EXPECT_TRUE(entry.isVisible());
        Type(entry, "txtCacheFile", "z.dll");
        Click(entry, "CmdCancel");
    });
    Click(*page, "CmdAdd");
    EXPECT_EQ(Files(*page)->topLevelItemCount(), 2);
    Apply();
    EXPECT_EQ(WorkingCopy(), canonical);
}

}  // namespace
}  // namespace corvale::test::isapi_extensions_page_test
