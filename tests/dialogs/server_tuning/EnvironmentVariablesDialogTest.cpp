/*
 * Tests the environment variables dialog on a model installed from CRLF text. It covers how
 * SetEnv, PassEnv, UnsetEnv, BrowserMatch, SetEnvIf and ScriptLog lines load into lists and boxes,
 * and how edits are written back on OK. Save cases give the expected file as line replacements and
 * insertions on the file as the model first writes it, and Edited applies them. Entry and file
 * dialogs are answered by handlers queued on modals before the click that opens them, and messages
 * records each message shown. Some tests also run the written file through Apache's syntax check.
 */
#include "support/ModelWrites.h"
#include "support/SettingsDialogFixture.h"

#include "dialogs/server_tuning/EnvVariableEntryDialog.h"
#include "dialogs/server_tuning/EnvironmentVariablesDialog.h"
#include "platform/TextUtil.h"
#include "support/ApacheReads.h"

#include <QFileDialog>
#include <QLabel>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>

namespace corvale::test::environment_variables_dialog_test {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// The SetEnv inside the IfModule block is not listed, and only the first ScriptLog fills its box.
// With no ScriptLogLength line, that box starts empty and an added length must be inserted. Quotes
// and backslash escapes stay as written.
const std::string kEnvironment = Crlf({
    "ServerRoot /etc/apache2",
    "SetEnv APP_MODE production",
    "SetEnv GREETING \"hello world\"",
    "PassEnv PATH LANG",
    "UnsetEnv SECRET",
    "BrowserMatch \"Mozilla/2\" nokeepalive",
    "SetEnvIf Remote_Addr \"^10\\.1\\.\" intranet=1 trusted",
    "SetEnvIf Request_URI \\.gif$ image",
    "ScriptLog logs/cgi.log",
    "ScriptLog logs/second.log",
    "ScriptLogBuffer 1024",
    "<IfModule mod_env.c>",
    "SetEnv INSIDE 1",
    "</IfModule>",
});

// Types a row's new text as the in-place editor commits it.
void TypeInPlace(QTreeWidget* list, int row, const std::string& text)
{
    // Sets column 0 directly, the way an in-place editor's commit would, without opening an editor
    // or moving focus.
    list->topLevelItem(row)->setText(0, QString::fromStdString(text));
}

class EnvironmentVariablesDialogTest : public SettingsDialogFixture {};

TEST_F(EnvironmentVariablesDialogTest, LoadsTheScopesOwnLinesWithEveryParameter)
{
    Install(kEnvironment);
    auto dialog = Open<EnvironmentVariablesDialog>();
    // SetEnv rows split into name and value columns, and the value keeps its quotes. The other
    // lists hold each line's arguments as one text, so "PATH LANG" is a single row.
    EXPECT_EQ(RowsIn(ControlOf<QTreeWidget>(dialog, "lstvSetCGI")),
              (Rows{{"APP_MODE", "production"}, {"GREETING", "\"hello world\""}}));
    EXPECT_EQ(RowsIn(ControlOf<QTreeWidget>(dialog, "lstvPassCGI")), (Rows{{"PATH LANG"}}));
    EXPECT_EQ(RowsIn(ControlOf<QTreeWidget>(dialog, "lstvUnSetCGI")), (Rows{{"SECRET"}}));
    EXPECT_EQ(RowsIn(ControlOf<QTreeWidget>(dialog, "lstvBMatch")), (Rows{{"\"Mozilla/2\" nokeepalive"}}));
    EXPECT_EQ(RowsIn(ControlOf<QTreeWidget>(dialog, "lstvSetEnvIf")),
              (Rows{{"Remote_Addr \"^10\\.1\\.\" intranet=1 trusted"}, {"Request_URI \\.gif$ image"}}));
    EXPECT_EQ(ControlOf<QLineEdit>(dialog, "txtScriptLog")->text(), "logs/cgi.log");
    EXPECT_EQ(ControlOf<QLineEdit>(dialog, "txtScriptLogBuffer")->text(), "1024");
    EXPECT_EQ(ControlOf<QLineEdit>(dialog, "txtScriptLogLength")->text(), "");
    EXPECT_EQ(ControlOf<QTabWidget>(dialog, "sstCGI")->tabText(1), "Pass  (CGI)");
    EXPECT_EQ(ControlOf<QTabWidget>(dialog, "sstCGI")->currentIndex(), 0);
    // BrowserMatch is the option chosen on open, and GeneralList returns the list of whichever
    // option is chosen.
    EXPECT_TRUE(ControlOf<QRadioButton>(dialog, "optBrowserMatch")->isChecked());
    EXPECT_EQ(dialog->GeneralList(), ControlOf<QTreeWidget>(dialog, "lstvBMatch"));
    EXPECT_FALSE(ControlOf<QPushButton>(dialog, "cmdApply")->isEnabled());
}

// One save case: the edit to run, and the expected file given as differences from the file as
// written before the dialog opens.
struct SaveCase {
    const char* what;
    std::function<void(EnvironmentVariablesDialog&, ModalScript&)> edit;
    std::vector<std::pair<std::string, std::string>> replaced;  // line before -> line after ("" deletes)
    std::vector<std::pair<std::string, std::string>> inserted;  // after this line -> new line
};

// The file with lines replaced, deleted or inserted after others.
std::string Edited(std::string text, const SaveCase& c)
{
    // Replacements run first, then insertions, each found by its whole line plus CRLF so a line
    // cannot match the start of a longer one. An empty replacement deletes the line with its CRLF.
    // An insertion goes directly under its anchor, so the anchor must still exist after the
    // replacements. A line not found fails the test and leaves the text unchanged.
    for (const auto& [before, after] : c.replaced) {
        const std::size_t at = text.find(before + "\r\n");
        EXPECT_NE(at, std::string::npos) << before;
        if (at != std::string::npos)
            text.replace(at, before.size() + 2, after.empty() ? "" : after + "\r\n");
    }
    for (const auto& [anchor, line] : c.inserted) {
        const std::size_t at = text.find(anchor + "\r\n");
        EXPECT_NE(at, std::string::npos) << anchor;
        if (at != std::string::npos)
            text.insert(at + anchor.size() + 2, line + "\r\n");
    }
    return text;
}

TEST_F(EnvironmentVariablesDialogTest, EachRowKeepsItsLineQuotesAndAllItsVariables)
{
    const std::vector<SaveCase> cases = {
        {"OK with nothing edited", [](EnvironmentVariablesDialog&, ModalScript&) {}, {}, {}},
        {"a SetEnv added: a value with blanks is quoted, after the last SetEnv",
         [](EnvironmentVariablesDialog& d, ModalScript& modals) {
             // The value has a blank, so it is quoted, and the new line goes after the last
             // SetEnv, the GREETING line.
             modals.Then(FillAndOk({{"txtEnvVariable", "MOTD"}, {"txtEnvValue", "good day"}}));
             Click(d, "cmdAddSetCGI");
         },
         {},
         {{"SetEnv GREETING \"hello world\"", "SetEnv MOTD \"good day\""}}},
        {"a SetEnv edited in its place",
         [](EnvironmentVariablesDialog& d, ModalScript& modals) {
             SelectRow(ControlOf<QTreeWidget>(d, "lstvSetCGI"), 0);
             modals.Then(FillAndOk({{"txtEnvVariable", "APP_MODE"}, {"txtEnvValue", "staging"}}));
             Click(d, "cmdEditSetCGI");
         },
         {{"SetEnv APP_MODE production", "SetEnv APP_MODE staging"}},
         {}},
        {"a SetEnvIf edited in place; the other keeps its quoted pattern",
         [](EnvironmentVariablesDialog& d, ModalScript&) {
             // Choosing the option shows the SetEnvIf list. Row 1 is the unquoted .gif rule, and
             // the row with the quoted pattern is left alone.
             ControlOf<QRadioButton>(d, "optSetEnvIf")->click();
             TypeInPlace(ControlOf<QTreeWidget>(d, "lstvSetEnvIf"), 1, "Request_URI \\.png$ image");
         },
         {{"SetEnvIf Request_URI \\.gif$ image", "SetEnvIf Request_URI \\.png$ image"}},
         {}},
        {"a PassEnv removed",
         [](EnvironmentVariablesDialog& d, ModalScript&) {
             SelectRow(ControlOf<QTreeWidget>(d, "lstvPassCGI"), 0);
             Click(d, "cmdRemovePassCGI");
         },
         {{"PassEnv PATH LANG", ""}},
         {}},
        {"a BrowserMatchNoCase added in place, a blank row left out",
         [](EnvironmentVariablesDialog& d, ModalScript&) {
             // The second Add leaves a blank row that must not be written. With no
             // BrowserMatchNoCase line in the file, the new line goes after ScriptLogBuffer, the
             // last server-scope line before the IfModule block.
             ControlOf<QRadioButton>(d, "optBrowserMatchNoCase")->click();
             Click(d, "cmdAddGeneralCGI");
             TypeInPlace(ControlOf<QTreeWidget>(d, "lstvBMatchNoCase"), 0, "\"MSIE 6\" force-response-1.0");
             Click(d, "cmdAddGeneralCGI");
         },
         {},
         // A list that had no line starts at the end of its scope.
         {{"ScriptLogBuffer 1024", "BrowserMatchNoCase \"MSIE 6\" force-response-1.0"}}},
        {"ScriptLog cleared deletes the first only; a length added",
         [](EnvironmentVariablesDialog& d, ModalScript&) {
             // Blanks alone count as cleared, so only the first ScriptLog line is deleted and the
             // second stays. The new length is inserted after ScriptLogBuffer.
             ControlOf<QLineEdit>(d, "txtScriptLog")->setText("   ");
             ControlOf<QLineEdit>(d, "txtScriptLogLength")->setText("10385760");
         },
         {{"ScriptLog logs/cgi.log", ""}},
         {{"ScriptLogBuffer 1024", "ScriptLogLength 10385760"}}},
    };
    for (const SaveCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case reinstalls the file, so no case sees another's edits.
        Install(kEnvironment);
        // The file in the model's own layout, as any first Apply writes it.
        ASSERT_TRUE(test::WriteFile(model));
        // The snapshot is taken after the model's own write, so Edited compares against the same
        // layout the dialog will produce.
        const std::string before = WorkingCopy();
        auto dialog = Open<EnvironmentVariablesDialog>();
        c.edit(*dialog, modals);
        Click(*dialog, "cmdOk");
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(WorkingCopy(), Edited(before, c));
    }
}

TEST_F(EnvironmentVariablesDialogTest, ListEditing)
{
    Install(Crlf({"UnsetEnv A", "UnsetEnv B", "UnsetEnv C", "UnsetEnv D", "UnsetEnv E", "SetEnv X 1"}));
    auto dialog = Open<EnvironmentVariablesDialog>();
    QTreeWidget* unset = ControlOf<QTreeWidget>(dialog, "lstvUnSetCGI");
    ControlOf<QTabWidget>(dialog, "sstCGI")->setCurrentIndex(2);

    // Remove the third of five: the first is selected then.
    SelectRow(unset, 2);
    // Removing row 2, which is C, leaves A, B, D and E, and makes row 0 the current item. The
    // removal counts as an edit, so Apply turns on.
    Click(*dialog, "cmdRemoveUnSetCGI");
    EXPECT_EQ(RowsIn(unset), (Rows{{"A"}, {"B"}, {"D"}, {"E"}}));
    EXPECT_EQ(unset->currentItem(), unset->topLevelItem(0));
    EXPECT_TRUE(ControlOf<QPushButton>(dialog, "cmdApply")->isEnabled());

    // Blank rows, wherever they stand, go when the list is left; a row
    // with text keeps its blanks.
    Click(*dialog, "cmdAddUnSetCGI");
    // Row 4 gets blanks only, row 5 gets " F " and row 6 stays empty. Moving focus to the
    // ScriptLog box leaves the list, so rows 4 and 6 are dropped and " F " is kept.
    TypeInPlace(unset, 4, "  ");
    Click(*dialog, "cmdAddUnSetCGI");
    TypeInPlace(unset, 5, " F ");
    Click(*dialog, "cmdAddUnSetCGI");
    ControlOf<QLineEdit>(dialog, "txtScriptLog")->setFocus();
    Pump();
    EXPECT_EQ(RowsIn(unset), (Rows{{"A"}, {"B"}, {"D"}, {"E"}, {" F "}}));

    // The General option shows its own list; the rows of the others stay.
    ControlOf<QRadioButton>(dialog, "optSetEnvIf")->click();
    EXPECT_EQ(dialog->GeneralList(), ControlOf<QTreeWidget>(dialog, "lstvSetEnvIf"));
    Click(*dialog, "cmdAddGeneralCGI");
    TypeInPlace(ControlOf<QTreeWidget>(dialog, "lstvSetEnvIf"), 0, "Remote_Addr ^127 local");
    ControlOf<QRadioButton>(dialog, "optBrowserMatch")->click();
    EXPECT_EQ(dialog->GeneralList(), ControlOf<QTreeWidget>(dialog, "lstvBMatch"));
    EXPECT_EQ(ControlOf<QTreeWidget>(dialog, "lstvSetEnvIf")->topLevelItemCount(), 1);

    // SetEnv: Cancel adds nothing; a name already listed is added again;
    // the entry dialog wants both fields, a blank value passes (and the
    // line then names the variable alone).
    modals.Then([&](QDialog& shown) {
        auto& entry = dynamic_cast<EnvVariableEntryDialog&>(shown);
        EXPECT_EQ(entry.windowTitle(), "Add new environment variable");
        FillAndOk(entry, {{"txtEnvVariable", "Y"}});
        EXPECT_TRUE(entry.isVisible());
        EXPECT_EQ(messages.Count("Please enter environment variable name and value"), 1);
        Click(entry, "CmdCancel");
    });
    Click(*dialog, "cmdAddSetCGI");
    EXPECT_EQ(ControlOf<QTreeWidget>(dialog, "lstvSetCGI")->topLevelItemCount(), 1);
    // The value " " passes, the row shows an empty value, and X is listed twice.
    modals.Then(FillAndOk({{"txtEnvVariable", "X"}, {"txtEnvValue", " "}}));
    Click(*dialog, "cmdAddSetCGI");
    EXPECT_EQ(RowsIn(ControlOf<QTreeWidget>(dialog, "lstvSetCGI")), (Rows{{"X", "1"}, {"X", ""}}));

    // The row " F " is written as "UnsetEnv F". The empty SetEnv value writes the name alone. The
    // new SetEnvIf goes at the end of the scope because the file had no SetEnvIf line.
    Click(*dialog, "cmdOk");
    EXPECT_EQ(WorkingCopy(), Crlf({"UnsetEnv A", "UnsetEnv B", "UnsetEnv D", "UnsetEnv E", "UnsetEnv F",
                                   "SetEnv X 1", "SetEnv X", "SetEnvIf Remote_Addr ^127 local"}));
}

// A value with white space inside its quotes at an end, or of white space
// alone, is Apache's own: the entry shows it so, and confirmed with nothing
// touched the row keeps its bytes.
TEST_F(EnvironmentVariablesDialogTest, AValueConfirmedAsShownKeepsItsBytes)
{
    // Each pair is the value as stored and as the box should show it. Single quotes are unquoted
    // too, and white space inside the quotes is kept.
    const std::pair<const char*, const char*> values[] = {
        {"\" a\"", " a"}, {"\"a\t\"", "a\t"}, {"' a b '", " a b "}, {"\" \"", " "}};
    for (const auto& [stored, shown] : values) {
        SCOPED_TRACE(stored);
        const std::string line = std::string("SetEnv X ") + stored;
        Install(Crlf({line.c_str(), "SetEnv Y 1"}));
        ASSERT_TRUE(test::WriteFile(model));
        const std::string before = WorkingCopy();
        // Clears the log so that any message from this iteration shows up.
        messages.asked.clear();
        auto dialog = Open<EnvironmentVariablesDialog>();
        SelectRow(ControlOf<QTreeWidget>(dialog, "lstvSetCGI"), 0);
        // The box shows the unquoted value. OK without typing closes the entry, and the row must
        // then be written back with its original bytes.
        modals.Then([&, &shown = shown](QDialog& entry) {
            EXPECT_EQ(ControlText(ControlOf(entry, "txtEnvValue")), shown);
            Click(entry, "cmdOk");
            EXPECT_FALSE(entry.isVisible());
        });
        Click(*dialog, "cmdEditSetCGI");
        Click(*dialog, "cmdOk");
        EXPECT_TRUE(messages.asked.empty());
        EXPECT_EQ(WorkingCopy(), before);
    }
}

// The entry takes its value as the server will read it: one that cannot be
// written so, or is misquoted, keeps the entry open with what was typed and
// says why; a folder
// with its closing backslash is written as typed, a blank after it, which
// Apache reads as typed.
TEST_F(EnvironmentVariablesDialogTest, AValueNoWrittenFormGivesBackKeepsTheEntryOpen)
{
    Install(Crlf({"SetEnv X 1"}));
    auto dialog = Open<EnvironmentVariablesDialog>();
    modals.Then([&](QDialog& entry) {
        // "C:\my dir\" has a blank and ends in a backslash. The message must match
        // UnwritableValue's text, and the box keeps what was typed.
        FillAndOk(entry, {{"txtEnvVariable", "Z"}, {"txtEnvValue", "C:\\my dir\\"}});
        EXPECT_TRUE(entry.isVisible());
        ASSERT_EQ(messages.asked.size(), 1u);
        EXPECT_EQ(messages.asked[0].text, UnwritableValue("C:\\my dir\\").what());
        EXPECT_EQ(ControlText(ControlOf(entry, "txtEnvValue")), "C:\\my dir\\");
        // A quote left open, or quotes around white space alone, as in every
        // box: said in words for a field that holds a value.
        for (const char* typed : {"\"113pq zcbdzy", "\" \"", "\"\""}) {
            messages.asked.clear();
            FillAndOk(entry, {{"txtEnvValue", typed}});
            EXPECT_TRUE(entry.isVisible());
            ASSERT_EQ(messages.asked.size(), 1u);
            EXPECT_EQ(messages.asked[0].text, MisquotedValue(typed).InAnEntry());
        }
        // With no blank inside, the value is accepted and written bare with a blank after its
        // closing backslash, as the last expected line shows.
        FillAndOk(entry, {{"txtEnvValue", "C:\\dir\\"}});
        EXPECT_FALSE(entry.isVisible());
    });
    Click(*dialog, "cmdAddSetCGI");
    Click(*dialog, "cmdOk");
    EXPECT_EQ(WorkingCopy(), Crlf({"SetEnv X 1", "SetEnv Z C:\\dir\\ "}));
}

// A row just added is being typed in its editor; Remove takes it away once,
// though the editor's closing takes the focus from the list, which drops
// blank rows too.
TEST_F(EnvironmentVariablesDialogTest, RemoveTakesTheRowBeingTypedAwayOnce)
{
    Install(Crlf({"UnsetEnv A", "UnsetEnv B"}));
    auto dialog = Open<EnvironmentVariablesDialog>();
    // The window must be active for a new row's editor to take focus, which is checked before each
    // Remove.
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    struct Case {
        int tab;
        const char* add;
        const char* remove;
        const char* list;
        Rows left;
    };
    // The PassEnv and BrowserMatch lists start empty, so after adding and removing one row they
    // are empty again. UnsetEnv keeps A and B.
    const Case cases[] = {
        {1, "cmdAddPassCGI", "cmdRemovePassCGI", "lstvPassCGI", {}},
        {2, "cmdAddUnSetCGI", "cmdRemoveUnSetCGI", "lstvUnSetCGI", {{"A"}, {"B"}}},
        {3, "cmdAddGeneralCGI", "cmdRemoveGeneralCGI", "lstvBMatch", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.add);
        ControlOf<QTabWidget>(dialog, "sstCGI")->setCurrentIndex(c.tab);
        Click(*dialog, c.add);
        Pump();
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        // Focus inside the list shows the new row's editor is open when Remove is clicked.
        ASSERT_TRUE(ControlOf(dialog, c.list)->isAncestorOf(QApplication::focusWidget()));
        Click(*dialog, c.remove);
        Pump();
        EXPECT_EQ(RowsIn(ControlOf<QTreeWidget>(dialog, c.list)), c.left);
    }
}

TEST_F(EnvironmentVariablesDialogTest, BrowseFollowsOnlyWhereTheFilesAre)
{
    // This catalogue names only ScriptLog and ScriptLogBuffer. With it installed, the ScriptLog
    // box and the ScriptLogBuffer label open disabled in both passes, while Browse follows
    // serverIsLocal.
    home.InstallCatalogue(CatalogueXml({{"ScriptLog", "1.3.29", "The CGI error log."},
                                        {"ScriptLogBuffer", "1.3.29", "Buffer."}}));
    Install(Crlf({"ScriptLogBuffer 1024"}));
    for (bool local : {true, false}) {
        SCOPED_TRACE(local ? "local" : "remote");
        state.serverIsLocal = local;
        auto dialog = Open<EnvironmentVariablesDialog>();
        EXPECT_EQ(ControlOf<QPushButton>(dialog, "cmdBrowseSLog")->isEnabled(), local);
        EXPECT_FALSE(ControlOf<QLineEdit>(dialog, "txtScriptLog")->isEnabled());
        EXPECT_FALSE(ControlOf<QLabel>(dialog, "lblScriptLogBuffer")->isEnabled());
        // A field the server lacks is not written, whatever it shows.
        ControlOf<QLineEdit>(dialog, "txtScriptLogBuffer")->setText("");
        Click(*dialog, "cmdOk");
        EXPECT_EQ(WorkingCopy(), Crlf({"ScriptLogBuffer 1024"}));
    }
}

// A file chosen with Browse goes into the box as the path it is, a backslash
// pair and a blank in its name included, and is written so that Apache reads
// that path.
TEST_F(EnvironmentVariablesDialogTest, ABrowsedFileIsTheScriptLogApacheReads)
{
    Install(Crlf({"ScriptLog logs/cgi.log"}));
    state.serverIsLocal = true;
    // The file name holds a backslash pair and a blank, and the file is created so the file dialog
    // can accept it.
    home.Write(R"(logs/cgi\\x y.log)", "");
    const std::string chosen = home.PathOf(R"(logs/cgi\\x y.log)");
    auto dialog = Open<EnvironmentVariablesDialog>();
    modals.Then([&chosen](QDialog& files) {
        // Finds the name box of Qt's own file dialog by object name. The assertion fails if a
        // native or other dialog was shown instead.
        auto* name = qobject_cast<QFileDialog*>(&files) ? files.findChild<QLineEdit*>("fileNameEdit") : nullptr;
        ASSERT_NE(name, nullptr);
        name->setText(QString::fromStdString(chosen));
        files.accept();
    });
    ASSERT_TRUE(ControlOf<QPushButton>(dialog, "cmdBrowseSLog")->isEnabled());
    Click(*dialog, "cmdBrowseSLog");
    EXPECT_EQ(ControlOf<QLineEdit>(dialog, "txtScriptLog")->text().toStdString(), chosen);
    Click(*dialog, "cmdOk");
    const std::vector<std::string> lines = FilledLines(WorkingCopy());
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_TRUE(lines[0].starts_with("ScriptLog "));
    // When the shared old Apache builds exist, they must read the written parameter as the chosen
    // path. Otherwise the test only checks that unquoting the parameter gives the path back.
    if (SharedApacheMissing().empty())
        ExpectOldApacheReads({{chosen, lines[0].substr(10), chosen}});
    else
        EXPECT_EQ(UnquotedParameter(lines[0].substr(10)), chosen);
}

TEST_F(EnvironmentVariablesDialogTest, AWrittenFilePassesTheSyntaxCheck)
{
    const std::string root = home.PathOf("");
    // env, setenvif and cgi modules are loaded, so every directive the dialog writes is known to
    // the check.
    Install("ServerRoot \"" + root + "\"\r\n" +
            Crlf({"ServerName localhost", "Listen 127.0.0.1:8080",
                  "LoadModule env_module /usr/lib/apache2/modules/mod_env.so",
                  "LoadModule setenvif_module /usr/lib/apache2/modules/mod_setenvif.so",
                  "LoadModule cgi_module /usr/lib/apache2/modules/mod_cgi.so",
                  "SetEnvIf Remote_Addr \"^10\\.1\\.\" intranet=1 trusted"}) +
            "ErrorLog \"" + root + "/error.log\"\r\n");
    auto dialog = Open<EnvironmentVariablesDialog>();
    modals.Then(FillAndOk({{"txtEnvVariable", "MOTD"}, {"txtEnvValue", "good day"}}));
    Click(*dialog, "cmdAddSetCGI");
    Click(*dialog, "cmdAddPassCGI");
    TypeInPlace(ControlOf<QTreeWidget>(dialog, "lstvPassCGI"), 0, "PATH");
    ControlOf<QRadioButton>(dialog, "optBrowserMatchNoCase")->click();
    Click(*dialog, "cmdAddGeneralCGI");
    TypeInPlace(ControlOf<QTreeWidget>(dialog, "lstvBMatchNoCase"), 0, "\"MSIE 6\" nokeepalive");
    // The ScriptLog is typed already quoted, around a path that holds a blank.
    ControlOf<QLineEdit>(dialog, "txtScriptLog")->setText("\"" + QString::fromStdString(root) + "/cgi log.txt\"");
    ControlOf<QLineEdit>(dialog, "txtScriptLogLength")->setText("10385760");
    Click(*dialog, "cmdOk");
    const std::string output = SyntaxCheck();
    EXPECT_TRUE(SyntaxCheckPassed(output)) << output << "\n" << WorkingCopy();
}

}  // namespace
}  // namespace corvale::test::environment_variables_dialog_test

namespace corvale::test::environment_variables_dialog_test {
namespace {

// A line break typed into a row would put a second directive on its own line. OK must refuse it
// with a message, keep the dialog open and leave the file unchanged.
TEST_F(EnvironmentVariablesDialogTest, ALineBreakTypedInARowIsRefusedAndSplitsNoLine)
{
    Install(kEnvironment);
    ASSERT_TRUE(test::WriteFile(model));
    const std::string before = WorkingCopy();
    auto dialog = Open<EnvironmentVariablesDialog>();
    TypeInPlace(ControlOf<QTreeWidget>(dialog, "lstvUnSetCGI"), 0, "SECRET\nListen 81");
    Click(*dialog, "cmdOk");
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(messages.asked.empty());
    EXPECT_EQ(WorkingCopy(), before);
}

}  // namespace
}  // namespace corvale::test::environment_variables_dialog_test
