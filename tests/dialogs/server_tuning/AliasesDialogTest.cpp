// The aliases dialog opened directly on a model, as its opener hands it
// over; and what it writes, Apache accepts.

#include "support/SettingsDialogFixture.h"

#include "connections/CommandRunner.h"
#include "connections/SyntaxCheck.h"
#include "connections/WizardRecord.h"
#include "dialogs/server_tuning/AliasesDialog.h"
#include "support/ApacheReads.h"
#include "support/LineEndRows.h"
#include "support/ModelTestKit.h"

#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include <filesystem>
#include <functional>
#include <map>

namespace corvale::test::aliases_dialog_test {
namespace {

using Lines = std::vector<std::string>;

// Eight lines of the server scope. A lowercase "alias" line is still listed as an Alias, one path
// holds a blank inside quotes, and the AliasMatch regex holds alternations. ScriptAliasMatch
// appears only inside the VirtualHost block, so that list is empty at server level and has one row
// on the host. ServerAdmin is an unrelated line that every save must leave in place.
const Lines kAliases = {
    "Alias /icons/ \"/usr/share/apache2/icons/\"",
    "alias /docs /srv/docs",
    "AliasMatch ^/manual(?:/(?:de|en))?(/.*)?$ /usr/share/doc/manual$1",
    "ScriptAlias /cgi-bin/ \"/usr/lib/cgi bin/\"",
    "ServerAdmin root@localhost",
    "<VirtualHost *:80>",
    "ScriptAliasMatch ^/cgi/(.*) /srv/cgi/$1",
    "</VirtualHost>",
};

// Every test of this fixture starts from kAliases with CRLF line ends. A test that needs another
// file calls Install again, and the new file replaces this one.
class AliasesDialogTest : public SettingsDialogFixture {
protected:
    void SetUp() override { Install(CrlfLines(kAliases)); }
};

TEST_F(AliasesDialogTest, LoadsEveryLineOfTheScopeWithItsQuotes)
{
    // An empty scope opens the dialog on the server level. The "<VirtualHost" open below finds the
    // ScriptAliasMatch row that exists only inside that block.
    auto dialog = Open<AliasesDialog>("");
    EXPECT_EQ(dialog->windowTitle(), "Aliases");
    // Rows joins a row's columns with " | ". The path column keeps the quotes as the file has
    // them.
    EXPECT_EQ(Rows(ControlOf<QTreeWidget>(dialog, "lstvAlias")),
              (Lines{"/icons/ | \"/usr/share/apache2/icons/\"", "/docs | /srv/docs"}));
    EXPECT_EQ(Rows(ControlOf<QTreeWidget>(dialog, "lstvAliasMatch")),
              (Lines{"^/manual(?:/(?:de|en))?(/.*)?$ | /usr/share/doc/manual$1"}));
    EXPECT_EQ(Rows(ControlOf<QTreeWidget>(dialog, "lstvScriptAlias")), (Lines{"/cgi-bin/ | \"/usr/lib/cgi bin/\""}));
    EXPECT_TRUE(Rows(ControlOf<QTreeWidget>(dialog, "lstvScriptAliasMatch")).empty());
    // Apply starts disabled, because filling the lists on open is not an edit.
    EXPECT_FALSE(ControlOf<QPushButton>(dialog, "cmdApply")->isEnabled());
    auto host = Open<AliasesDialog>("<VirtualHost");
    EXPECT_EQ(Rows(ControlOf<QTreeWidget>(host, "lstvScriptAliasMatch")), (Lines{"^/cgi/(.*) | /srv/cgi/$1"}));
}

// OkEachCase is given the starting file and the cases, each with an edit and the full file
// expected after OK. The first case expects OK alone to write back the same lines.
TEST_F(AliasesDialogTest, SavesOnlyWhatWasEditedAndKeepsQuotes)
{
    const Lines conf = kAliases;
    const struct {
        const char* what;
        std::function<void(AliasesDialog&, ModalScript&)> edit;
        Lines expected;
    } cases[] = {
        {"nothing edited", [](AliasesDialog&, ModalScript&) {}, conf},
        {"an alias added to a path with a blank",
         [](AliasesDialog& d, ModalScript& m) {
             // The handler is queued on the ModalScript before the click that shows the entry.
             // FillAndOk builds a handler that fills the named boxes and presses OK. The path has
             // a blank, so it is quoted, and the new line goes right after the last Alias line,
             // kAliases[1].
             m.Then(FillAndOk({{"txtAliasName", "/files"}, {"txtAliasPath", "/srv/my files"}}));
             Click(d, "CmdAdd");
         },
         {kAliases[0], kAliases[1], "Alias /files \"/srv/my files\"", kAliases[2], kAliases[3], kAliases[4],
          kAliases[5], kAliases[6], kAliases[7]}},
        {"the quoted alias edited keeps its quotes",
         [](AliasesDialog& d, ModalScript& m) {
             // Row 0 is the quoted /icons/ alias. The entry receives its path without quotes, and
             // after only the name changes, the path is written back inside quotes.
             Select(ControlOf<QTreeWidget>(d, "lstvAlias"), 0);
             m.Then([](QDialog& shown) {
                 auto& entry = dynamic_cast<AliasEntryDialog&>(shown);
                 EXPECT_EQ(entry.windowTitle(), "Edit Alias");
                 EXPECT_EQ(ControlOf<QLineEdit>(entry, "txtAliasPath")->text(), "/usr/share/apache2/icons/");
                 FillAndOk(entry, {{"txtAliasName", "/img/"}});
             });
             Click(d, "cmdEdit");
         },
         Replaced(conf, kAliases[0], "Alias /img/ \"/usr/share/apache2/icons/\"")},
        {"the script alias removed",
         [](AliasesDialog& d, ModalScript&) {
             // Index 2 is the ScriptAlias tab. CmdRemove acts on the shown tab's list, so the tab
             // is set before the row is selected and removed.
             ControlOf<QTabWidget>(d, "SSTabAlias")->setCurrentIndex(2);
             Select(ControlOf<QTreeWidget>(d, "lstvScriptAlias"), 0);
             Click(d, "CmdRemove");
         },
         Without(conf, kAliases[3])},
    };
    OkEachCase<AliasesDialog>(kAliases, cases);
}

// A column shows each value as Apache reads it, as the Edit box does; one
// read with a blank at either end shows as the file has it, in its quotes, so
// it cannot pass for the value without the blank. The box shows the blank.
TEST_F(AliasesDialogTest, AListShowsTheValueApacheReadsAndABlankAtItsEndInItsQuotes)
{
    // Each row gives a file line, what the alias and path columns show, and what the Edit box
    // holds. A quoted value with a blank or tab at one end keeps its quotes in the column. A
    // quoted value without one, such as "/srv/www/trail" or "/srv/a b", shows bare. In every row
    // the box drops the quotes.
    const struct {
        const char* line;
        const char* alias;
        const char* path;
        const char* pathInTheBox;
    } rows[] = {
        {"Alias /trail/ \"/srv/www/trail \"", "/trail/", "\"/srv/www/trail \"", "/srv/www/trail "},
        {"Alias /bare/ \"/srv/www/trail\"", "/bare/", "/srv/www/trail", "/srv/www/trail"},
        {"Alias \" /lead\" \"/srv/a b\"", "\" /lead\"", "/srv/a b", "/srv/a b"},
        {"Alias /tab/ \"/srv/tab\t\"", "/tab/", "\"/srv/tab\t\"", "/srv/tab\t"},
        {"Alias /docs /srv/docs", "/docs", "/srv/docs", "/srv/docs"},
    };
    Lines conf;
    for (const auto& row : rows)
        conf.push_back(row.line);
    // Installing these five lines replaces the fixture's file. The list must then hold one row per
    // entry, which the next assertion checks before rows is indexed by list row.
    Install(CrlfLines(conf));
    auto dialog = Open<AliasesDialog>("");
    auto* list = ControlOf<QTreeWidget>(dialog, "lstvAlias");
    ASSERT_EQ(list->topLevelItemCount(), static_cast<int>(std::size(rows)));
    // Reads a cell as the view paints it. It uses the styled delegate's displayText when the index
    // has one and falls back to the raw item data, so any rewriting done by the delegate is what
    // gets compared.
    const auto shown = [&](int row, int column) {
        const QModelIndex index = list->model()->index(row, column);
        const auto* delegate = qobject_cast<QStyledItemDelegate*>(list->itemDelegateForIndex(index));
        return (delegate ? delegate->displayText(index.data(), QLocale()) : index.data().toString()).toStdString();
    };
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const auto& row = rows[i];
        SCOPED_TRACE(row.line);
        EXPECT_EQ(shown(i, 0), row.alias);
        EXPECT_EQ(shown(i, 1), row.path);
        Select(list, i);
        std::string inTheBox;
        // The handler is queued before cmdEdit opens the entry. It copies the path box and
        // cancels, so no row changes between iterations, and the box text is compared only after
        // Pump.
        modals.Then([&](QDialog& entry) {
            inTheBox = ControlOf<QLineEdit>(entry, "txtAliasPath")->text().toStdString();
            Click(entry, "CmdCancel");
        });
        Click(*dialog, "cmdEdit");
        Pump();
        EXPECT_EQ(inTheBox, row.pathInTheBox);
    }
}

// Each list is saved in place: Apache takes the first alias that matches,
// so an Alias written after the ScriptAlias that covers it would never match.
TEST_F(AliasesDialogTest, RowsAreSavedInPlaceAndQuotedByTheOneRule)
{
    // The bare "Alias" line has no arguments and is not listed. The Alias on /cgi-bin/special
    // comes before the ScriptAlias covering /cgi-bin/, so a row added to either list must be
    // placed with its own kind.
    const Lines conf = {"Alias /cgi-bin/special /srv/special", "ScriptAlias /cgi-bin/ /usr/lib/cgi-bin/",
                        "Alias", "<VirtualHost *:80>", "</VirtualHost>"};
    const struct {
        const char* what;
        std::function<void(AliasesDialog&, ModalScript&)> edit;
        Lines expected;
    } cases[] = {
        {"an alias added goes after the last Alias line",
         [](AliasesDialog& d, ModalScript& m) {
             EXPECT_EQ(Rows(ControlOf<QTreeWidget>(d, "lstvAlias")), Lines{"/cgi-bin/special | /srv/special"});
             m.Then(FillAndOk({{"txtAliasName", "/img"}, {"txtAliasPath", "/srv/img"}}));
             Click(d, "CmdAdd");
         },
         // The bare Alias line is not listed, and stays as it is.
         {"Alias /cgi-bin/special /srv/special", "Alias /img /srv/img", "ScriptAlias /cgi-bin/ /usr/lib/cgi-bin/",
          "Alias", "<VirtualHost *:80>", "</VirtualHost>"}},
        {"a row added to a list the version check disabled is written",
         [](AliasesDialog& d, ModalScript& m) {
             // The AliasMatch list is disabled here, yet the row added while its tab is shown is
             // still written. With no AliasMatch line in the file, the new line goes after the
             // last server-scope line, "Alias", and before the VirtualHost block.
             ControlOf<QTreeWidget>(d, "lstvAliasMatch")->setEnabled(false);
             ControlOf<QTabWidget>(d, "SSTabAlias")->setCurrentIndex(1);
             m.Then(FillAndOk({{"txtAliasName", "^/old/(.*)"}, {"txtAliasPath", "/srv/new/$1"}}));
             Click(d, "CmdAdd");
         },
         {"Alias /cgi-bin/special /srv/special", "ScriptAlias /cgi-bin/ /usr/lib/cgi-bin/", "Alias",
          "AliasMatch ^/old/(.*) /srv/new/$1", "<VirtualHost *:80>", "</VirtualHost>"}},
        {"a typed quote is escaped inside the quotes",
         [](AliasesDialog& d, ModalScript& m) {
             ControlOf<QTabWidget>(d, "SSTabAlias")->setCurrentIndex(2);
             // The typed path holds quotes and a blank. It is written inside quotes with each
             // inner quote escaped by a backslash, and placed right after the existing ScriptAlias
             // line.
             m.Then(FillAndOk({{"txtAliasName", "/cgi"}, {"txtAliasPath", "/srv/\"odd\" cgi/"}}));
             Click(d, "CmdAdd");
         },
         {"Alias /cgi-bin/special /srv/special", "ScriptAlias /cgi-bin/ /usr/lib/cgi-bin/",
          "ScriptAlias /cgi \"/srv/\\\"odd\\\" cgi/\"", "Alias", "<VirtualHost *:80>", "</VirtualHost>"}},
    };
    OkEachCase<AliasesDialog>(conf, cases);
}

// Edit and Remove act on the shown tab's list and wait for a row chosen
// there: a click on a row enables them, another tab without one disables
// them, and removing the last row leaves nothing to act on.
TEST_F(AliasesDialogTest, EditAndRemoveWaitForARowOfTheShownTab)
{
    auto dialog = Open<AliasesDialog>("");
    // Returns the enabled state of Edit and Remove as one pair, so each check covers both buttons.
    auto enabled = [&] { return std::pair{Enabled(*dialog, "cmdEdit"), Enabled(*dialog, "CmdRemove")}; };
    // Clicks the row's centre on the viewport with a mouse event, so the selection reaches the
    // dialog through the list's own signals.
    auto clickRow = [](QTreeWidget* list, int row) {
        const QRect place = list->visualItemRect(list->topLevelItem(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, place.center());
    };
    // Clicks the tab's rectangle on the tab bar, so the tab changes the way a user's click would
    // change it.
    auto showTab = [&](int tab) {
        QTabBar* tabs = ControlOf<QTabWidget>(dialog, "SSTabAlias")->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(tab).center());
    };
    // Nothing is chosen when the dialog opens, so both buttons start disabled.
    EXPECT_EQ(enabled(), std::pair(false, false));
    clickRow(ControlOf<QTreeWidget>(dialog, "lstvAlias"), 1);
    EXPECT_EQ(enabled(), std::pair(true, true));
    showTab(3);  // ScriptAliasMatch: no rows
    EXPECT_EQ(enabled(), std::pair(false, false));
    // Back on the Alias tab, both buttons are enabled again because /docs is still the chosen row
    // there.
    showTab(0);
    EXPECT_EQ(enabled(), std::pair(true, true));
    showTab(1);  // AliasMatch: one row, none chosen
    EXPECT_EQ(enabled(), std::pair(false, false));
    clickRow(ControlOf<QTreeWidget>(dialog, "lstvAliasMatch"), 0);
    EXPECT_EQ(enabled(), std::pair(true, true));
    // Removing AliasMatch's only row empties the list, and both buttons go disabled while that tab
    // stays shown.
    QTest::mouseClick(ControlOf<QPushButton>(dialog, "CmdRemove"), Qt::LeftButton);
    Pump();
    EXPECT_EQ(ControlOf<QTreeWidget>(dialog, "lstvAliasMatch")->topLevelItemCount(), 0);
    EXPECT_EQ(enabled(), std::pair(false, false));
}

TEST_F(AliasesDialogTest, TheEntryRefusesAnEmptyField)
{
    auto dialog = Open<AliasesDialog>("");
    // Index 3 is the ScriptAliasMatch tab, whose list starts empty.
    ControlOf<QTabWidget>(dialog, "SSTabAlias")->setCurrentIndex(3);
    modals.Then([](QDialog& shown) {
        auto& entry = dynamic_cast<AliasEntryDialog&>(shown);
        // Only the name is filled. OK then shows "Please specify Alias and path" and leaves the
        // entry open, so the handler must cancel it.
        FillAndOk(entry, {{"txtAliasName", "^/x"}});
        EXPECT_TRUE(entry.isVisible());
        Click(entry, "CmdCancel");
    });
    Click(*dialog, "CmdAdd");
    Pump();
    EXPECT_EQ(messages.Count("Please specify Alias and path"), 1);
    EXPECT_TRUE(Rows(ControlOf<QTreeWidget>(dialog, "lstvScriptAliasMatch")).empty());
    // modals.shown lists the title of each modal shown. A single "Alias" means the refusal came
    // only as a message, and the list stays empty.
    EXPECT_EQ(modals.shown, Lines{"Alias"});
}

using AliasesCorpus = SettingsDialogCorpus;

// Opened on the server level of every configuration of the corpus and
// confirmed with nothing edited, the dialog leaves the file as it was.
TEST_P(AliasesCorpus, OkWithNothingEditedKeepsTheFile)
{
    // InstallCase installs one corpus configuration and returns its text. After OK, the working
    // copy must equal that text byte for byte.
    const std::string written = InstallCase();
    Click(*Open<AliasesDialog>(""), "cmdOk");
    EXPECT_EQ(WorkingCopy(), written);
}

// One instance runs per manifest entry, and CorpusCaseName names it.
INSTANTIATE_TEST_SUITE_P(Corpus, AliasesCorpus, ::testing::ValuesIn(ReadCorpusManifest()), CorpusCaseName);

namespace fs = std::filesystem;

class AliasesApacheTest : public SettingsDialogFixture {};

TEST_F(AliasesApacheTest, WrittenAliasesPassTheCheck)
{
    // The test fails, rather than skipping, when the apache2 binary is absent.
    ASSERT_TRUE(fs::exists("/usr/sbin/apache2")) << "apache2-bin is needed (scripts/deps.sh installs it)";
    // The checker script is copied from the source data into the test home and made executable by
    // its owner.
    const fs::path checker = home.PathOf(kChecker20);
    fs::create_directories(checker.parent_path());
    fs::copy_file(fs::path(SourceDir()) / "data" / kChecker20, checker);
    fs::permissions(checker, fs::perms::owner_all, fs::perm_options::add);
    const std::string root = home.PathOf("");
    // A configuration Apache can load on its own. ServerRoot, ErrorLog and DocumentRoot point into
    // the test home, and mod_alias and mod_cgi are loaded so all four alias directives are known.
    Install(CrlfLines({"ServerRoot \"" + root + "\"", "ServerName localhost", "Listen 127.0.0.1:8080",
             "ErrorLog \"" + root + "/error.log\"", "LoadModule alias_module /usr/lib/apache2/modules/mod_alias.so",
             "LoadModule cgi_module /usr/lib/apache2/modules/mod_cgi.so", "DocumentRoot \"" + root + "\""}));
    auto dialog = Open<AliasesDialog>("");
    const char* const rows[][2] = {{"/files", "/srv/my files"},
                                   {"^/manual(/.*)?$", "/srv/manual$1"},
                                   {"/cgi-bin/", "/usr/lib/cgi-bin/"},
                                   {"^/cgi/(.*)", "/srv/cgi/$1"}};
    // Tab i is paired with rows[i]: a plain alias whose path has a blank, an AliasMatch, a
    // ScriptAlias and a ScriptAliasMatch.
    for (int tab = 0; tab < 4; ++tab) {
        ControlOf<QTabWidget>(dialog, "SSTabAlias")->setCurrentIndex(tab);
        modals.Then(FillAndOk({{"txtAliasName", rows[tab][0]}, {"txtAliasPath", rows[tab][1]}}));
        Click(*dialog, "CmdAdd");
    }
    Click(*dialog, "cmdOk");
    Pump();
    const std::string written = WorkingCopy();
    EXPECT_NE(written.find("Alias /files \"/srv/my files\""), std::string::npos) << written;
    WizardRecord record;
    record.syncServerName = "Alpha";
    record.connectFailed = true;
    CommandRunner dos;
    // The check runs with this record and runner. A failure prints both the check's output and the
    // written file.
    const std::string output = RunUploadSyntaxCheck(record, dos);
    EXPECT_TRUE(SyntaxCheckPassed(output)) << output << written;
}

// A path that ends its line shows, in the list and in the entry, what
// Apache 1.3 and 2.0 read of it there, however the line ends; OK with
// nothing edited keeps the file, and an alias renamed through the entry
// leaves them reading its path as before, the file still passing their check.
TEST_F(AliasesApacheTest, PathsEndingTheirLinesShowAndKeepWhatApacheReads)
{
    // Unlike the test above, this one skips with a reason when the shared old Apache builds are
    // missing.
    if (const std::string why = SharedApacheMissing(); !why.empty())
        GTEST_SKIP() << why;
    std::string conf;
    std::vector<std::string> stored;
    // Each LineEndRow gives a value and a line end. Row N becomes "Alias /aN value+end", and
    // stored keeps the raw text after the alias, so Apache's reading of each path can be taken
    // from it.
    for (const LineEndRow& row : LineEndRows()) {
        conf += "Alias /a" + std::to_string(stored.size()) + " " + row.value + row.end + "\n";
        stored.push_back(row.value + row.end);
    }
    std::map<std::string, std::vector<ApacheWord>> read;
    // What each old version reads from each stored text. Every later check compares against these
    // readings.
    for (const std::string& version : kOldApacheVersions) {
        read[version] = ApacheReads(version, stored);
        ASSERT_EQ(read[version].size(), stored.size());
    }
    // First pass: OK with nothing edited must keep the installed bytes.
    Install(conf);
    const std::string installed = WorkingCopy();
    Click(*Open<AliasesDialog>(""), "cmdOk");
    Pump();
    EXPECT_EQ(WorkingCopy(), installed);

    // The model is read from the file again before the second open, so the dialog below starts
    // from the file as it now stands.
    ASSERT_TRUE(model.DeSerialize());
    auto dialog = Open<AliasesDialog>("");
    auto* list = ControlOf<QTreeWidget>(dialog, "lstvAlias");
    ASSERT_EQ(list->topLevelItemCount(), static_cast<int>(stored.size()));
    auto shownPath = [&](int row) {
        const QModelIndex index = list->model()->index(row, 1);
        const auto* delegate = qobject_cast<QStyledItemDelegate*>(list->itemDelegateForIndex(index));
        return (delegate ? delegate->displayText(index.data(), QLocale()) : index.data().toString()).toStdString();
    };
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        SCOPED_TRACE(Visible(stored[static_cast<std::size_t>(i)]));
        // Both versions must read the path the same way, and the list column and the Edit box must
        // show that reading. Each row is then renamed to /bN, so the dialog writes every path
        // again.
        const std::string reading = read["2.0"][static_cast<std::size_t>(i)].text;
        EXPECT_EQ(read["1.3"][static_cast<std::size_t>(i)].text, reading);
        EXPECT_EQ(shownPath(i), reading);
        Select(list, i);
        modals.Then([&, i](QDialog& shown) {
            EXPECT_EQ(ControlOf<QLineEdit>(shown, "txtAliasPath")->text().toStdString(), reading);
            FillAndOk(shown, {{"txtAliasName", "/b" + std::to_string(i)}});
        });
        Click(*dialog, "cmdEdit");
        Pump();
    }
    Click(*dialog, "cmdOk");
    Pump();
    const std::string file = WorkingCopy();
    // The added "\r\n" lets the first line match the same "\r\nAlias /bN " prefix as the rest.
    // Each path runs up to the next CRLF, so "Alias /b0 /x\r\n" gives "/x".
    const std::string lines = "\r\n" + file;
    std::vector<std::string> written;
    for (std::size_t i = 0; i < stored.size(); ++i) {
        const std::string prefix = "\r\nAlias /b" + std::to_string(i) + " ";
        const std::size_t at = lines.find(prefix);
        ASSERT_NE(at, std::string::npos) << file;
        const std::size_t start = at + prefix.size();
        written.push_back(lines.substr(start, lines.find("\r\n", start) - start));
    }
    // Each rewritten path must be read by every version exactly as its stored form was, with none
    // refused. The whole file, after that version's base lines, must also pass that version's
    // syntax check.
    for (const std::string& version : kOldApacheVersions) {
        const std::vector<ApacheWord> words = ApacheReads(version, written);
        ASSERT_EQ(words.size(), written.size());
        for (std::size_t i = 0; i < words.size(); ++i) {
            EXPECT_FALSE(words[i].refused) << words[i].text;
            EXPECT_EQ(words[i].text, read[version][i].text) << "Apache " << version << " read ["
                                                            << Visible(written[i]) << "], stored as ["
                                                            << Visible(stored[i]) << "]";
        }
        const std::string path = home.PathOf("httpd-" + version + ".conf");
        std::filesystem::create_directories(home.PathOf("logs"));
        home.Write("httpd-" + version + ".conf", OldApacheBaseLines(version, home.PathOf("logs")) + file);
        const ApacheCheck check = CheckWithOldApache(version, path);
        EXPECT_TRUE(check.syntaxOk) << "Apache " << version << ": " << check.output;
    }
}

}  // namespace
}  // namespace corvale::test::aliases_dialog_test
