// The server aliases dialog and the transfer, cookie and error log dialogs,
// driven by their control names on real widgets, each OK or Apply compared
// with the working copy it wrote.

#include "support/SettingsDialogFixture.h"

#include "dialogs/headers_logs/LogDialogs.h"
#include "dialogs/headers_logs/ServerAliasesDialog.h"
#include "support/FormControls.h"
#include "support/OneWordRows.h"
#include "support/WorkingCopyLines.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>
#include <QWindow>

#include <functional>

namespace corvale::test::log_dialogs_test {
namespace {

using Texts = std::vector<std::string>;

// The Main Server holds aliases on two lines and one inside a section; the
// virtual host (line 11) spells its directive in lower case.
const Texts kAliasLines = {
    "ServerName main.test",
    "ServerAlias a.test b.test",
    "DocumentRoot /var/www",
    "ServerAlias c.test",
    "<IfModule mod_alias.c>",
    "ServerAlias nested.test",
    "</IfModule>",
    "TransferLog \"|/usr/bin/rotatelogs /var/log/t 86400\"",
    "<VirtualHost *:80>",
    "ServerName v.test",
    "serveralias v1.test",
    "</VirtualHost>",
};
constexpr std::int32_t kVirtualHostNo = 9;

// The aliases the dialog lists.
Texts Names(const QWidget& dialog)
{
    return RowTextsOf(ControlOf<QTreeWidget>(dialog, "lstvServerAlias"));
}

class ServerAliasesDialogTest : public SettingsDialogFixture {};

TEST_F(ServerAliasesDialogTest, ListsEveryLineOfTheScopeAndOkWithoutEditsKeepsTheFile)
{
    Install(CrlfLines(kAliasLines));
    {
        auto dialog = Open<ServerAliasesDialog>();
        EXPECT_EQ(Names(*dialog), (Texts{"a.test", "b.test", "c.test"}));
        EXPECT_FALSE(Enabled(*dialog, "cmdApply"));
        Click(*dialog, "cmdOk");
        EXPECT_EQ(FilledLines(WorkingCopy()), kAliasLines);
    }
    auto host = Open<ServerAliasesDialog>(kVirtualHostNo);
    EXPECT_EQ(Names(*host), (Texts{"v1.test"}));
}

// An edit writes only what changed: a line whose names all stay keeps its
// bytes and place, a line that lost a name is written with the rest (or goes),
// names added make one line after the scope's last; names of nested sections
// and other scopes stay where they are.
TEST_F(ServerAliasesDialogTest, AnEditWritesOnlyTheLinesItChanged)
{
    using Edit = std::function<void(ServerAliasesDialog&, ModalScript&)>;
    struct Case {
        const char* what;
        std::int32_t scope;
        // Each edit ends with an Apply, the last with OK.
        std::vector<Edit> edits;
        Texts expected;
    };
    auto remove = [](int row) -> Edit {
        return [row](ServerAliasesDialog& d, ModalScript&) {
            SelectRow(ControlOf<QTreeWidget>(d, "lstvServerAlias"), row);
            Click(d, "CmdRemove");
        };
    };
    auto add = [](const char* name) -> Edit {
        return [name](ServerAliasesDialog& d, ModalScript& modals) {
            modals.Then(FillAndOk({{"txtServerAlias", name}}));
            Click(d, "CmdAdd");
        };
    };
    auto with = [](std::function<void(Texts&)> change) {
        Texts lines = kAliasLines;
        change(lines);
        return lines;
    };
    const std::vector<Case> cases = {
        {"remove a name of the first line", ServerLevelNo, {remove(1)},
         with([](Texts& lines) { lines[1] = "ServerAlias a.test"; })},
        {"remove the name of the second line", ServerLevelNo, {remove(2)},
         with([](Texts& lines) { lines.erase(lines.begin() + 3); })},
        {"remove every name", ServerLevelNo, {remove(0), remove(0), remove(0)},
         with([](Texts& lines) {
             lines.erase(lines.begin() + 3);
             lines.erase(lines.begin() + 1);
         })},
        {"add a name twice, one with a blank", ServerLevelNo,
         {[&](ServerAliasesDialog& d, ModalScript& modals) {
             add("a.test")(d, modals);
             add("x.test y.test")(d, modals);
         }},
         with([](Texts& lines) { lines.insert(lines.begin() + 4, "ServerAlias a.test x.test y.test"); })},
        {"add in the virtual host", kVirtualHostNo, {add("v2.test")},
         with([](Texts& lines) { lines.insert(lines.begin() + 11, "ServerAlias v2.test"); })},
        {"add, Apply, then remove it again", ServerLevelNo, {add("b2.test"), remove(3)}, kAliasLines},
        {"add, Apply, then add again", ServerLevelNo, {add("d.test"), add("e.test")},
         with([](Texts& lines) { lines.insert(lines.begin() + 4, {"ServerAlias d.test", "ServerAlias e.test"}); })},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Install(CrlfLines(kAliasLines));
        auto dialog = Open<ServerAliasesDialog>(c.scope);
        for (std::size_t i = 0; i < c.edits.size(); ++i) {
            c.edits[i](*dialog, modals);
            EXPECT_TRUE(Enabled(*dialog, "cmdApply"));
            Click(*dialog, "cmdApply");
            EXPECT_FALSE(Enabled(*dialog, "cmdApply"));
        }
        EXPECT_EQ(FilledLines(WorkingCopy()), c.expected);
    }
}

// Each line keeps its names: a word that ended one line in a quote never
// closed, even one no word before another reads as, stands as it is, and a
// name added goes on a line of its own, with nothing refused.
TEST_F(ServerAliasesDialogTest, ALineEndingInAnOpenQuoteKeepsItsNames)
{
    const Texts lines = {"ServerName main.test", "ServerAlias a.test \"", "ServerAlias c.test"};
    Install(CrlfLines(lines));
    auto dialog = Open<ServerAliasesDialog>();
    modals.Then(FillAndOk({{"txtServerAlias", "d.test"}}));
    Click(*dialog, "CmdAdd");
    Click(*dialog, "cmdApply");
    EXPECT_TRUE(messages.asked.empty());
    Texts expected = lines;
    expected.push_back("ServerAlias d.test");
    EXPECT_EQ(FilledLines(WorkingCopy()), expected);
}

// A <Limit>'s line applies to its methods only: it is none of the scope's
// aliases, and stays as it is when the scope's own go.
TEST_F(ServerAliasesDialogTest, ALineInsideALimitIsNotTheScopesOwn)
{
    const Texts limited = {"ServerName main.test", "<Limit GET>", "ServerAlias limited.test", "</Limit>"};
    Texts lines = limited;
    lines.push_back("ServerAlias own.test");
    Install(CrlfLines(lines));
    auto dialog = Open<ServerAliasesDialog>();
    EXPECT_EQ(Names(*dialog), (Texts{"own.test"}));
    SelectRow(ControlOf<QTreeWidget>(dialog, "lstvServerAlias"), 0);
    Click(*dialog, "CmdRemove");
    Click(*dialog, "cmdOk");
    EXPECT_EQ(FilledLines(WorkingCopy()), limited);
}

// A save the model cannot take whole (it holds all the lines it can, and the
// name added needs one more) writes nothing, not even the line it had
// changed, says so once and keeps the dialog open with its rows; once the
// file has room, OK writes the edit and closes the dialog.
TEST_F(ServerAliasesDialogTest, ASaveTheModelCannotTakeWholeWritesNothingUntilOkAgain)
{
    Texts lines = {"ServerName main.test", "ServerAlias a.test b.test"};
    while (lines.size() < static_cast<std::size_t>(kMaxModelLines))
        lines.push_back("# " + std::to_string(lines.size()));
    Install(CrlfLines(lines));
    const std::string snapshot = home.Read(FrameHome::SnapshotOf(kServer));
    auto dialog = Open<ServerAliasesDialog>();
    SelectRow(ControlOf<QTreeWidget>(*dialog, "lstvServerAlias"), 1);
    Click(*dialog, "CmdRemove");
    modals.Then(FillAndOk({{"txtServerAlias", "d.test"}}));
    Click(*dialog, "CmdAdd");
    Click(*dialog, "cmdOk");
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(Enabled(*dialog, "cmdApply"));
    EXPECT_EQ(Names(*dialog), (Texts{"a.test", "d.test"}));
    ASSERT_EQ(messages.asked.size(), 1u);
    EXPECT_EQ(messages.asked[0].text,
              "A ServerAlias line could not be written: your changes were not saved (server \"Alpha\").");
    EXPECT_EQ(WorkingCopy(), before);
    EXPECT_EQ(home.Read(FrameHome::SnapshotOf(kServer)), snapshot);
    // The opener's model holds what the files hold.
    const std::vector<Directive*> aliases = model.GetAllMatchingSubDirectives("ServerAlias", ServerLevelNo);
    ASSERT_EQ(aliases.size(), 1u);
    EXPECT_EQ(aliases[0]->DirectiveString(), "ServerAlias a.test b.test");

    // Edited outside Corvale meanwhile: a comment fewer.
    lines.pop_back();
    home.Write(FrameHome::WorkingCopyOf(kServer), CrlfLines(lines));
    Click(*dialog, "cmdOk");
    EXPECT_FALSE(dialog->isVisible());
    lines[1] = "ServerAlias a.test";
    lines.insert(lines.begin() + 2, "ServerAlias d.test");
    EXPECT_EQ(FilledLines(WorkingCopy()), lines);
    EXPECT_EQ(messages.asked.size(), 1u);
}

TEST_F(ServerAliasesDialogTest, TheEntryAsksForANameAndRemoveOnAnEmptyListChangesNothing)
{
    Install(Crlf({"ServerName main.test"}));
    auto dialog = Open<ServerAliasesDialog>();
    Click(*dialog, "CmdRemove");
    EXPECT_FALSE(Enabled(*dialog, "cmdApply"));
    modals.Then([](QDialog& entry) { Click(entry, "cmdOk"); });
    Click(*dialog, "CmdAdd");
    EXPECT_EQ(messages.Count("Please enter server alias"), 1);
    EXPECT_TRUE(Names(*dialog).empty());
    Click(*dialog, "cmdOk");
    EXPECT_EQ(FilledLines(WorkingCopy()), (Texts{"ServerName main.test"}));
}

// ---------------------------------------------------------------------------

const Texts kLogLines = {
    "ServerName main.test",
    "TransferLog \"|/usr/bin/rotatelogs /var/log/t 86400\"",
    "TransferLog second.log",
    "CookieLog \"/var/log/cookie log\"",
    "ErrorLog syslog:local7",
    "LogLevel warn",
    "<IfModule mod_log_config.c>",
    "TransferLog nested.log",
    "</IfModule>",
    "<VirtualHost *:80>",
    "ServerName v.test",
    "ErrorLog SYSLOG",
    "</VirtualHost>",
    "<VirtualHost *:81>",
    "ServerName w.test",
    "ErrorLog \"syslog:daemon\"",
    "</VirtualHost>",
};
constexpr std::int32_t kLogHostNo = 10;
constexpr std::int32_t kQuotedSystemLogHostNo = 14;

class LogDialogsTest : public SettingsDialogFixture {};

TEST_F(LogDialogsTest, FileDialogsShowTheFirstLineWholeAndWriteOnlyAnEdit)
{
    struct Case {
        const char* what;
        bool cookie;
        const char* shown;
        const char* typed;  // nullptr: OK without an edit
        Texts expected;
    };
    const bool transfer = false;
    const bool cookie = true;
    const auto replaced = [](std::size_t index, const char* line) {
        Texts lines = kLogLines;
        if (line)
            lines[index] = line;
        else
            lines.erase(lines.begin() + static_cast<long>(index));
        return lines;
    };
    const std::vector<Case> cases = {
        // Shown as every path box shows a path: as Apache reads it.
        {"a piped log kept whole", transfer, "|/usr/bin/rotatelogs /var/log/t 86400", nullptr, kLogLines},
        {"a quoted path kept", cookie, "/var/log/cookie log", nullptr, kLogLines},
        {"a piped log typed back as shown", transfer, nullptr, " |/usr/bin/rotatelogs /var/log/t 86400", kLogLines},
        {"the first line changed, the second kept", transfer, nullptr, "  \"/var/log/new log\" ",
         replaced(1, "TransferLog \"/var/log/new log\"")},
        {"blanks delete the first line only", transfer, nullptr, "   ", replaced(1, nullptr)},
        {"a cookie file typed, written in double quotes", cookie, nullptr, "/var/log/c",
         replaced(3, "CookieLog \"/var/log/c\"")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Install(CrlfLines(kLogLines));
        std::unique_ptr<LogFileDialog> dialog;
        if (c.cookie)
            dialog = Open<CookieLogDialog>();
        else
            dialog = Open<TransferLogDialog>();
        const char* box = c.cookie ? "txtCookieFile" : "txtTransferLogToFile";
        if (c.shown) {
            EXPECT_EQ(ControlText(ControlOf(dialog, box)), c.shown);
        }
        if (c.typed)
            Type(*dialog, box, c.typed);
        Click(*dialog, "cmdOk");
        EXPECT_EQ(FilledLines(WorkingCopy()), c.expected);
    }
}

TEST_F(LogDialogsTest, ALogOnlyInANestedSectionIsNotTheScopesOwn)
{
    Install(Crlf({"<IfModule mod_log_config.c>", "TransferLog nested.log", "</IfModule>"}));
    auto dialog = Open<TransferLogDialog>();
    EXPECT_EQ(ControlText(ControlOf(dialog, "txtTransferLogToFile")), "");
    Type(*dialog, "txtTransferLogToFile", "own.log");
    Click(*dialog, "cmdOk");
    EXPECT_EQ(FilledLines(WorkingCopy()), (Texts{"TransferLog \"own.log\"", "<IfModule mod_log_config.c>",
                                                 "TransferLog nested.log", "</IfModule>"}));
}

TEST_F(LogDialogsTest, TheErrorLogOpensAsFileOrSystemLog)
{
    Install(CrlfLines(kLogLines));
    auto server = Open<ErrorLogDialog>();
    EXPECT_TRUE(ControlOf<QRadioButton>(server, "optSystemLog")->isChecked());
    EXPECT_EQ(ControlOf<QLabel>(server, "lblErrorLogToFile")->text(), "System Log");
    EXPECT_EQ(ControlText(ControlOf<QLineEdit>(server, "txtErrorLogToFile")), "syslog:local7");
    EXPECT_EQ(ControlOf<QComboBox>(server, "cmbLogLevel")->currentText(), "warn");
    EXPECT_FALSE(Enabled(*server, "cmdApply"));

    // "SYSLOG" without the colon is a file name.
    auto host = Open<ErrorLogDialog>(kLogHostNo);
    EXPECT_TRUE(ControlOf<QRadioButton>(host, "optFileLog")->isChecked());
    EXPECT_EQ(ControlOf<QLabel>(host, "lblErrorLogToFile")->text(), "File Name");
    EXPECT_EQ(ControlText(ControlOf<QLineEdit>(host, "txtErrorLogToFile")), "SYSLOG");
    EXPECT_EQ(ControlOf<QComboBox>(host, "cmbLogLevel")->currentIndex(), -1);
    Click(*host, "cmdOk");
    EXPECT_EQ(FilledLines(WorkingCopy()), kLogLines);

    // The box shows what Apache reads: a system log in quotes is one too.
    auto quoted = Open<ErrorLogDialog>(kQuotedSystemLogHostNo);
    EXPECT_TRUE(ControlOf<QRadioButton>(quoted, "optSystemLog")->isChecked());
    EXPECT_EQ(ControlText(ControlOf<QLineEdit>(quoted, "txtErrorLogToFile")), "syslog:daemon");
    Click(*quoted, "cmdOk");
    EXPECT_EQ(FilledLines(WorkingCopy()), kLogLines);
}

// A click on the option already chosen changes nothing: the box keeps the
// log, Apply stays disabled, and OK keeps the file.
TEST_F(LogDialogsTest, AClickOnTheErrorLogsOptionChosenChangesNothing)
{
    Install(CrlfLines(kLogLines));
    const struct {
        std::int32_t scope;
        const char* option;
        const char* shown;
    } cases[] = {{ServerLevelNo, "optSystemLog", "syslog:local7"},
                 {kLogHostNo, "optFileLog", "SYSLOG"},
                 {kQuotedSystemLogHostNo, "optSystemLog", "syslog:daemon"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option);
        auto dialog = Open<ErrorLogDialog>(c.scope);
        auto* option = ControlOf<QRadioButton>(dialog, c.option);
        ASSERT_TRUE(option->isChecked());
        QTest::mouseClick(option, Qt::LeftButton);
        QTest::keyClick(option, Qt::Key_Space);
        EXPECT_TRUE(option->isChecked());
        EXPECT_EQ(ControlText(ControlOf<QLineEdit>(dialog, "txtErrorLogToFile")), c.shown);
        EXPECT_FALSE(Enabled(*dialog, "cmdApply"));
        QTest::mouseClick(ControlOf<QPushButton>(dialog, "cmdOk"), Qt::LeftButton);
        EXPECT_EQ(FilledLines(WorkingCopy()), kLogLines);
    }
}

TEST_F(LogDialogsTest, TheErrorLogWritesWhatTheOptionsMean)
{
    struct Case {
        const char* what;
        std::function<void(ErrorLogDialog&)> edit;
        const char* errorLog;  // the server level's line 5; nullptr: deleted
        const char* logLevel;
    };
    const std::vector<Case> cases = {
        {"a facility typed without the prefix",
         [](ErrorLogDialog& d) { Type(d, "txtErrorLogToFile", "local5"); }, "ErrorLog \"syslog:local5\"",
         "LogLevel warn"},
        {"a facility typed in quotes without the prefix",
         [](ErrorLogDialog& d) { Type(d, "txtErrorLogToFile", "'local4'"); }, "ErrorLog \"syslog:local4\"",
         "LogLevel warn"},
        {"the system log typed back as shown",
         [](ErrorLogDialog& d) {
             Type(d, "txtErrorLogToFile", "local5");
             Type(d, "txtErrorLogToFile", "syslog:local7");
         },
         "ErrorLog syslog:local7", "LogLevel warn"},
        {"the system log chosen and left as it is",
         [](ErrorLogDialog& d) {
             Click(d, "optFileLog");
             Click(d, "optSystemLog");
         },
         "ErrorLog \"syslog:\"", "LogLevel warn"},
        {"the file log chosen empties the box and deletes the line",
         [](ErrorLogDialog& d) { Click(d, "optFileLog"); }, nullptr, "LogLevel warn"},
        {"a file and a level",
         [](ErrorLogDialog& d) {
             Click(d, "optFileLog");
             Type(d, "txtErrorLogToFile", "/var/log/e.log");
             ControlOf<QComboBox>(d, "cmbLogLevel")->setCurrentText("debug");
         },
         "ErrorLog \"/var/log/e.log\"", "LogLevel debug"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Install(CrlfLines(kLogLines));
        auto dialog = Open<ErrorLogDialog>();
        c.edit(*dialog);
        EXPECT_TRUE(Enabled(*dialog, "cmdApply"));
        Click(*dialog, "cmdApply");
        Texts expected = kLogLines;
        expected[5] = c.logLevel;
        if (c.errorLog)
            expected[4] = c.errorLog;
        else
            expected.erase(expected.begin() + 4);
        EXPECT_EQ(FilledLines(WorkingCopy()), expected);
    }
}

// The level chosen, its balloon up as the pointer rests on the box: the
// balloon stands clear of OK, Cancel and Apply, and the click on Apply
// applies the level.
TEST_F(LogDialogsTest, TheLevelsBalloonLeavesTheButtonsToTheirClicks)
{
    std::vector<CatalogueEntryFields> entries = SmallCatalogueEntries();
    entries.push_back({"LogLevel", "", "How much the error log records, from the most urgent messages to every "
                                       "detail the server can give."});
    home.InstallCatalogue(CatalogueXml(entries));
    Install(CrlfLines(kLogLines));
    auto dialog = Open<ErrorLogDialog>();
    dialog->move(200, 150);
    Pump();
    auto* levels = ControlOf<QComboBox>(dialog, "cmbLogLevel");
    levels->setFocus();
    QTest::keyClick(levels, Qt::Key_Up);
    ASSERT_EQ(levels->currentText(), "error");
    PointerEnters(levels);
    BalloonTip* tip = dialog->Tooltips().TipOf(levels);
    ASSERT_NE(tip, nullptr);
    ASSERT_TRUE(tip->Popup());
    const QRect balloon = tip->Window()->frameGeometry();
    for (const char* name : {"cmdOk", "CmdCancel", "cmdApply"}) {
        const QWidget* button = ControlOf(dialog, name);
        EXPECT_FALSE(balloon.intersects(QRect(button->mapToGlobal(QPoint(0, 0)), button->size())))
            << name;
    }
    EXPECT_TRUE(tip->Window()->windowHandle()->flags().testFlag(Qt::WindowTransparentForInput));
    QTest::mouseClick(ControlOf<QPushButton>(dialog, "cmdApply"), Qt::LeftButton);
    Texts expected = kLogLines;
    expected[5] = "LogLevel error";
    EXPECT_EQ(FilledLines(WorkingCopy()), expected);
    EXPECT_FALSE(Enabled(*dialog, "cmdApply"));
}

// Each text typed into the Transfer Log's and the Error Log's file box and
// confirmed with OK: what Apache 1.3 and 2.0 can read as the one argument is
// written so and the dialog closes; white space alone removes the line; the
// rest is refused with why and what works, the file left as it was and the
// dialog open with what was typed, Apply still enabled. A stored text shows
// as they read it, as every path box shows it: typed again as it stands it
// is no change, and with a letter added they read what they read before
// with that letter.
TEST_F(LogDialogsTest, TheLogFilesAreWrittenAsTheOneArgumentApacheReads)
{
    if (const std::string why = SharedApacheMissing(); !why.empty())
        GTEST_SKIP() << why;
    struct Form {
        const char* directive;
        const char* box;
        std::function<std::unique_ptr<SettingsDialog>()> open;
    };
    const Form forms[] = {
        {"TransferLog", "txtTransferLogToFile", [this] { return std::unique_ptr<SettingsDialog>(Open<TransferLogDialog>()); }},
        {"ErrorLog", "txtErrorLogToFile", [this] { return std::unique_ptr<SettingsDialog>(Open<ErrorLogDialog>()); }},
    };
    const Texts lines = {"ServerName main.test", "TransferLog logs/t.log", "ErrorLog logs/e.log"};
    std::vector<OneWordWritten> written;
    for (const Form& form : forms) {
        for (const OneWordRow& row : OneWordRows()) {
            SCOPED_TRACE(std::string(form.directive) + " [" + row.typed + "]");
            Install(CrlfLines(lines));
            messages.asked.clear();
            std::unique_ptr<SettingsDialog> dialog = form.open();
            Type(*dialog, form.box, row.typed);
            Click(*dialog, "cmdOk");
            Pump();
            if (row.end == OneWordEnd::Read) {
                EXPECT_TRUE(messages.asked.empty());
                EXPECT_FALSE(dialog->isVisible());
                const std::optional<std::string> parameters = WrittenParameters(WorkingCopy(), form.directive);
                ASSERT_TRUE(parameters);
                written.push_back({row, WorkingCopy(), *parameters});
                continue;
            }
            if (row.end == OneWordEnd::Emptied) {
                EXPECT_TRUE(messages.asked.empty());
                EXPECT_FALSE(dialog->isVisible());
                EXPECT_FALSE(WrittenParameters(WorkingCopy(), form.directive));
                EXPECT_EQ(FilledLines(WorkingCopy()).size(), lines.size() - 1);
                continue;
            }
            EXPECT_EQ(FilledLines(WorkingCopy()), lines);
            ASSERT_EQ(messages.asked.size(), 1u);
            EXPECT_EQ(messages.asked[0].text, RefusalOf(row, kServer));
            EXPECT_TRUE(dialog->isVisible());
            EXPECT_EQ(ControlText(ControlOf(dialog, form.box)), row.typed);
            EXPECT_TRUE(Enabled(*dialog, "cmdApply"));
        }
    }
    ExpectOldApacheTakes(written);

    std::vector<WrittenValue> values;
    for (const Form& form : forms) {
        for (const StoredWordRow& row : StoredPathRows()) {
            SCOPED_TRACE(std::string(form.directive) + " " + row.stored);
            const Texts stored = {"ServerName main.test", std::string(form.directive) + " " + row.stored};
            Install(CrlfLines(stored));
            messages.asked.clear();
            std::unique_ptr<SettingsDialog> dialog = form.open();
            const std::string shown = ControlText(ControlOf(dialog, form.box));
            EXPECT_EQ(shown, row.shown);
            Type(*dialog, form.box, "x");
            Type(*dialog, form.box, QString::fromStdString(" " + shown));
            Click(*dialog, "cmdOk");
            EXPECT_FALSE(dialog->isVisible());
            EXPECT_EQ(FilledLines(WorkingCopy()), stored);
            dialog = form.open();
            Type(*dialog, form.box, QString::fromStdString(WithLetterAdded(shown)));
            Click(*dialog, "cmdOk");
            EXPECT_TRUE(messages.asked.empty());
            const std::optional<std::string> edited = WrittenParameters(WorkingCopy(), form.directive);
            ASSERT_TRUE(edited);
            values.push_back({row.stored, row.stored, row.read});
            values.push_back({WithLetterAdded(shown), *edited, row.read + std::string("x")});
        }
    }
    ExpectOldApacheReads(values);
}

// Each value is written when edited and unlike what the file holds at that
// save: not what the dialog loaded, nor what an earlier Apply wrote.
TEST_F(LogDialogsTest, WhatTheFileHoldsAtTheSaveDecidesTheWrite)
{
    struct Case {
        const char* what;
        Texts lines;
        std::function<void()> steps;
        Texts expected;
    };
    const std::vector<Case> cases = {
        {"the system log chosen and its box emptied", {"ServerName main.test"},
         [this] {
             auto dialog = Open<ErrorLogDialog>();
             Click(*dialog, "optSystemLog");
             ControlOf<QLineEdit>(dialog, "txtErrorLogToFile")->clear();
             Click(*dialog, "cmdOk");
         },
         {"ServerName main.test", "ErrorLog \"syslog:\""}},
        {"an alias added, applied, then removed", {"ServerName main.test", "ServerAlias a.test"},
         [this] {
             auto dialog = Open<ServerAliasesDialog>();
             modals.Then(FillAndOk({{"txtServerAlias", "b.test"}}));
             Click(*dialog, "CmdAdd");
             Click(*dialog, "cmdApply");
             SelectRow(ControlOf<QTreeWidget>(dialog, "lstvServerAlias"), 1);
             Click(*dialog, "CmdRemove");
             Click(*dialog, "cmdOk");
         },
         {"ServerName main.test", "ServerAlias a.test"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Install(CrlfLines(c.lines));
        c.steps();
        EXPECT_EQ(FilledLines(WorkingCopy()), c.expected);
    }
}

TEST_F(LogDialogsTest, WrittenFilesPassTheSyntaxCheck)
{
    const std::string root = home.PathOf("");
    Install("ServerRoot \"" + root + "\"\r\n" +
            Crlf({"ServerName localhost", "Listen 127.0.0.1:8080",
                  "<VirtualHost 127.0.0.1:8080>", "ServerName v.test", "ServerAlias v1.test", "</VirtualHost>"}));
    {
        auto dialog = Open<ErrorLogDialog>();
        Type(*dialog, "txtErrorLogToFile", "\"" + QString::fromStdString(root) + "/error log\"");
        ControlOf<QComboBox>(dialog, "cmbLogLevel")->setCurrentText("notice");
        Click(*dialog, "cmdOk");
    }
    {
        auto dialog = Open<TransferLogDialog>();
        Type(*dialog, "txtTransferLogToFile", "\"|/bin/cat >/dev/null\"");
        Click(*dialog, "cmdOk");
    }
    {
        auto dialog = Open<ServerAliasesDialog>(4);  // the VirtualHost line
        modals.Then(FillAndOk({{"txtServerAlias", "v2.test"}}));
        Click(*dialog, "CmdAdd");
        Click(*dialog, "cmdOk");
    }
    const std::string text = WorkingCopy();
    EXPECT_NE(text.find("ServerAlias v1.test\r\nServerAlias v2.test\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("TransferLog \"|/bin/cat >/dev/null\""), std::string::npos) << text;
    const std::string output = SyntaxCheck();
    EXPECT_TRUE(SyntaxCheckPassed(output)) << output << "\n" << text;
}

}  // namespace
}  // namespace corvale::test::log_dialogs_test
