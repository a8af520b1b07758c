// The custom log dialog on real widgets: rows read from the scope's own
// lines, each save compared with the working copy it wrote, the module
// question, and Apache's check of what it writes.

#include "support/SettingsDialogFixture.h"

#include "dialogs/headers_logs/CustomLogDialog.h"
#include "dialogs/headers_logs/LogDialogs.h"
#include "dialogs/headers_logs/ServerAliasesDialog.h"
#include "support/LoadModuleScript.h"
#include "support/WorkingCopyLines.h"

#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QKeyEvent>
#include <QRadioButton>
#include <QApplication>
#include <QTabBar>
#include <QTest>

#include <functional>

namespace corvale::test {
namespace {

using Texts = std::vector<std::string>;
using Rows = std::vector<std::vector<std::string>>;

const std::string kCombined = R"("%h %l %u %t \"%r\" %>s %b \"%{Referer}i\" \"%{User-Agent}i\"")";
const std::string kCommon = R"("%h %l %u %t \"%r\" %>s %b")";

// Apache's own formats, a piped log, a condition, lines in a nested section
// and a virtual host (line 12) with its own lines.
const Texts kLogLines = {
    "LogFormat " + kCombined + " combined",
    "LogFormat " + kCommon + " common",
    "ServerName main.test",
    "LogFormat \"%{User-agent}i\"",
    "CustomLog logs/access_log common",
    "<IfModule logio_module>",
    "LogFormat \"%h %I %O\" io",
    "CustomLog logs/io_log io",
    "</IfModule>",
    "CustomLog \"|/usr/bin/rotatelogs /var/log/apache2/access.%Y 86400\" combined",
    "CustomLog logs/quiet_log common env=!dontlog",
    "<VirtualHost *:80>",
    "ServerName v.test",
    "CustomLog logs/v_log combined",
    "CustomLog logs/v_detail \"%h \\\"%r\\\"\"",
    "</VirtualHost>",
};
constexpr std::int32_t kVirtualHostNo = 12;

class CustomLogDialogTest : public SettingsDialogFixture {
protected:
    std::unique_ptr<CustomLogDialog> OpenLogs(std::int32_t scope = ServerLevelNo)
    {
        return Open<CustomLogDialog>(scope);
    }

    static void Click(QTreeWidget* list, int index)
    {
        QTreeWidgetItem* row = list->topLevelItem(index);
        list->setCurrentItem(row);
        emit list->itemClicked(row, 0);
    }

    static void Tick(CustomLogDialog& dialog, const std::string& key, bool ticked = true)
    {
        dialog.Specifiers().Node(key)->setCheckState(0, ticked ? Qt::Checked : Qt::Unchecked);
    }

    static std::string Text(const QLineEdit* box) { return ControlText(box); }
    static std::string Text(const QComboBox* box) { return ControlText(box); }
    static Texts Offered(const QComboBox* box)
    {
        Texts items;
        for (int i = 0; i < box->count(); ++i)
            items.push_back(box->itemText(i).toStdString());
        return items;
    }
};

TEST_F(CustomLogDialogTest, ListsTheScopesOwnLinesWithTheirQuotesAndOkWithoutEditsKeepsTheFile)
{
    const std::string text = CrlfLines(kLogLines);
    Install(text);
    {
        auto dialog = OpenLogs();
        EXPECT_EQ(RowsIn(dialog->lstvLogFormats),
                  (Rows{{kCombined, "combined"}, {kCommon, "common"}, {"\"%{User-agent}i\"", ""}}));
        EXPECT_EQ(RowsIn(dialog->lstvCustomLogs),
                  (Rows{{"logs/access_log", "common"},
                        {"\"|/usr/bin/rotatelogs /var/log/apache2/access.%Y 86400\"", "combined"},
                        {"logs/quiet_log", "common env=!dontlog"}}));
        EXPECT_EQ(dialog->tvLoggingOptions->topLevelItemCount(), 5);
        EXPECT_FALSE(dialog->cmdApply->isEnabled());
        dialog->cmdOk->click();
        EXPECT_EQ(FilledLines(WorkingCopy()), kLogLines);
    }
    auto host = OpenLogs(kVirtualHostNo);
    EXPECT_TRUE(RowsIn(host->lstvLogFormats).empty());
    EXPECT_EQ(RowsIn(host->lstvCustomLogs),
              (Rows{{"logs/v_log", "combined"}, {"logs/v_detail", "\"%h \\\"%r\\\"\""}}));
}

// A format is edited as Apache reads it and stored by the one quoting rule,
// so that Apache reads back exactly that: Apache's own formats survive a
// round trip byte for byte.
TEST_F(CustomLogDialogTest, FormatsShowAsApacheReadsThemAndStoreBack)
{
    struct Case {
        std::string stored;
        std::string shown;
        std::string written;
    };
    const std::vector<Case> cases = {
        {kCombined, R"(%h %l %u %t "%r" %>s %b "%{Referer}i" "%{User-Agent}i")", kCombined},
        {kCommon, R"(%h %l %u %t "%r" %>s %b)", kCommon},
        {"\"%{User-agent}i\"", "%{User-agent}i", "%{User-agent}i"},
        {"\"\"", "", ""},
        {R"("%{%d/%b/%Y:%H:%M:%S %z}t \\")", R"(%{%d/%b/%Y:%H:%M:%S %z}t \)", R"("%{%d/%b/%Y:%H:%M:%S %z}t \\")"},
        // Backslashes Apache reads as they stand are stored as they stand.
        {R"("%h\t%r")", R"(%h\t%r)", R"(%h\t%r)"},
        {"%h", "%h", "%h"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(FormatAsShown(c.stored), c.shown);
        EXPECT_EQ(FormatAsStored(c.shown), c.written);
    }
}

// Each edit, applied, changes the lines it concerns and no other: a loaded
// row keeps its line, a removed row deletes it, a new row goes after the
// last line of its list (or to the scope's end), formats before logs.
TEST_F(CustomLogDialogTest, AppliedEditsTouchOnlyTheirLines)
{
    struct Case {
        const char* what;
        std::int32_t scope;
        std::function<void(CustomLogDialog&)> edit;
        std::function<void(Texts&)> expect;
    };
    const std::vector<Case> cases = {
        {"a log to a folder with a blank is quoted", ServerLevelNo,
         [](CustomLogDialog& d) {
             d.txtLogFilePath->setText(" /var/log/web logs/a.log ");
             d.cmbLogFormat->setEditText("combined");
             d.cmdAddCustomLog->click();
         },
         [](Texts& lines) { lines.insert(lines.begin() + 11, "CustomLog \"/var/log/web logs/a.log\" combined"); }},
        {"a piped log typed bare stays one parameter", ServerLevelNo,
         [](CustomLogDialog& d) {
             d.txtLogFilePath->setText("|/usr/bin/logger -t web");
             d.cmbLogFormat->setEditText("common");
             d.cmdAddCustomLog->click();
         },
         [](Texts& lines) { lines.insert(lines.begin() + 11, "CustomLog \"|/usr/bin/logger -t web\" common"); }},
        {"removing the piped log deletes its line only", ServerLevelNo,
         [](CustomLogDialog& d) {
             Click(d.lstvCustomLogs, 1);
             d.CmdRemove->click();
         },
         [](Texts& lines) { lines.erase(lines.begin() + 9); }},
        {"saving the combined format unchanged keeps it", ServerLevelNo,
         [](CustomLogDialog& d) {
             Click(d.lstvLogFormats, 0);
             d.CmdSaveFormat->click();
         },
         [](Texts&) {}},
        {"a format saved under an existing nickname replaces that format in place", ServerLevelNo,
         [](CustomLogDialog& d) {
             Click(d.lstvLogFormats, 1);
             d.txtLogFormat->setText(R"(%h "%r" %>s)");
             d.txtFormatName->setText(" COMMON ");
             d.CmdSaveFormat->click();
             EXPECT_EQ(Text(d.txtLogFormat), R"(%h "%r" %>s)") << "the fields stay";
         },
         [](Texts& lines) { lines[1] = R"(LogFormat "%h \"%r\" %>s" common)"; }},
        {"a new format goes after the last format line", ServerLevelNo,
         [](CustomLogDialog& d) {
             d.txtLogFormat->setText(R"(%v "%r")");
             d.txtFormatName->setText("vhost");
             d.CmdSaveFormat->click();
             EXPECT_EQ(Text(d.txtLogFormat), "") << "the fields are cleared";
         },
         [](Texts& lines) { lines.insert(lines.begin() + 4, R"(LogFormat "%v \"%r\"" vhost)"); }},
        {"in a virtual host: the new log after its last log, the new format at its end", kVirtualHostNo,
         [](CustomLogDialog& d) {
             d.txtLogFilePath->setText("logs/v2_log");
             d.cmbLogFormat->setEditText("v");
             d.cmdAddCustomLog->click();
             Click(d.lstvCustomLogs, 0);
             d.CmdRemove->click();
             d.txtLogFormat->setText("%h");
             d.txtFormatName->setText("v");
             d.CmdSaveFormat->click();
         },
         [](Texts& lines) {
             lines.erase(lines.begin() + 13);
             lines.insert(lines.begin() + 14, {"CustomLog logs/v2_log v", "LogFormat %h v"});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Install(CrlfLines(kLogLines));
        auto dialog = OpenLogs(c.scope);
        c.edit(*dialog);
        Texts expected = kLogLines;
        c.expect(expected);
        // A row shown and saved as it was is no edit.
        const bool edited = expected != kLogLines;
        EXPECT_EQ(dialog->cmdApply->isEnabled(), edited);
        dialog->cmdApply->click();
        EXPECT_EQ(FilledLines(WorkingCopy()), expected);
        EXPECT_FALSE(dialog->cmdApply->isEnabled());
        // Applied again with nothing new: the same file.
        const std::string written = WorkingCopy();
        dialog->cmdOk->click();
        if (edited) {
            EXPECT_EQ(WorkingCopy(), written);
        }
        EXPECT_EQ(FilledLines(WorkingCopy()), expected);
    }
}

// Browse is for a local server's files only, and takes the name of a log
// that does not exist yet.
TEST_F(CustomLogDialogTest, BrowseIsForALocalServerAndTakesANewFileName)
{
    const struct {
        const char* what;
        bool local;
    } cases[] = {{"local", true}, {"remote", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Install(CrlfLines(kLogLines));
        state.serverIsLocal = c.local;
        auto dialog = OpenLogs();
        EXPECT_EQ(dialog->cmdBrowseLogFile->isEnabled(), c.local);
    }
    const std::string path = home.PathOf("new_access_log");
    modals.Then([&](QDialog& shown) {
        auto& chooser = dynamic_cast<QFileDialog&>(shown);
        EXPECT_EQ(chooser.fileMode(), QFileDialog::AnyFile);
        if (chooser.fileMode() != QFileDialog::AnyFile) {
            chooser.reject();
            return;
        }
        FillAndOk(chooser, {{"fileNameEdit", path}}, nullptr);
    });
    state.serverIsLocal = true;
    auto dialog = OpenLogs();
    dialog->cmdBrowseLogFile->click();
    EXPECT_EQ(dialog->txtLogFilePath->text().toStdString(), path);
}

TEST_F(CustomLogDialogTest, ASavedLogOrFormatThatAddsNothing)
{
    Install(CrlfLines(kLogLines));
    auto dialog = OpenLogs();
    // The same log in another letter case, with blanks around: nothing added.
    dialog->txtLogFilePath->setText("  LOGS/ACCESS_LOG ");
    dialog->cmbLogFormat->setEditText(" Common");
    dialog->cmdAddCustomLog->click();
    EXPECT_EQ(dialog->lstvCustomLogs->topLevelItemCount(), 3);
    EXPECT_EQ(Text(dialog->txtLogFilePath), "");
    EXPECT_EQ(Text(dialog->cmbLogFormat), "");
    // Without a file or a format there is nothing to save.
    dialog->txtLogFilePath->setText("logs/x");
    EXPECT_FALSE(dialog->cmdAddCustomLog->isEnabled());
    dialog->cmbLogFormat->setEditText("  ");
    EXPECT_FALSE(dialog->cmdAddCustomLog->isEnabled());
    // Quotes alone are no format: not added under a new nickname, an empty
    // format under an existing one.
    dialog->txtLogFormat->setText("\"\"");
    dialog->txtFormatName->setText("new");
    dialog->CmdSaveFormat->click();
    EXPECT_EQ(dialog->lstvLogFormats->topLevelItemCount(), 3);
    dialog->txtFormatName->setText("combined");
    dialog->CmdSaveFormat->click();
    EXPECT_EQ(RowsIn(dialog->lstvLogFormats).front(), (std::vector<std::string>{"\"\"", "combined"}));
}

// A log row clicked says which kind of stored format it names and offers
// the stored ones of that kind, as the model holds them.
TEST_F(CustomLogDialogTest, ALogRowShowsItsFormatKind)
{
    Install(CrlfLines(kLogLines));
    {
        auto dialog = OpenLogs();
        Click(dialog->lstvCustomLogs, 0);
        EXPECT_TRUE(dialog->optFormatName->isChecked());
        EXPECT_EQ(Offered(dialog->cmbLogFormat), (Texts{"combined", "common"}));
        EXPECT_EQ(Text(dialog->cmbLogFormat), "common");
        EXPECT_EQ(Text(dialog->txtLogFilePath), "logs/access_log");
        dialog->optFormat->click();
        EXPECT_EQ(Offered(dialog->cmbLogFormat), (Texts{kCombined, kCommon, "\"%{User-agent}i\""}));
        // A format row added is offered once applied.
        dialog->txtLogFormat->setText("%h");
        dialog->txtFormatName->setText("short");
        dialog->CmdSaveFormat->click();
        dialog->optFormatName->click();
        EXPECT_EQ(Offered(dialog->cmbLogFormat), (Texts{"combined", "common"}));
        dialog->cmdApply->click();
        dialog->optFormatName->click();
        EXPECT_EQ(Offered(dialog->cmbLogFormat), (Texts{"combined", "common", "short"}));
    }
    // A format string of the scope; a nickname defined only at the server
    // level leaves the options as they were and offers nothing.
    auto host = OpenLogs(kVirtualHostNo);
    Click(host->lstvCustomLogs, 0);
    EXPECT_FALSE(host->optFormat->isChecked());
    EXPECT_FALSE(host->optFormatName->isChecked());
    EXPECT_TRUE(Offered(host->cmbLogFormat).empty());
    EXPECT_EQ(Text(host->cmbLogFormat), "combined");
}

// A format saved and applied is offered at once by the list of the kind
// chosen before, as the file now holds it, with no click on the option
// again; what the user entered stays, and the refill is no edit.
TEST_F(CustomLogDialogTest, AnAppliedFormatIsOfferedAtOnce)
{
    Install(CrlfLines(kLogLines));
    auto dialog = OpenLogs();
    QTabBar* tabs = dialog->SSTab1->tabBar();
    auto showTab = [&](int tab) { QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(tab).center()); };
    auto saveFormat = [&](const char* format, const char* nickname) {
        showTab(1);
        QTest::keyClicks(dialog->txtLogFormat, format);
        QTest::keyClicks(dialog->txtFormatName, nickname);
        QTest::mouseClick(dialog->CmdSaveFormat, Qt::LeftButton);
        showTab(0);
    };
    QTest::mouseClick(dialog->optFormatName, Qt::LeftButton);
    ASSERT_TRUE(dialog->optFormatName->isChecked());
    EXPECT_EQ(Offered(dialog->cmbLogFormat), (Texts{"combined", "common"}));

    saveFormat("%h %>s", "short");
    // Not in the file yet: not offered.
    EXPECT_EQ(Offered(dialog->cmbLogFormat), (Texts{"combined", "common"}));
    QTest::mouseClick(dialog->cmdApply, Qt::LeftButton);
    EXPECT_EQ(Offered(dialog->cmbLogFormat), (Texts{"combined", "common", "short"}));
    EXPECT_FALSE(dialog->cmdApply->isEnabled());

    QTest::keyClick(dialog->cmbLogFormat->lineEdit(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(dialog->cmbLogFormat->lineEdit(), "sh");
    saveFormat("%h", "tiny");
    QTest::mouseClick(dialog->cmdApply, Qt::LeftButton);
    EXPECT_EQ(Offered(dialog->cmbLogFormat), (Texts{"combined", "common", "short", "tiny"}));
    EXPECT_EQ(Text(dialog->cmbLogFormat), "sh");
}

TEST_F(CustomLogDialogTest, FormatRowsFillTheEditorAndTheTree)
{
    Install(CrlfLines(kLogLines));
    auto dialog = OpenLogs();
    Click(dialog->lstvLogFormats, 0);
    EXPECT_EQ(Text(dialog->txtLogFormat), R"(%h %l %u %t "%r" %>s %b "%{Referer}i" "%{User-Agent}i")");
    EXPECT_EQ(Text(dialog->txtFormatName), "combined");
    for (const char* key : {"%h", "%l", "%u", "%t", "%r", "%b", "%{Foobar}i"})
        EXPECT_EQ(dialog->Specifiers().Node(key)->checkState(0), Qt::Checked) << key;
    EXPECT_EQ(dialog->Specifiers().Node("%B")->checkState(0), Qt::Unchecked);
    // Ticking a specifier appends it, and behind it every ticked family key
    // the text does not spell out.
    const std::string before = Text(dialog->txtLogFormat);
    Tick(*dialog, "%D");
    EXPECT_EQ(Text(dialog->txtLogFormat), before + "%D%{Foobar}i");
    // Clear empties the editor and the tree.
    dialog->CmdClearFormat->click();
    EXPECT_EQ(Text(dialog->txtLogFormat), "");
    EXPECT_EQ(Text(dialog->txtFormatName), "");
    EXPECT_EQ(dialog->Specifiers().Node("%h")->checkState(0), Qt::Unchecked);

    // Removing a row that is not the last selects the first row, unshown;
    // removing the last leaves empty fields.
    Click(dialog->lstvLogFormats, 1);
    dialog->CmdRemoveFormat->click();
    EXPECT_EQ(dialog->lstvLogFormats->currentItem(), dialog->lstvLogFormats->topLevelItem(0));
    EXPECT_EQ(Text(dialog->txtLogFormat), "");
    for (int rows = dialog->lstvLogFormats->topLevelItemCount(); rows > 0; --rows) {
        Click(dialog->lstvLogFormats, 0);
        dialog->CmdRemoveFormat->click();
    }
    EXPECT_EQ(dialog->lstvLogFormats->topLevelItemCount(), 0);
    EXPECT_EQ(Text(dialog->txtFormatName), "");
}

// %I and %O need mod_logio loaded at the server level (the test looks at
// the module's file, wherever it lies); declined, they leave the format.
TEST_F(CustomLogDialogTest, ByteCountsAskForTheLogioModule)
{
    const std::string question =
        "Inorder to Implement %I/%O, mod_logio is to be loaded, Do you wish to load it now ?";
    const ModalScript::Action loadIt =
        LoadModuleInDialog(modals, "logio_module", "/usr/lib/apache2/modules/mod_logio.so");
    struct Case {
        const char* what;
        std::string moduleLine;  // at the server level, or in a section
        bool inSection;
        std::string format;
        std::deque<MsgResult> answers;
        std::deque<ModalScript::Action> actions;
        int asked;
        std::string stored;
    };
    const std::vector<Case> cases = {
        {"loaded by a full path: no question", "LoadModule logio_module /usr/lib/apache2/modules/mod_logio.so", false,
         "%h %I %O", {}, {}, 0, "\"%h %I %O\""},
        {"loaded only in a section: No takes both out", "LoadModule logio_module modules/mod_logio.so", true,
         "%h %I %O %b", {MsgResult::No}, {}, 1, "\"%h   %b\""},
        {"lower case counts too", "", false, "%i%o %h", {MsgResult::No}, {}, 1, "%h"},
        {"Yes, the dialog closed without it, then No", "", false, "%O", {MsgResult::Yes, MsgResult::No}, {}, 2,
         ""},
        {"Yes and the module loaded", "", false, "%h %O", {MsgResult::Yes}, {loadIt}, 1, "\"%h %O\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Texts lines = {"ServerName main.test"};
        if (!c.moduleLine.empty()) {
            if (c.inSection)
                lines.insert(lines.end(), {"<IfDefine LOGIO>", c.moduleLine, "</IfDefine>"});
            else
                lines.push_back(c.moduleLine);
        }
        Install(CrlfLines(lines));
        auto dialog = OpenLogs();
        ScriptedMessageBoxes answers(c.answers);
        for (const ModalScript::Action& action : c.actions)
            modals.Then(action);
        Tick(*dialog, "%O");
        dialog->txtLogFormat->setText(QString::fromStdString(c.format));
        dialog->txtFormatName->setText("bytes");
        dialog->CmdSaveFormat->click();
        EXPECT_EQ(answers.Count(question), c.asked);
        if (c.stored.empty()) {
            EXPECT_EQ(dialog->lstvLogFormats->topLevelItemCount(), 0) << "an emptied format adds nothing";
            EXPECT_EQ(dialog->Specifiers().Node("%O")->checkState(0), Qt::Unchecked);
        } else {
            EXPECT_EQ(RowsIn(dialog->lstvLogFormats), (Rows{{c.stored, "bytes"}}));
        }
    }
}

// Esc closes a dialog whose Cancel is the cancel button, and no other.
TEST_F(CustomLogDialogTest, EscClosesOnlyDialogsWithACancelButton)
{
    Install(CrlfLines(kLogLines));
    const auto pressEsc = [](QDialog& dialog) {
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&dialog, &esc);
        Pump();
        return dialog.isVisible();
    };
    EXPECT_FALSE(pressEsc(*OpenLogs()));
    EXPECT_FALSE(pressEsc(*Open<TransferLogDialog>()));
    EXPECT_TRUE(pressEsc(*Open<CookieLogDialog>()));
    EXPECT_TRUE(pressEsc(*Open<ServerAliasesDialog>()));
}

TEST_F(CustomLogDialogTest, WrittenLogsPassTheSyntaxCheck)
{
    const std::string root = home.PathOf("");
    Install("ServerRoot \"" + root + "\"\r\n" +
            CrlfLines({"ServerName localhost", "Listen 127.0.0.1:8080", "ErrorLog \"" + root + "/error.log\"",
                       "LogFormat " + kCombined + " combined",
                       "CustomLog \"|/bin/cat >/dev/null\" combined env=!quiet",
                       "<VirtualHost 127.0.0.1:8080>", "ServerName v.test", "</VirtualHost>"}));
    {
        auto dialog = OpenLogs();
        Click(dialog->lstvLogFormats, 0);
        dialog->txtFormatName->setText("combined");
        dialog->CmdSaveFormat->click();
        dialog->txtLogFormat->setText(R"(%v %h "%r" %b)");
        dialog->txtFormatName->setText("vhost");
        dialog->CmdSaveFormat->click();
        dialog->txtLogFilePath->setText(QString::fromStdString(root + "/web logs/access.log"));
        dialog->cmbLogFormat->setEditText("vhost");
        dialog->cmdAddCustomLog->click();
        dialog->cmdOk->click();
    }
    {
        auto dialog = OpenLogs(7);  // the VirtualHost line
        dialog->txtLogFilePath->setText("|/bin/cat >/dev/null");
        dialog->cmbLogFormat->setEditText(QString::fromStdString(kCommon));
        dialog->cmdAddCustomLog->click();
        dialog->cmdOk->click();
    }
    std::filesystem::create_directories(root + "/web logs");
    const std::string text = WorkingCopy();
    EXPECT_NE(text.find("LogFormat " + kCombined + " combined"), std::string::npos) << text;
    EXPECT_NE(text.find(R"(LogFormat "%v %h \"%r\" %b" vhost)"), std::string::npos) << text;
    const std::string output = SyntaxCheck();
    EXPECT_TRUE(SyntaxCheckPassed(output)) << output << "\n" << text;
}

}  // namespace
}  // namespace corvale::test
