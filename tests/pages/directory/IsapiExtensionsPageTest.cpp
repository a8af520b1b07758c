#include "DirectoryPagesKit.h"

#include <functional>
#include <map>

namespace corvale::test {
namespace {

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
    IsapiExtensionsPage* Open() { return OpenPageOn<IsapiExtensionsPage>(""); }
};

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
    EXPECT_EQ(Rows(page->lstvISAPIFiles), (QStringList{"a.dll", "\"C:/Program Files/x y.dll\""}));
    EXPECT_EQ(ControlText(page->cmbISAPIFakeAsync), "on");
    EXPECT_EQ(ControlText(page->cmbISAPILogNotSupported), "");
    EXPECT_EQ(ControlText(page->txtISAPIReadAheadBuffer), "49152");
    EXPECT_EQ(ControlText(page->cmbISAPIAppendLogToErrors), "Off extra");
    Apply();
    EXPECT_EQ(WorkingCopy(), canonical);
}

TEST_F(IsapiExtensionsPageTest, EachEditWritesItsDirectiveAndNothingElse)
{
    struct Case {
        const char* what;
        std::function<void(IsapiExtensionsPage&, ModalScript&)> edit;
        const char* directive;
        std::vector<std::string> lines;
    };
    auto select = [](QTreeWidget* list, int row) { list->setCurrentItem(list->topLevelItem(row)); };
    const std::vector<Case> cases = {
        {"a file added, selected and focused", [](auto& p, auto& m) {
             m.Then(FillAndOk({{"txtCacheFile", "b.dll"}}));
             p.CmdAdd->click();
             EXPECT_EQ(p.lstvISAPIFiles->selectedItems(), QList{p.lstvISAPIFiles->topLevelItem(2)});
             EXPECT_EQ(p.lstvISAPIFiles->currentItem(), p.lstvISAPIFiles->topLevelItem(2));
             EXPECT_EQ(p.window()->focusWidget(), p.lstvISAPIFiles);
         }, "ISAPICacheFile",
         {"ISAPICacheFile a.dll \"C:/Program Files/x y.dll\" b.dll", "ISAPICacheFile second.dll"}},
        {"a path with blanks typed bare is quoted", [](auto& p, auto& m) {
             m.Then(FillAndOk({{"txtCacheFile", "C:/my dir/c.dll"}}));
             p.CmdAdd->click();
         }, "ISAPICacheFile",
         {"ISAPICacheFile a.dll \"C:/Program Files/x y.dll\" \"C:/my dir/c.dll\"", "ISAPICacheFile second.dll"}},
        {"rows swapped", [&](auto& p, auto&) {
             select(p.lstvISAPIFiles, 1);
             p.cmdUp->click();
         }, "ISAPICacheFile", {"ISAPICacheFile \"C:/Program Files/x y.dll\" a.dll", "ISAPICacheFile second.dll"}},
        {"up on the first row still focuses the list", [&](auto& p, auto&) {
             select(p.lstvISAPIFiles, 0);
             p.CmdAdd->setFocus();
             p.cmdUp->click();
             EXPECT_EQ(p.window()->focusWidget(), p.lstvISAPIFiles);
         }, "ISAPICacheFile",
         {"ISAPICacheFile a.dll \"C:/Program Files/x y.dll\"", "ISAPICacheFile second.dll"}},
        {"down on the last row still focuses the list", [&](auto& p, auto&) {
             select(p.lstvISAPIFiles, 1);
             p.CmdAdd->setFocus();
             p.cmdDown->click();
             EXPECT_EQ(p.lstvISAPIFiles->currentItem(), p.lstvISAPIFiles->topLevelItem(1));
             EXPECT_EQ(p.window()->focusWidget(), p.lstvISAPIFiles);
         }, "ISAPICacheFile",
         {"ISAPICacheFile a.dll \"C:/Program Files/x y.dll\"", "ISAPICacheFile second.dll"}},
        {"every row removed", [&](auto& p, auto&) {
             for (int i = 0; i < 2; ++i) {
                 select(p.lstvISAPIFiles, 0);
                 p.CmdRemove->click();
             }
         }, "ISAPICacheFile", {"ISAPICacheFile second.dll"}},
        {"fake async typed in lower case", [](auto& p, auto&) { Type(p.cmbISAPIFakeAsync, " off "); },
         "ISAPIFakeAsync", {"ISAPIFakeAsync off"}},
        {"fake async cleared", [](auto& p, auto&) { Type(p.cmbISAPIFakeAsync, ""); }, "ISAPIFakeAsync", {}},
        {"log not supported added", [](auto& p, auto&) { Type(p.cmbISAPILogNotSupported, "On"); },
         "ISAPILogNotSupported", {"ISAPILogNotSupported On"}},
        {"buffer", [](auto& p, auto&) { Type(p.txtISAPIReadAheadBuffer, "8192"); }, "ISAPIReadAheadBuffer",
         {"ISAPIReadAheadBuffer 8192"}},
        {"append to query", [](auto& p, auto&) { Type(p.cmbISAPIAppendLogToQuery, "Off"); },
         "ISAPIAppendLogToQuery", {"ISAPIAppendLogToQuery Off"}},
        {"append to errors", [](auto& p, auto&) { Type(p.cmbISAPIAppendLogToErrors, "On"); },
         "ISAPIAppendLogToErrors", {"ISAPIAppendLogToErrors On"}},
    };
    const std::vector<std::string> all = {"ISAPICacheFile",        "ISAPIFakeAsync",       "ISAPILogNotSupported",
                                          "ISAPIReadAheadBuffer", "ISAPIAppendLogToQuery", "ISAPIAppendLogToErrors"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        home.InstallWorkingCopy("Alpha", kConf);
        IsapiExtensionsPage* page = Open();
        ASSERT_NE(page, nullptr);
        std::map<std::string, std::vector<std::string>> before;
        for (const std::string& name : all)
            before[name] = Lines(name);
        c.edit(*page, modals);
        Apply();
        for (const std::string& name : all)
            EXPECT_EQ(Lines(name), name == c.directive ? c.lines : before[name]) << name;
        // The virtual host's own line is not the server level's.
        EXPECT_NE(WorkingCopy().find("ISAPIFakeAsync off\r\n</VirtualHost>"), std::string::npos);
    }
}

TEST_F(IsapiExtensionsPageTest, TheDialogRefusesAnEmptyNameAndCancelAddsNothing)
{
    IsapiExtensionsPage* page = Open();
    ASSERT_NE(page, nullptr);
    modals.Then([&](QDialog& dialog) {
        auto& entry = dynamic_cast<IsapiCacheFileDialog&>(dialog);
        EXPECT_EQ(entry.windowTitle(), "Add ISAPI Extensions");
        entry.cmdOk->click();
        EXPECT_EQ(messages.Count("Please specify Cache file name"), 1);
        EXPECT_TRUE(entry.isVisible());
        entry.txtCacheFile->setText("z.dll");
        entry.CmdCancel->click();
    });
    page->CmdAdd->click();
    EXPECT_EQ(page->lstvISAPIFiles->topLevelItemCount(), 2);
    Apply();
    EXPECT_EQ(WorkingCopy(), canonical);
}

}  // namespace
}  // namespace corvale::test
