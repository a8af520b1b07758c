/*
 * Drives AdvancedServerSettingsDialog over server configurations installed in a fixture, checking
 * what it shows, what it writes and what it refuses. Each test installs text lines, opens the
 * dialog on a scope (the server level by default, or the first virtual host), works its controls,
 * then compares the working copy's bytes with the expected lines. ScriptedMessageBoxes answers
 * message boxes in the given order and records each question, so counts of a text can be checked.
 * Entry dialogs and the modules dialog are answered by callbacks queued with modals.Then before
 * the click that opens them, and they are used in the order queued. Coverage runs from loading and
 * byte-for-byte keeping, through edits, refusals, the deflate module question and pending edits,
 * to a syntax check of a written file.
 */
#include "support/SettingsDialogFixture.h"
#include "support/LoadModuleScript.h"

#include "dialogs/mime_language/ActionScriptEntryDialogs.h"
#include "dialogs/server_tuning/AdvancedServerSettingsDialog.h"
#include "dialogs/server_tuning/PerformanceDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QHeaderView>
#include <QTest>
#include <QToolButton>

#include "model/Directive.h"
#include "support/BlockedFile.h"
#include "support/WorkingCopyLines.h"

#include <algorithm>
#include <functional>
#include <tuple>

namespace corvale::test::advanced_server_settings_dialog_test {
namespace {

using Dialog = AdvancedServerSettingsDialog;

// The script entry dialog's answer: PUT runs /cgi-bin/put.cgi.
void AddPutScript(QDialog& shown)
{
    // Serves as a queued modal callback, both for adding a row and in the syntax check, where the
    // written line must be "Script PUT /cgi-bin/put.cgi".
    FillAndOk(shown, {{"cmbMethod", "PUT"}, {"txtScript", "/cgi-bin/put.cgi"}});
}

// Ends every line, the last included, with CRLF, so {"a", "b"} gives "a\r\nb\r\n" and an empty
// list gives an empty string. The same function builds both the installed text and the expected
// working copy, so every expectation assumes the model writes CRLF after each line.
std::string Lines(const std::vector<const char*>& lines)
{
    std::string text;
    for (const char* line : lines)
        text += std::string(line) + "\r\n";
    return text;
}

// Count matches this exact text, so a reworded question would make every expected count of 0 pass
// and every expected 1 fail.
const std::string kDeflateQuestion = "DEFLATE_MODULE is to be loaded, Do you wish to load it now ?";

// The file's lines, an edit at the server level and the lines after OK
// (none: the file as it was); the deflate module is never asked for.
struct SaveCase {
    // Passed to SCOPED_TRACE, so a failure names its case.
    const char* what;
    std::vector<const char*> before;
    // Runs on the open dialog before OK and may hold its own EXPECTs on what the dialog shows.
    std::function<void(Dialog&)> edit;
    // An empty list means the file must stay as installed, so a case cannot expect an emptied file
    // this way.
    std::vector<const char*> after;
};

class AdvancedServerSettingsTest : public SettingsDialogFixture {
protected:
    // For each case, reinstalls the file, opens the dialog at the server level, applies the edit
    // and clicks OK. Every case that edits a deflate field also installs the LoadModule line, so
    // the deflate question must never be asked.
    void OkEachCase(const std::vector<SaveCase>& cases)
    {
        for (const SaveCase& c : cases) {
            SCOPED_TRACE(c.what);
            Install(Lines(c.before));
            // A fresh recorder for each case, so the question count checks one OK alone.
            ScriptedMessageBoxes answers;
            auto dialog = Open<Dialog>();
            c.edit(*dialog);
            Click(*dialog, "cmdOk");
            // Example: before {"KeepAlive On", "KeepAliveTimeout 15"} with after {"KeepAlive Off"}
            // expects "KeepAlive Off\r\n" and nothing else.
            EXPECT_EQ(WorkingCopy(), Lines(c.after.empty() ? c.before : c.after));
            EXPECT_EQ(answers.Count(kDeflateQuestion), 0);
        }
    }

    // Walks directive numbers from 1 to the model's count, skipping null entries. It returns the
    // DirectiveNo of the first line that begins with "<VirtualHost" (rfind at position 0 is a
    // prefix test), or ParentNoUnset when none does. The result depends on the file installed
    // last.
    std::int32_t VirtualHostNo() const
    {
        for (int i = 1; i <= model.GetDirectiveCount(); ++i)
            if (const Directive* line = model.GetDirective(static_cast<std::int16_t>(i)))
                if (line->DirectiveString().rfind("<VirtualHost", 0) == 0)
                    return line->DirectiveNo();
        return ParentNoUnset;
    }
};

// Everything the dialog shows, with a second ImapBase and odd spellings the
// dialog must keep.
const std::vector<const char*> kFull = {
    "LoadModule deflate_module modules/mod_deflate.so",
    "ImapBase  referer",
    "ImapBase map",
    "ImapMenu semiformatted",
    "AddHandler cgi-script .cgi",
    "AddHandler  Send-As-Is .asis",
    "AddType text/x-odd .odd",
    "Action cgi-script /cgi-bin/run.cgi",
    "Action text/x-odd",
    "Script PUT /cgi-bin/put.cgi",
    "SSIErrorMsg \"[oops]\"",
    "XBitHack full",
    "DeflateCompressionLevel 6",
    "DeflateFilterNote Input instream",
    "SetOutputFilter INCLUDES",
    "KeepAlive on",
    "KeepAliveTimeout 15",
    "MaxKeepAliveRequests 00",
    "    ",
    "<VirtualHost *:80>",
    "KeepAlive Off",
    "MaxKeepAliveRequests 0",
    "DeflateFilterNote ratio",
    "</VirtualHost>",
    "    ",
};

TEST_F(AdvancedServerSettingsTest, LoadShowsTheFirstOfEachDirectiveOfTheScope)
{
    // One file serves both scopes, so the server level must ignore the lines inside <VirtualHost>,
    // and the virtual host must ignore the server-level ones.
    Install(Lines(kFull));
    {
        SCOPED_TRACE("server level");
        auto dialog = Open<Dialog>();
        // "ImapBase  referer", with two blanks, shows as "referer", and the second ImapBase line
        // ("map") is not shown: only the first line of each directive counts.
        EXPECT_EQ(ControlOf<QLineEdit>(dialog, "txtImapBase")->text(), "referer");
        EXPECT_EQ(ControlOf<QComboBox>(dialog, "cmbImapMenu")->currentText(), "semiformatted");
        // Each row holds the type and then the script; "Action text/x-odd", which names no script,
        // gives an empty script cell.
        EXPECT_EQ(RowsIn(ControlOf<QTreeWidget>(dialog, "lstvActions")),
                  (std::vector<std::vector<std::string>>{{"cgi-script", "/cgi-bin/run.cgi"}, {"text/x-odd", ""}}));
        // Stored method first; the view shows the script first.
        EXPECT_EQ(RowsIn(ControlOf<QTreeWidget>(dialog, "lstvScripts")),
                  (std::vector<std::vector<std::string>>{{"PUT", "/cgi-bin/put.cgi"}}));
        // The script column (logical 1) is moved to visual position 0, while RowsIn still reads
        // the cells in logical order.
        EXPECT_EQ(ControlOf<QTreeWidget>(dialog, "lstvScripts")->header()->logicalIndex(0), 1);
        // The quotes stay part of the message text.
        EXPECT_EQ(ControlOf<QLineEdit>(dialog, "txtSSIErrorMsg")->text(), "\"[oops]\"");
        EXPECT_EQ(ControlOf<QComboBox>(dialog, "cmbXBitHack")->currentText(), "full");
        EXPECT_EQ(ControlOf<QLineEdit>(dialog, "txtDeflateCompressionLevel")->text(), "6");
        // Two words after DeflateFilterNote make the first the type, which ticks the box and
        // enables the type combo, and the second the name.
        EXPECT_TRUE(ControlOf<QCheckBox>(dialog, "chkDeflateFilterNoteType")->isChecked());
        EXPECT_TRUE(ControlOf<QComboBox>(dialog, "cmbDeflateFilterNoteType")->isEnabled());
        EXPECT_EQ(ControlOf<QComboBox>(dialog, "cmbDeflateFilterNoteType")->currentText(), "Input");
        EXPECT_EQ(ControlOf<QLineEdit>(dialog, "txtDeflateFilterNoteName")->text(), "instream");
        // The lower-case "on" still ticks the box, and the ticked box enables the timeout.
        EXPECT_TRUE(ControlOf<QCheckBox>(dialog, "chkAllowPersistentConnections")->isChecked());
        EXPECT_TRUE(ControlOf<QLineEdit>(dialog, "txtKeepAliveTimeout")->isEnabled());
        EXPECT_EQ(ControlOf<QLineEdit>(dialog, "txtKeepAliveTimeout")->text(), "15");
        // "00" is a maximum, not unlimited.
        EXPECT_TRUE(ControlOf<QRadioButton>(dialog, "optMaxRequestPerConnection")->isChecked());
        // The value keeps its spelling "00" and is not reduced to "0", which would mean unlimited.
        EXPECT_EQ(ControlOf<QLineEdit>(dialog, "txtMaxKeepAliveRequests")->text(), "00");
        // Loading the values does not enable Apply; only later edits do.
        EXPECT_FALSE(ControlOf<QPushButton>(dialog, "cmdApply")->isEnabled());
    }
    {
        SCOPED_TRACE("virtual host");
        // Only the lines between <VirtualHost *:80> and </VirtualHost> are read here; none of the
        // server's values are carried in.
        auto dialog = Open<Dialog>(VirtualHostNo());
        EXPECT_EQ(ControlOf<QLineEdit>(dialog, "txtImapBase")->text(), "");
        EXPECT_EQ(ControlOf<QTreeWidget>(dialog, "lstvActions")->topLevelItemCount(), 0);
        // "KeepAlive Off" unticks the box, which disables both the timeout box and its label.
        EXPECT_FALSE(ControlOf<QCheckBox>(dialog, "chkAllowPersistentConnections")->isChecked());
        EXPECT_FALSE(ControlOf<QLineEdit>(dialog, "txtKeepAliveTimeout")->isEnabled());
        EXPECT_FALSE(ControlOf<QLabel>(dialog, "lblKeepAliveTimeout")->isEnabled());
        // "MaxKeepAliveRequests 0" chooses unlimited and disables the maximum box.
        EXPECT_TRUE(ControlOf<QRadioButton>(dialog, "optUnlimitedRequestPerConnection")->isChecked());
        EXPECT_FALSE(ControlOf<QLineEdit>(dialog, "txtMaxKeepAliveRequests")->isEnabled());
        // A single word after DeflateFilterNote is the name alone, so the type box is unticked and
        // its combo disabled.
        EXPECT_FALSE(ControlOf<QCheckBox>(dialog, "chkDeflateFilterNoteType")->isChecked());
        EXPECT_FALSE(ControlOf<QComboBox>(dialog, "cmbDeflateFilterNoteType")->isEnabled());
        EXPECT_EQ(ControlOf<QLineEdit>(dialog, "txtDeflateFilterNoteName")->text(), "ratio");
        EXPECT_FALSE(ControlOf<QPushButton>(dialog, "cmdApply")->isEnabled());
    }
}

// OK with nothing edited leaves every byte, the on/off values, the rows and
// the second ImapBase included.
TEST_F(AdvancedServerSettingsTest, OkWithNothingEditedChangesNothing)
{
    // The file is installed once for both scopes, so any change made by the first OK would also
    // fail the second iteration.
    const std::string text = Lines(kFull);
    Install(text);
    // VirtualHostNo is evaluated when the list is built, after Install, so it finds the installed
    // virtual host.
    for (std::int32_t scope : {ServerLevelNo, VirtualHostNo()}) {
        ScriptedMessageBoxes answers;
        auto dialog = Open<Dialog>(scope);
        Click(*dialog, "cmdOk");
        EXPECT_EQ(WorkingCopy(), text);
        EXPECT_EQ(answers.Count(kDeflateQuestion), 0);
    }
}

TEST_F(AdvancedServerSettingsTest, SaveWritesWhatWasEdited)
{
    // With this line in a case's file, deflate edits never raise the module question.
    const char* deflate = "LoadModule deflate_module modules/mod_deflate.so";
    const std::vector<SaveCase> cases = {
        {"tick persistent connections and give a timeout",
         {"ServerRoot /srv"},
         [](Dialog& d) {
             // The click ticks the box and enables the timeout box, so the typed "15" reaches it.
             // The new lines follow ServerRoot, with "On" capitalised.
             ControlOf<QCheckBox>(d, "chkAllowPersistentConnections")->click();
             QTest::keyClicks(ControlOf<QLineEdit>(d, "txtKeepAliveTimeout"), "15");
         },
         {"ServerRoot /srv", "KeepAlive On", "KeepAliveTimeout 15"}},
        {"untick: KeepAlive Off, the timeout goes",
         {"KeepAlive On", "KeepAliveTimeout 15"},
         [](Dialog& d) { ControlOf<QCheckBox>(d, "chkAllowPersistentConnections")->click(); },
         {"KeepAlive Off"}},
        {"untick and tick again: nothing changes",
         {"KeepAlive on", "KeepAliveTimeout 15"},
         [](Dialog& d) {
             // Two clicks return the box to its loaded state. The save compares with the loaded
             // value, not with whether the box was touched, so even the lower-case "on" is kept.
             ControlOf<QCheckBox>(d, "chkAllowPersistentConnections")->click();
             ControlOf<QCheckBox>(d, "chkAllowPersistentConnections")->click();
         },
         {"KeepAlive on", "KeepAliveTimeout 15"}},
        {"a new timeout, the file's spelling of On kept",
         {"KeepAlive on", "KeepAliveTimeout 15"},
         [](Dialog& d) {
             // Only the timeout changes; the box still matches the loaded state, so the line
             // "KeepAlive on" is left with its spelling.
             ControlOf<QLineEdit>(d, "txtKeepAliveTimeout")->clear();
             QTest::keyClicks(ControlOf<QLineEdit>(d, "txtKeepAliveTimeout"), "30");
         },
         {"KeepAlive on", "KeepAliveTimeout 30"}},
        {"unlimited writes 0 and keeps the box's text",
         {"MaxKeepAliveRequests 100"},
         [](Dialog& d) {
             // The click disables the box but leaves "100" in it, and the save still writes 0, the
             // same value that loads as unlimited.
             ControlOf<QRadioButton>(d, "optUnlimitedRequestPerConnection")->click();
             EXPECT_FALSE(ControlOf<QLineEdit>(d, "txtMaxKeepAliveRequests")->isEnabled());
             EXPECT_EQ(ControlOf<QLineEdit>(d, "txtMaxKeepAliveRequests")->text(), "100");
         },
         {"MaxKeepAliveRequests 0"}},
        {"a maximum typed with neither option chosen",
         {"ServerRoot /srv"},
         [](Dialog& d) { QTest::keyClicks(ControlOf<QLineEdit>(d, "txtMaxKeepAliveRequests"), "50"); },
         {"ServerRoot /srv", "MaxKeepAliveRequests 50"}},
        {"emptied combo deletes, typed value kept as typed",
         {"ImapMenu none", "XBitHack Off"},
         [](Dialog& d) {
             // An emptied editable combo deletes its line; the text typed into the other replaces
             // "Off" exactly as typed.
             ControlOf<QComboBox>(d, "cmbImapMenu")->clearEditText();
             ControlOf<QComboBox>(d, "cmbXBitHack")->setEditText("full");
         },
         {"XBitHack full"}},
        {"ticked filter note, a type and its name",
         {deflate, "SetOutputFilter DEFLATE"},
         [](Dialog& d) {
             // Ticking the box enables the type combo. Its index 1 is written as "Output", and the
             // name follows it on the same line.
             ControlOf<QCheckBox>(d, "chkDeflateFilterNoteType")->click();
             ControlOf<QComboBox>(d, "cmbDeflateFilterNoteType")->setCurrentIndex(1);
             QTest::keyClicks(ControlOf<QLineEdit>(d, "txtDeflateFilterNoteName"), "out");
         },
         {deflate, "SetOutputFilter DEFLATE", "DeflateFilterNote Output out"}},
        {"DEFLATE joins the filters already set",
         {deflate, "SetOutputFilter INCLUDES"},
         [](Dialog& d) { QTest::keyClicks(ControlOf<QLineEdit>(d, "txtDeflateMemLevel"), "8"); },
         {deflate, "SetOutputFilter INCLUDES;DEFLATE", "DeflateMemLevel 8"}},
        {"all deflate fields emptied: no SetOutputFilter change, the lines go",
         {deflate, "SetOutputFilter INCLUDES", "DeflateBufferSize 8096", "DeflateFilterNote ratio"},
         [](Dialog& d) {
             // With the two deflate values emptied, both lines go, and SetOutputFilter INCLUDES is
             // left as it was rather than losing or gaining DEFLATE.
             ControlOf<QLineEdit>(d, "txtDeflateBufferSize")->clear();
             ControlOf<QLineEdit>(d, "txtDeflateFilterNoteName")->clear();
         },
         {deflate, "SetOutputFilter INCLUDES"}},
        {"the spinner steps within its limits",
         {deflate, "DeflateWindowSize 15"},
         [](Dialog& d) { ControlOf<StepButtons>(d, "upDeflateWindowSize")->up->click(); },
         {deflate, "DeflateWindowSize 15"}},
        // mod_deflate refuses a level of 0.
        {"the level spinner stops at 1",
         {deflate, "DeflateMemLevel 1"},
         [](Dialog& d) { ControlOf<StepButtons>(d, "upDeflateMemLevel")->down->click(); },
         {deflate, "DeflateMemLevel 1"}},
        {"a level out of range is refused",
         {deflate, "DeflateCompressionLevel 6"},
         [](Dialog& d) {
             // selectAll makes the typed "12" replace "6". The expected file still reads 6, so 12
             // is never written.
             ControlOf<QLineEdit>(d, "txtDeflateCompressionLevel")->selectAll();
             QTest::keyClicks(ControlOf<QLineEdit>(d, "txtDeflateCompressionLevel"), "12");
         },
         {deflate, "DeflateCompressionLevel 6"}},
        {"a timeout that is no number is refused",
         {"KeepAlive On", "KeepAliveTimeout 15"},
         [](Dialog& d) {
             // "15s" replaces "15"; the file keeps "KeepAliveTimeout 15".
             ControlOf<QLineEdit>(d, "txtKeepAliveTimeout")->selectAll();
             QTest::keyClicks(ControlOf<QLineEdit>(d, "txtKeepAliveTimeout"), "15s");
         },
         {"KeepAlive On", "KeepAliveTimeout 15"}},
    };
    // The two spinner cases expect unchanged files: an up step from DeflateWindowSize 15 and a
    // down step from DeflateMemLevel 1 both leave the value written as it was, so 15 and 1 are
    // where the buttons stop.
    OkEachCase(cases);
}

// A line inside <Limit> is not the scope's own: the dialog shows, and
// compares its edits with, the scope's own line after it. (Sections stand
// between lines of four blanks, as the model writes them.)
TEST_F(AdvancedServerSettingsTest, ALineInsideLimitIsNotTheScopes)
{
    // No case gives lines after OK, so each one checks the shown value and also that OK rewrites
    // nothing, neither the <Limit> line nor the scope's own line.
    OkEachCase({
        {"KeepAlive",
         {"    ", "<Limit GET>", "KeepAlive On", "</Limit>", "    ", "KeepAlive Off"},
         [](Dialog& d) { EXPECT_FALSE(ControlOf<QCheckBox>(d, "chkAllowPersistentConnections")->isChecked()); }},
        {"KeepAliveTimeout",
         {"    ", "<Limit GET>", "KeepAliveTimeout 99", "</Limit>", "    ", "KeepAlive On", "KeepAliveTimeout 15"},
         [](Dialog& d) { EXPECT_EQ(ControlOf<QLineEdit>(d, "txtKeepAliveTimeout")->text(), "15"); }},
        {"MaxKeepAliveRequests",
         {"    ", "<Limit GET>", "MaxKeepAliveRequests 0", "</Limit>", "    ", "MaxKeepAliveRequests 100"},
         [](Dialog& d) {
             EXPECT_TRUE(ControlOf<QRadioButton>(d, "optMaxRequestPerConnection")->isChecked());
             EXPECT_EQ(ControlOf<QLineEdit>(d, "txtMaxKeepAliveRequests")->text(), "100");
         }},
        {"DeflateFilterNote",
         {"    ", "<Limit GET>", "DeflateFilterNote Input instream", "</Limit>", "    ", "DeflateFilterNote ratio"},
         [](Dialog& d) {
             EXPECT_FALSE(ControlOf<QCheckBox>(d, "chkDeflateFilterNoteType")->isChecked());
             EXPECT_EQ(ControlOf<QLineEdit>(d, "txtDeflateFilterNoteName")->text(), "ratio");
         }},
        {"DeflateCompressionLevel",
         {"    ", "<Limit GET>", "DeflateCompressionLevel 9", "</Limit>", "    ", "DeflateCompressionLevel 6"},
         [](Dialog& d) { EXPECT_EQ(ControlOf<QLineEdit>(d, "txtDeflateCompressionLevel")->text(), "6"); }},
        // Read from <Limit>, the box was ticked and a new timeout wrote
        // KeepAlive On in place of the scope's Off.
        {"a timeout typed where KeepAlive is off",
         {"    ", "<Limit GET>", "KeepAlive On", "</Limit>", "    ", "KeepAlive Off", "KeepAliveTimeout 15"},
         [](Dialog& d) {
             // The scope's own KeepAlive Off leaves the box unticked, and the file expected after
             // typing "30" is the one installed.
             ControlOf<QLineEdit>(d, "txtKeepAliveTimeout")->selectAll();
             QTest::keyClicks(ControlOf<QLineEdit>(d, "txtKeepAliveTimeout"), "30");
         }},
    });
}

// An edited deflate value asks for deflate_module at the server level,
// also from a virtual host, before anything is saved.
TEST_F(AdvancedServerSettingsTest, TheDeflateModuleQuestion)
{
    // Sections stand between lines of four blanks, as the model writes them.
    const std::vector<const char*> conf = {"ServerRoot /srv", "    ", "<VirtualHost *:80>", "ServerName a",
                                           "</VirtualHost>", "    "};
    {
        // The virtual host edits a deflate value without the module loaded; No keeps the deflate
        // lines out, while ImapBase is still written inside the section, before its closing tag.
        SCOPED_TRACE("No: the deflate directives wait, the rest is saved");
        Install(Lines(conf));
        // One scripted answer, used by the single deflate question.
        ScriptedMessageBoxes answers({MsgResult::No});
        auto dialog = Open<Dialog>(VirtualHostNo());
        QTest::keyClicks(ControlOf<QLineEdit>(dialog, "txtDeflateCompressionLevel"), "6");
        QTest::keyClicks(ControlOf<QLineEdit>(dialog, "txtImapBase"), "map");
        Click(*dialog, "cmdOk");
        // Asked once even though the scope is a virtual host.
        EXPECT_EQ(answers.Count(kDeflateQuestion), 1);
        EXPECT_EQ(WorkingCopy(), Crlf({"ServerRoot /srv", "    ", "<VirtualHost *:80>", "ServerName a", "ImapBase map",
                                       "</VirtualHost>", "    "}));
    }
    {
        // Yes leads to the modules dialog. LoadModule is added at the server level after
        // ServerRoot, and SetOutputFilter DEFLATE and the level go into the virtual host after the
        // ImapBase line written before them.
        SCOPED_TRACE("Yes: loaded in the modules dialog, then the writes made before it stay");
        Install(Lines(conf));
        ScriptedMessageBoxes answers({MsgResult::Yes});
        auto dialog = Open<Dialog>(VirtualHostNo());
        // Queued before the clicks; the Yes answer opens the modules dialog, which this callback
        // fills.
        modals.Then(LoadModuleInDialog(modals, "deflate_module", "modules/mod_deflate.so"));
        QTest::keyClicks(ControlOf<QLineEdit>(dialog, "txtImapBase"), "map");
        QTest::keyClicks(ControlOf<QLineEdit>(dialog, "txtDeflateCompressionLevel"), "6");
        // Apply rather than OK: the question and writes happen the same way, with the dialog left
        // open.
        Click(*dialog, "cmdApply");
        EXPECT_EQ(answers.Count(kDeflateQuestion), 1);
        EXPECT_EQ(WorkingCopy(),
                  Crlf({"ServerRoot /srv", "LoadModule deflate_module modules/mod_deflate.so", "    ",
                        "<VirtualHost *:80>", "ServerName a", "ImapBase map", "SetOutputFilter DEFLATE",
                        "DeflateCompressionLevel 6", "</VirtualHost>", "    "}));
    }
}

// An edit not written yet stays an edit: a declined module asks again at
// the next OK, and a failed write is made good by the next Apply.
TEST_F(AdvancedServerSettingsTest, AnEditNotWrittenWaitsForTheNextSave)
{
    {
        // The level is typed once. No at Apply leaves it pending, so OK asks a second time, and
        // Yes then loads the module and writes the level.
        SCOPED_TRACE("No at Apply, Yes at OK: the level is written");
        Install(Lines({"ServerRoot /srv"}));
        // Used in order: No for the question at Apply, Yes for the one at OK.
        ScriptedMessageBoxes answers({MsgResult::No, MsgResult::Yes});
        auto dialog = Open<Dialog>();
        modals.Then(LoadModuleInDialog(modals, "deflate_module", "modules/mod_deflate.so"));
        QTest::keyClicks(ControlOf<QLineEdit>(dialog, "txtDeflateCompressionLevel"), "6");
        Click(*dialog, "cmdApply");
        EXPECT_EQ(answers.Count(kDeflateQuestion), 1);
        // Apply stays enabled because the declined deflate edit is still unwritten.
        EXPECT_TRUE(ControlOf<QPushButton>(dialog, "cmdApply")->isEnabled());
        Click(*dialog, "cmdOk");
        EXPECT_EQ(answers.Count(kDeflateQuestion), 2);
        // Counting each line, rather than comparing the whole file, checks that nothing is written
        // twice without fixing where the lines land.
        const std::vector<std::string> lines = FilledLines(WorkingCopy());
        for (const char* line : {"LoadModule deflate_module modules/mod_deflate.so", "SetOutputFilter DEFLATE",
                                 "DeflateCompressionLevel 6"})
            EXPECT_EQ(std::count(lines.begin(), lines.end(), line), 1) << line;
    }
    {
        // Both edits are made before the blocked Apply, then one more Apply without any new edit
        // must write them.
        SCOPED_TRACE("a failed write, then an Apply that writes both values");
        Install(Lines({"ServerRoot /srv", "MaxKeepAliveRequests 100", "ImapBase map"}));
        auto dialog = Open<Dialog>();
        ControlOf<QRadioButton>(dialog, "optUnlimitedRequestPerConnection")->click();
        ControlOf<QLineEdit>(dialog, "txtImapBase")->setText("referer");
        {
            // The braces limit the block to the first Apply; the second Apply runs after
            // BlockedFile is gone.
            BlockedFile blocked(home.WorkingCopyPath(kServer));
            Click(*dialog, "cmdApply");
        }
        Click(*dialog, "cmdApply");
        // 0 for unlimited, and ImapBase replaced in its place, with the lines order kept.
        EXPECT_EQ(FilledLines(WorkingCopy()),
                  (std::vector<std::string>{"ServerRoot /srv", "MaxKeepAliveRequests 0", "ImapBase referer"}));
    }
}

// Rows through the entry dialogs: Cancel changes nothing, an add appends
// (also a row equal to one there), an edited row keeps its line.
TEST_F(AdvancedServerSettingsTest, ActionAndScriptRows)
{
    // The existing Action row has type text/x-odd; a second row with the same values is added
    // below.
    Install(Crlf({"AddHandler cgi-script .cgi", "AddType text/x-odd .odd", "Action text/x-odd /bin/odd",
                  "Script GET /cgi-bin/get.cgi", "ServerRoot /srv"}));
    ScriptedMessageBoxes answers;
    auto dialog = Open<Dialog>();

    // Cancelling the entry dialog must leave Apply disabled.
    modals.Then([](QDialog&) {});  // cancelled
    Click(*dialog, "cmdAddAction");
    EXPECT_FALSE(ControlOf<QPushButton>(dialog, "cmdApply")->isEnabled());

    // A new action defaults to the MIME option, with the AddType's type preselected and the
    // handler combo disabled.
    modals.Then([&](QDialog& shown) {
        auto& entry = dynamic_cast<ActionEntryDialog&>(shown);
        EXPECT_EQ(entry.windowTitle(), "Add Action");
        EXPECT_TRUE(ControlOf<QRadioButton>(entry, "optMime")->isChecked());
        EXPECT_EQ(ControlOf<QComboBox>(entry, "cmbMime")->currentText(), "text/x-odd");
        EXPECT_FALSE(ControlOf<QComboBox>(entry, "cmbHandler")->isEnabled());
        // OK with no script is refused with a message, and the entry stays open.
        Click(entry, "cmdOk");  // no script yet
        EXPECT_EQ(answers.Count("Please specify script and action"), 1);
        EXPECT_TRUE(entry.isVisible());
        FillAndOk(entry, {{"txtScript", "/bin/odd"}});
    });
    Click(*dialog, "cmdAddAction");
    // The accepted add enables Apply.
    EXPECT_TRUE(ControlOf<QPushButton>(dialog, "cmdApply")->isEnabled());

    // The stored type matches a handler only up to case and blanks.
    ControlOf<QTreeWidget>(dialog, "lstvActions")->topLevelItem(0)->setText(0, " CGI-Script ");
    // Row 0 is the one whose type was just set to " CGI-Script ".
    SelectRow(ControlOf<QTreeWidget>(dialog, "lstvActions"), 0);
    modals.Then([](QDialog& shown) {
        auto& entry = dynamic_cast<ActionEntryDialog&>(shown);
        EXPECT_EQ(entry.windowTitle(), "Edit Action");
        EXPECT_TRUE(ControlOf<QRadioButton>(entry, "optHandler")->isChecked());
        EXPECT_FALSE(ControlOf<QComboBox>(entry, "cmbMime")->isEnabled());
        EXPECT_EQ(ControlOf<QLineEdit>(entry, "txtScript")->text(), "/bin/odd");
        // Confirmed as shown, the row is written with the handler's listed spelling, "cgi-script",
        // in place of the original Action line.
        Click(entry, "cmdOk");
    });
    Click(*dialog, "cmdEditAction");

    // Row 0 of the scripts is the installed GET line.
    SelectRow(ControlOf<QTreeWidget>(dialog, "lstvScripts"), 0);
    modals.Then([&](QDialog& shown) {
        auto& entry = dynamic_cast<ScriptEntryDialog&>(shown);
        EXPECT_EQ(entry.windowTitle(), "Edit Script");
        EXPECT_EQ(ControlOf<QComboBox>(entry, "cmbMethod")->currentText(), "GET");
        // An empty method is refused with its own message before POST is accepted.
        ControlOf<QComboBox>(entry, "cmbMethod")->setEditText("");
        Click(entry, "cmdOk");
        EXPECT_EQ(answers.Count("Please enter script and method"), 1);
        ControlOf<QComboBox>(entry, "cmbMethod")->setEditText("POST");
        Click(entry, "cmdOk");
    });
    Click(*dialog, "cmdEditScript");
    // Appended after the edited row, as "Script PUT /cgi-bin/put.cgi".
    modals.Then(AddPutScript);
    Click(*dialog, "cmdAddScript");

    Click(*dialog, "cmdOk");
    // The added duplicate now ends the list, after the edited first row.
    EXPECT_EQ(RowsIn(ControlOf<QTreeWidget>(dialog, "lstvActions")), (std::vector<std::vector<std::string>>{
                                               {"cgi-script", "/bin/odd"}, {"text/x-odd", "/bin/odd"}}));
    // Edited rows keep their places; added rows follow the last line of their directive.
    EXPECT_EQ(WorkingCopy(), Crlf({"AddHandler cgi-script .cgi", "AddType text/x-odd .odd",
                                   "Action cgi-script /bin/odd", "Action text/x-odd /bin/odd",
                                   "Script POST /cgi-bin/get.cgi", "Script PUT /cgi-bin/put.cgi", "ServerRoot /srv"}));
}

// A typed script with a blank is written quoted, else Apache refuses the line;
// a row left alone keeps its bytes.
TEST_F(AdvancedServerSettingsTest, TypedScriptsAreQuoted)
{
    // One case per entry button: the modal answer queued for that button, then the lines the file
    // must hold after OK.
    struct Case {
        const char* name;
        const char* button;
        std::function<void(QDialog&)> answer;
        std::vector<const char*> written;
    };
    // FillAndOk with only the field list yields a callback for modals.Then. In both expected files
    // the untouched Action line keeps its two blanks and its quotes.
    const std::vector<Case> cases = {
        {"action added", "cmdAddAction",
         FillAndOk({{"txtScript", "/cgi bin/odd.cgi"}}),
         {"AddType text/x-odd .odd", "Action cgi-script  \"/my cgi/run.cgi\"", "Action text/x-odd \"/cgi bin/odd.cgi\"",
          "Script GET /cgi-bin/get.cgi", "ServerRoot /srv"}},
        {"script added", "cmdAddScript",
         FillAndOk({{"cmbMethod", "PUT"}, {"txtScript", "/cgi bin/odd.cgi"}}),
         {"AddType text/x-odd .odd", "Action cgi-script  \"/my cgi/run.cgi\"", "Script GET /cgi-bin/get.cgi",
          "Script PUT \"/cgi bin/odd.cgi\"", "ServerRoot /srv"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case reinstalls the file, so the second case does not see the first one's row.
        Install(Crlf({"AddType text/x-odd .odd", "Action cgi-script  \"/my cgi/run.cgi\"", "Script GET /cgi-bin/get.cgi",
                      "ServerRoot /srv"}));
        ScriptedMessageBoxes answers;
        auto dialog = Open<Dialog>();
        modals.Then(c.answer);
        Click(*dialog, c.button);
        Click(*dialog, "cmdOk");
        // The file installed with Crlf is compared with Lines, so the untouched lines only match
        // if both give the same line endings.
        EXPECT_EQ(WorkingCopy(), Lines(c.written));
    }
}

// A stored script with white space inside its quotes, or of white space
// alone, is shown so by the action and script entries, and confirmed with
// nothing touched keeps its bytes and says nothing; typed anew, white space
// alone is still no script.
TEST_F(AdvancedServerSettingsTest, AStoredScriptConfirmedAsShownKeepsItsBytes)
{
    // Three stored forms: a lone blank in double quotes, a trailing blank in double quotes, and a
    // leading blank in single quotes. Each is tried as an Action row and as a Script row.
    for (const char* stored : {"\" \"", "\"/cgi-bin/x.cgi \"", "' /cgi-bin/y.cgi'"}) {
        for (const auto& [list, edit, directive] :
             {std::tuple{"lstvActions", "cmdEditAction", "Action text/x-odd "},
              std::tuple{"lstvScripts", "cmdEditScript", "Script PUT "}}) {
            SCOPED_TRACE(std::string(directive) + stored);
            const std::string line = std::string(directive) + stored;
            const std::string conf = Crlf({"AddType text/x-odd .odd", line.c_str(), "ServerRoot /srv"});
            Install(conf);
            ScriptedMessageBoxes answers;
            auto dialog = Open<Dialog>();
            SelectRow(ControlOf<QTreeWidget>(dialog, list), 0);
            modals.Then([&](QDialog& shown) {
                // The entry shows the stored text without its quotes, with the inner blanks kept.
                EXPECT_EQ(ControlText(ControlOf(shown, "txtScript")), UnquotedParameter(stored));
                Click(shown, "cmdOk");
                // OK is accepted even for a script of blanks alone, because it was not retyped.
                EXPECT_FALSE(shown.isVisible());
            });
            Click(*dialog, edit);
            Click(*dialog, "cmdOk");
            // No message at all is expected, neither the script message nor any other.
            EXPECT_TRUE(answers.asked.empty()) << answers.asked.front().text;
            EXPECT_EQ(WorkingCopy(), conf);
        }
    }
    // The second part shows that a script of white space alone, typed anew, is refused.
    Install(Crlf({"AddType text/x-odd .odd", "ServerRoot /srv"}));
    ScriptedMessageBoxes answers;
    auto dialog = Open<Dialog>();
    modals.Then([&](QDialog& shown) {
        // The blank makes the entry refuse OK and stay open, so the callback closes it with
        // Cancel.
        FillAndOk(shown, {{"txtScript", " "}});
        EXPECT_TRUE(shown.isVisible());
        Click(shown, "CmdCancel");
    });
    Click(*dialog, "cmdAddAction");
    // Counted after the entry has closed, so it is one refusal.
    EXPECT_EQ(answers.Count("Please specify script and action"), 1);
}

// A note's type without its name would be read by Apache as the name: the
// Apply is refused with a message naming the missing name, whether the name
// box is empty or holds white space alone (one message, nothing written, the
// dialog open with Apply enabled); mended, the next Apply writes. The type
// unticked or emptied with the name removes the line.
TEST_F(AdvancedServerSettingsTest, AFilterNoteTypeWithoutItsNameIsRefused)
{
    // The installed note has both a type and a name; each case overwrites both controls.
    const std::vector<const char*> stored = {"LoadModule deflate_module modules/mod_deflate.so",
                                             "SetOutputFilter DEFLATE", "DeflateFilterNote Input instream"};
    const struct {
        // Set with setChecked, so the type combo takes whatever state the dialog gives it for that
        // value.
        bool typeTicked;
        const char* type;
        // May be empty or white space alone (" \v", "\t"); either counts as no name.
        const char* name;
        const char* refusedType;  // the type the refusal names; null: written
        // Typed in after the refusal; unused when the first Apply already writes.
        const char* mendedName;
        const char* written;      // null: the line removed
    } cases[] = {
        {true, "Ratio", "", "Ratio", "ratio", "DeflateFilterNote Ratio ratio"},
        {true, "Ratio", " \v", "Ratio", "r2", "DeflateFilterNote Ratio r2"},
        {true, "Output", "\t", "Output", "out", "DeflateFilterNote Output out"},
        {true, " \v", "", nullptr, nullptr, nullptr},
        {false, "Ratio", "", nullptr, nullptr, nullptr},
        {false, "Ratio", "\t", nullptr, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.typeTicked ? "ticked " : "unticked ") + "[" + c.type + "] [" + c.name + "]");
        Install(Lines(stored));
        ScriptedMessageBoxes answers;
        auto dialog = Open<Dialog>();
        // The controls are set directly, in this order, so the combo text and name are set
        // whatever the box state.
        ControlOf<QCheckBox>(dialog, "chkDeflateFilterNoteType")->setChecked(c.typeTicked);
        ControlOf<QComboBox>(dialog, "cmbDeflateFilterNoteType")->setEditText(c.type);
        ControlOf<QLineEdit>(dialog, "txtDeflateFilterNoteName")->setText(c.name);
        Click(*dialog, "cmdApply");
        // The two lines no case changes; the note line is added after them, or left out when the
        // case expects it removed.
        std::vector<const char*> expected = {stored[0], stored[1]};
        if (c.refusedType) {
            ASSERT_EQ(answers.asked.size(), 1u);
            // The message names the type exactly as entered, and the server by the name the
            // fixture gives it.
            EXPECT_EQ(answers.asked[0].text,
                      std::string("DeflateFilterNote needs a Note Name after its type ") + c.refusedType +
                          ": alone, Apache would read the type as the name of the note. Type the Note Name, or "
                          "empty the type as well to remove the line (server \"Alpha\").");
            // After the refusal, nothing is written, and the dialog and Apply stay available.
            EXPECT_EQ(WorkingCopy(), Lines(stored));
            EXPECT_TRUE(dialog->isVisible());
            EXPECT_TRUE(ControlOf<QPushButton>(dialog, "cmdApply")->isEnabled());
            // The white space in the name box is left as typed, not trimmed in place.
            EXPECT_EQ(ControlOf<QLineEdit>(dialog, "txtDeflateFilterNoteName")->text(), c.name);
            ControlOf<QLineEdit>(dialog, "txtDeflateFilterNoteName")->setText(c.mendedName);
            // Cleared so that the check below covers the second Apply alone.
            answers.asked.clear();
            Click(*dialog, "cmdApply");
        }
        // The type of white space alone, or unticked, needs no name: no message, and the note line
        // is removed.
        EXPECT_TRUE(answers.asked.empty());
        if (c.written)
            expected.push_back(c.written);
        EXPECT_EQ(WorkingCopy(), Lines(expected));
    }
}

// An Action row whose type neither list offers (no AddType or AddHandler
// line names it) shows that type in the MIME box, the one OK reads unless
// Handler is chosen: OK as shown keeps the row's bytes and says nothing; the
// type edited there is written.
TEST_F(AdvancedServerSettingsTest, AnActionTypeNoListOffersIsShownAndKeptAsStored)
{
    // One stored Action line whose type neither list offers, with what the MIME box shows, the
    // type typed over it, and the line that results.
    struct Case {
        const char* line;
        const char* shown;
        const char* edited;  // typed over the type, then what the line becomes
        const char* written;
    };
    // Cases: a MIME-like type, a quoted type after two blanks, and a handler-like name that no
    // AddHandler gives.
    const Case cases[] = {
        {"Action text/x-h2 \"o2wk4\"", "text/x-h2", "text/x-h3", "Action text/x-h3 \"o2wk4\""},
        {"Action  \"text/x-q\" /cgi-bin/q.cgi", "\"text/x-q\"", "text/x-r",
         "Action text/x-r /cgi-bin/q.cgi"},
        {"Action my-handler /cgi-bin/h.cgi", "my-handler", "other-handler",
         "Action other-handler /cgi-bin/h.cgi"},
    };
    for (const Case& c : cases) {
        for (const bool edit : {false, true}) {
            SCOPED_TRACE(std::string(c.line) + (edit ? ", type edited" : ", as shown"));
            // Both lists have an entry, text/x-odd and cgi-script, and neither matches the row's
            // type.
            const std::string conf = Lines({"AddType text/x-odd .odd", "AddHandler cgi-script .cgi", c.line,
                                            "ServerRoot /srv"});
            Install(conf);
            ScriptedMessageBoxes answers;
            auto dialog = Open<Dialog>();
            SelectRow(ControlOf<QTreeWidget>(dialog, "lstvActions"), 0);
            modals.Then([&](QDialog& shown) {
                // The unmatched type is shown in the MIME box, which is enabled, even when it
                // reads like a handler name.
                EXPECT_TRUE(ControlOf<QRadioButton>(shown, "optMime")->isChecked());
                auto* box = ControlOf<QComboBox>(shown, "cmbMime");
                EXPECT_TRUE(box->isEnabled());
                // The quoted type is shown with its quotes, as stored.
                EXPECT_EQ(ControlText(box), c.shown);
                if (edit)
                    box->setEditText(c.edited);
                // OK must be accepted both as shown and after the edit, without a message.
                Click(shown, "cmdOk");
                EXPECT_FALSE(shown.isVisible());
            });
            Click(*dialog, "cmdEditAction");
            Click(*dialog, "cmdOk");
            EXPECT_TRUE(answers.asked.empty()) << answers.asked.front().text;
            // Edited, the line is rebuilt with a single blank and the new type, unquoted, while
            // the script keeps its stored form.
            EXPECT_EQ(WorkingCopy(), edit ? Lines({"AddType text/x-odd .odd", "AddHandler cgi-script .cgi",
                                                   c.written, "ServerRoot /srv"})
                                          : conf);
        }
    }
}

TEST_F(AdvancedServerSettingsTest, AWrittenFilePassesTheSyntaxCheck)
{
    // The home directory is quoted as ServerRoot, and the error log is placed there, so the
    // written file points only inside the fixture's home.
    const std::string root = home.PathOf("");
    const std::string modules = "/usr/lib/apache2/modules/";
    // Each module the dialog's directives need is loaded, deflate_module among them, so no module
    // question is asked.
    Install("ServerRoot \"" + root + "\"\r\n" +
            Crlf({"ServerName localhost", "Listen 127.0.0.1:8080"}) +
            "LoadModule actions_module " + modules + "mod_actions.so\r\n" +
            "LoadModule include_module " + modules + "mod_include.so\r\n" +
            "LoadModule imagemap_module " + modules + "mod_imagemap.so\r\n" +
            "LoadModule filter_module " + modules + "mod_filter.so\r\n" +
            "LoadModule deflate_module " + modules + "mod_deflate.so\r\n" +
            "ErrorLog \"" + root + "/error.log\"\r\n");
    ScriptedMessageBoxes answers;
    auto dialog = Open<Dialog>();
    QTest::keyClicks(ControlOf<QLineEdit>(dialog, "txtImapBase"), "map");
    // Combo entries are chosen by index, not typed, so only values the lists offer are written.
    ControlOf<QComboBox>(dialog, "cmbImapMenu")->setCurrentIndex(1);
    QTest::keyClicks(ControlOf<QLineEdit>(dialog, "txtSSIStartTag"), "<!--#");
    QTest::keyClicks(ControlOf<QLineEdit>(dialog, "txtSSIErrorMsg"), "\"[error]\"");
    ControlOf<QComboBox>(dialog, "cmbXBitHack")->setCurrentIndex(2);
    QTest::keyClicks(ControlOf<QLineEdit>(dialog, "txtDeflateCompressionLevel"), "6");
    QTest::keyClicks(ControlOf<QLineEdit>(dialog, "txtDeflateBufferSize"), "8096");
    ControlOf<QCheckBox>(dialog, "chkDeflateFilterNoteType")->click();
    ControlOf<QComboBox>(dialog, "cmbDeflateFilterNoteType")->setCurrentIndex(2);
    QTest::keyClicks(ControlOf<QLineEdit>(dialog, "txtDeflateFilterNoteName"), "ratio");
    // Ticked, then given a timeout, with unlimited requests written as 0.
    ControlOf<QCheckBox>(dialog, "chkAllowPersistentConnections")->click();
    QTest::keyClicks(ControlOf<QLineEdit>(dialog, "txtKeepAliveTimeout"), "15");
    ControlOf<QRadioButton>(dialog, "optUnlimitedRequestPerConnection")->click();
    modals.Then(AddPutScript);
    Click(*dialog, "cmdAddScript");
    // The type named here is not declared by any AddType line in this file.
    modals.Then(FillAndOk({{"cmbMime", "text/x-odd"}, {"txtScript", "/cgi-bin/odd.cgi"}}));
    Click(*dialog, "cmdAddAction");
    Click(*dialog, "cmdOk");
    EXPECT_EQ(answers.Count(kDeflateQuestion), 0);
    // SyntaxCheck returns the checker's output, which goes with the written file into the failure
    // message.
    const std::string output = SyntaxCheck();
    EXPECT_TRUE(SyntaxCheckPassed(output)) << output << "\n" << WorkingCopy();
}

}  // namespace
}  // namespace corvale::test::advanced_server_settings_dialog_test

namespace corvale::test::advanced_server_settings_dialog_test {
namespace {

// The General tab's buttons open the linked dialogs on the same model and
// scope; returning from one leaves Apply as it was.
TEST_F(AdvancedServerSettingsTest, TheGeneralTabOpensTheLinkedDialogs)
{
    // The links are opened from a virtual host, so each linked dialog must get this same scope.
    Install(Lines({"ServerRoot /srv", "    ", "<VirtualHost *:80>", "ServerName a", "</VirtualHost>", "    "}));
    auto dialog = Open<Dialog>(VirtualHostNo());
    std::vector<std::string> opened;
    // Three callbacks, one per button click, used in click order.
    for (int i = 0; i < 3; ++i)
        modals.Then([&](QDialog& shown) {
            opened.push_back(shown.objectName().toStdString());
            // Each linked dialog must be a SettingsDialog on the same model and scope; ASSERT_NE
            // ends only this callback on failure.
            const auto* linked = dynamic_cast<const SettingsDialog*>(&shown);
            ASSERT_NE(linked, nullptr);
            EXPECT_EQ(linked->Model(), dialog->Model());
            EXPECT_EQ(linked->ScopeNo(), VirtualHostNo());
        });
    for (const char* button : {"cmdLanguageSettings", "cmdIconSettings", "cmdAliasSettings"})
        Click(*dialog, button);
    // The object names, in click order, show which dialog each button opened.
    EXPECT_EQ(opened, (std::vector<std::string>{"frmLanguages", "frmIcons", "frmAliases"}));
    // Returning from the three linked dialogs does not enable Apply.
    EXPECT_FALSE(ControlOf<QPushButton>(dialog, "cmdApply")->isEnabled());
}

}  // namespace
}  // namespace corvale::test::advanced_server_settings_dialog_test
