// The custom log dialog on real widgets: rows read from the scope's own
// lines, each save compared with the working copy it wrote, the module
// question, and Apache's check of what it writes.

#include "support/SettingsDialogFixture.h"

#include "dialogs/headers_logs/CustomLogDialog.h"
#include "dialogs/headers_logs/LogDialogs.h"
#include "platform/TextUtil.h"
#include "dialogs/headers_logs/ServerAliasesDialog.h"
#include "model/ModelErrors.h"
#include "support/ApacheReads.h"
#include "support/FormControls.h"
#include "support/OneWordRows.h"
#include "support/LoadModuleScript.h"
#include "support/WorkingCopyLines.h"

#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QApplication>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QTest>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>

namespace corvale::test::custom_log_dialog_test {
namespace {

// Types into a text box, or into an editable combo box's text.
void TypeText(QWidget& dialog, const char* box, const std::string& text)
{
    QWidget* control = ControlOf(dialog, box);
    if (auto* combo = qobject_cast<QComboBox*>(control))
        combo->setEditText(QString::fromStdString(text));
    else
        static_cast<QLineEdit*>(control)->setText(QString::fromStdString(text));
}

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

    // A click on a row of the list, as the user makes it.
    static void ClickRow(QWidget& dialog, const char* list, int index)
    {
        auto* rows = ControlOf<QTreeWidget>(dialog, list);
        QTreeWidgetItem* row = rows->topLevelItem(index);
        rows->setCurrentItem(row);
        emit rows->itemClicked(row, 0);
    }

    static void Tick(CustomLogDialog& dialog, const std::string& key, bool ticked = true)
    {
        dialog.Specifiers().Node(key)->setCheckState(0, ticked ? Qt::Checked : Qt::Unchecked);
    }

    static std::string Shown(QWidget& dialog, const char* box) { return ControlText(ControlOf(dialog, box)); }
    static Rows Listed(QWidget& dialog, const char* list) { return RowsIn(ControlOf<QTreeWidget>(dialog, list)); }
    static int RowCount(QWidget& dialog, const char* list)
    {
        return ControlOf<QTreeWidget>(dialog, list)->topLevelItemCount();
    }
    static bool Checked(QWidget& dialog, const char* option)
    {
        return ControlOf<QRadioButton>(dialog, option)->isChecked();
    }
    // The log's format box: typed into, and what it offers.
    static void TypeFormat(QWidget& dialog, const QString& text)
    {
        ControlOf<QComboBox>(dialog, "cmbLogFormat")->setEditText(text);
    }
    static Texts Offered(QWidget& dialog)
    {
        const auto* box = ControlOf<QComboBox>(dialog, "cmbLogFormat");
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
        EXPECT_EQ(Listed(*dialog, "lstvLogFormats"),
                  (Rows{{kCombined, "combined"}, {kCommon, "common"}, {"\"%{User-agent}i\"", ""}}));
        EXPECT_EQ(Listed(*dialog, "lstvCustomLogs"),
                  (Rows{{"logs/access_log", "common"},
                        {"\"|/usr/bin/rotatelogs /var/log/apache2/access.%Y 86400\"", "combined"},
                        {"logs/quiet_log", "common env=!dontlog"}}));
        EXPECT_EQ(RowCount(*dialog, "tvLoggingOptions"), 5);
        EXPECT_FALSE(Enabled(*dialog, "cmdApply"));
        Click(*dialog, "cmdOk");
        EXPECT_EQ(FilledLines(WorkingCopy()), kLogLines);
    }
    auto host = OpenLogs(kVirtualHostNo);
    EXPECT_TRUE(Listed(*host, "lstvLogFormats").empty());
    EXPECT_EQ(Listed(*host, "lstvCustomLogs"),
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
        // Inside quotes a final backslash escapes the closing quote, as
        // Apache 1.3 and 2.0 read it: the format ends in \".
        {R"("%{%d/%b/%Y:%H:%M:%S %z}t \\")", R"(%{%d/%b/%Y:%H:%M:%S %z}t \")",
         R"("%{%d/%b/%Y:%H:%M:%S %z}t \\\"")"},
        {R"(%t\\)", R"(%t\)", R"(%t\\)"},
        // Backslashes Apache reads as they stand are stored as they stand.
        {R"("%h\t%r")", R"(%h\t%r)", R"(%h\t%r)"},
        {"%h", "%h", "%h"},
        // A format the box would take as quoting, or as a quote left open,
        // or trim, shows in a pair of quotes around it.
        {R"("\"%r\"")", R"(""%r"")", R"("\"%r\"")"},
        {R"("'%u'")", R"("'%u'")", R"("'%u'")"},
        {R"("\"%h")", R"(""%h")", R"("\"%h")"},
        {R"(" %h ")", R"(" %h ")", R"(" %h ")"},
        // Its own quotes that close before its end show as they are.
        {R"("\"%r\" %s")", R"("%r" %s)", R"("\"%r\" %s")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(FormatAsShown(c.stored), c.shown);
        EXPECT_EQ(FormatAsStored(c.shown), c.written);
    }
    // In quotes for its blank, a format cannot end in a backslash; quotes
    // around nothing, or left open, are no format.
    EXPECT_THROW(FormatAsStored(R"(%t \)"), UnwritableValue);
    for (const char* typed : {"\"\"", "' '", "\"%h %l"})
        EXPECT_THROW(FormatAsStored(typed), UnwritableValue) << typed;
}

// The texts typed into a format's box: those of a box of one argument, but
// that quotes which close before the text's end are the format's own; and
// formats as administrators type them.
const std::vector<OneWordRow>& FormatRows()
{
    static const std::vector<OneWordRow> rows = [] {
        std::vector<OneWordRow> all;
        for (OneWordRow row : OneWordRows()) {
            if (std::string(row.typed) == "\"a\" b")
                row = {row.typed, OneWordEnd::Read, "\"a\" b"};
            all.push_back(row);
        }
        const std::vector<OneWordRow> formats = {
            {"%a %U", OneWordEnd::Read, "%a %U"},
            {R"(%h "%r" %>s)", OneWordEnd::Read, R"(%h "%r" %>s)"},
            {R"("%r" %>s "%{Referer}i)", OneWordEnd::Read, R"("%r" %>s "%{Referer}i)"},
            {"'%h %l'", OneWordEnd::Read, "%h %l"},
            {"'x'y", OneWordEnd::Read, "'x'y"},
            {"it's %h", OneWordEnd::Read, "it's %h"},
            {"%h\t%l", OneWordEnd::Read, "%h\t%l"},
            {"\v%h %l\f", OneWordEnd::Read, "%h %l"},
            {"\f%U\v", OneWordEnd::Read, "%U"},
            {"Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC %U", OneWordEnd::Read, "Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC %U"},
            // Backslashes: a final one, pairs and runs, alone and beside blanks.
            {R"(%t\)", OneWordEnd::Read, R"(%t\)"},
            {R"(%t\\)", OneWordEnd::Read, R"(%t\\)"},
            {R"(\\\%h\\\\)", OneWordEnd::Read, R"(\\\%h\\\\)"},
            {R"(%h \\ %l \\\ %u)", OneWordEnd::Read, R"(%h \\ %l \\\ %u)"},
            {R"("%h \"%r\"")", OneWordEnd::Read, R"(%h \"%r\")"},
            {R"(%t \)", OneWordEnd::Unwritable},
            {R"('%t \\')", OneWordEnd::Unwritable, R"(%t \\)"},
            // Quotes around white space would make a format of white space
            // alone, which is not written.
            {"\" \"", OneWordEnd::Misquoted},
            {"'\t'", OneWordEnd::Misquoted},
            {"\"%h %l", OneWordEnd::Misquoted},
        };
        all.insert(all.end(), formats.begin(), formats.end());
        return all;
    }();
    return rows;
}

// What Save says for a row refused: why, and what works; the fields a row is
// saved from must hold its values, so nothing asks to leave one empty. In a
// format's box
// quotes around nothing say that Apache reads no format there, quotes around
// white space that such a format is not written, and both what to type.
void ExpectSaveRefusal(const std::string& said, const OneWordRow& row, bool format)
{
    const std::string typed = TrimWhiteSpace(row.typed);
    const bool nothing = typed.size() <= 2;
    const bool empty = nothing || TrimWhiteSpace(typed.substr(1, typed.size() - 2)).empty();
    if (format && row.end == OneWordEnd::Misquoted && empty) {
        EXPECT_TRUE(said.starts_with(typed + (nothing ? " cannot be written: Apache 1.3 and 2.0 read quotes around nothing"
                                                      : " cannot be written: the format inside its quotes would be "
                                                        "white space alone, which Corvale does not write")))
            << said;
        EXPECT_NE(said.find("Type the format"), std::string::npos) << said;
        return;
    }
    const std::string value = *row.word ? row.word : typed;
    EXPECT_EQ(said,
              row.end == OneWordEnd::Misquoted ? MisquotedValue(value).InAnEntry() : UnwritableValue(value).what());
}

// Every field of the dialog that feeds a written parameter, typed with the
// texts of a box of one argument (the path and the nickname) or of a format
// (the two format boxes), saved and confirmed with OK: what Apache 1.3 and
// 2.0 read is written so, a white space alone is an empty field, and the
// rest is refused at Save with why and what works, the fields keeping what
// was typed and the file not a byte changed. Both servers take each file
// written (httpd -t) and read each written word as typed (apache-reads; a
// word written before another is asked with a blank after it).
TEST_F(CustomLogDialogTest, EveryFieldWritesWhatApacheReads)
{
    if (const std::string why = SharedApacheMissing(); !why.empty())
        GTEST_SKIP() << why;
    const Texts lines = {"ServerName main.test", "LogFormat \"%h %l\" base"};
    struct Field {
        const char* box;
        const std::vector<OneWordRow>* rows;
        // The other field of the row, filled alike for each text.
        const char* otherBox;
        const char* other;
        const char* save;
        const char* list;
        // The written line's start and end around the field's parameter.
        const char* before;
        const char* after;
    };
    const Field fields[] = {
        {"txtLogFilePath", &OneWordRows(), "cmbLogFormat", "base", "cmdAddCustomLog", "lstvCustomLogs",
         "CustomLog ", " base"},
        {"cmbLogFormat", &FormatRows(), "txtLogFilePath", "logs/x.log", "cmdAddCustomLog", "lstvCustomLogs",
         "CustomLog \"logs/x.log\" ", ""},
        {"txtLogFormat", &FormatRows(), "txtFormatName", "typed", "CmdSaveFormat", "lstvLogFormats", "LogFormat ",
         " typed"},
        {"txtFormatName", &OneWordRows(), "txtLogFormat", "%h", "CmdSaveFormat", "lstvLogFormats", "LogFormat %h ",
         ""},
    };
    std::vector<OneWordWritten> written;
    for (const Field& field : fields) {
        for (const OneWordRow& row : *field.rows) {
            SCOPED_TRACE(std::string(field.box) + " [" + row.typed + "]");
            Install(CrlfLines(lines));
            messages.asked.clear();
            auto dialog = OpenLogs();
            const int listed = RowCount(*dialog, field.list);
            TypeText(*dialog, field.box, row.typed);
            TypeText(*dialog, field.otherBox, field.other);
            Click(*dialog, field.save);
            if (row.end == OneWordEnd::Unwritable || row.end == OneWordEnd::Misquoted) {
                EXPECT_EQ(messages.asked.size(), 1u);
                if (!messages.asked.empty())
                    ExpectSaveRefusal(messages.asked[0].text, row, field.rows == &FormatRows());
                EXPECT_EQ(RowCount(*dialog, field.list), listed);
                EXPECT_EQ(Shown(*dialog, field.box), row.typed);
                Click(*dialog, "cmdOk");
                EXPECT_EQ(WorkingCopy(), before);
                continue;
            }
            EXPECT_TRUE(messages.asked.empty());
            Click(*dialog, "cmdOk");
            EXPECT_FALSE(dialog->isVisible());
            const Texts now = FilledLines(WorkingCopy());
            if (row.end == OneWordEnd::Emptied) {
                // An empty path or format adds no log; a format without a
                // nickname is Apache's default format.
                const Texts expected = std::string(field.box) == "txtFormatName"
                                           ? Texts{lines[0], lines[1], "LogFormat %h"}
                                           : lines;
                EXPECT_EQ(now, expected);
                continue;
            }
            const std::string line = now.back();
            const std::string after = field.after;
            // Each text read adds one line, ours.
            if (now.size() != lines.size() + 1 || !line.starts_with(field.before) || !line.ends_with(after)) {
                ADD_FAILURE() << WorkingCopy();
                continue;
            }
            std::string parameter = line.substr(std::strlen(field.before));
            parameter.resize(parameter.size() - after.size());
            written.push_back({row, WorkingCopy(), after.empty() ? parameter : parameter + " "});
        }
    }
    ExpectOldApacheTakes(written);
}

// A row chosen shows its path, its format and its nickname as the fields'
// rules read them (StoredPathRows for the path, as every path box shows one,
// StoredWordRows for the nickname, Apache's reading for a format): typed
// again as shown they are the row's own, and with another field changed the
// new row keeps their bytes; with a letter added Apache 1.3 and 2.0 read what
// they read before with that letter.
TEST_F(CustomLogDialogTest, AStoredValueShowsAsApacheReadsItAndKeepsItsBytes)
{
    if (const std::string why = SharedApacheMissing(); !why.empty())
        GTEST_SKIP() << why;
    const std::vector<StoredWordRow> formats = {
        {R"("%h \"%r\"")", R"(%h "%r")", R"(%h "%r")"},
        {R"("\"%r\"")", R"(""%r"")", R"("%r")"},
        {R"("\"%h")", R"(""%h")", R"("%h)"},
        {"'%h %l'", "%h %l", "%h %l"},
        {R"(%t\\)", R"(%t\)", R"(%t\)"},
    };
    struct Field {
        const char* box;
        const std::vector<StoredWordRow>* rows;
        std::function<Texts(const std::string& stored)> lines;
        const char* list;
        const char* save;
        // Another field changed for a new row, and where the value stands
        // in it; none for the nickname, whose row takes a format saved.
        const char* otherBox;
        int column;
        // The new line's start and end around the value.
        const char* before;
        const char* after;
    };
    const Field fields[] = {
        {"txtLogFilePath", &StoredPathRows(),
         [](const std::string& stored) {
             return Texts{"ServerName main.test", "LogFormat \"%h\" base", "CustomLog " + stored + " base"};
         },
         "lstvCustomLogs", "cmdAddCustomLog", "cmbLogFormat", 0, "CustomLog ", " base"},
        {"cmbLogFormat", &formats,
         [](const std::string& stored) { return Texts{"ServerName main.test", "CustomLog logs/y " + stored}; },
         "lstvCustomLogs", "cmdAddCustomLog", "txtLogFilePath", 1, "CustomLog logs/y ", ""},
        {"txtFormatName", &StoredWordRows(),
         [](const std::string& stored) { return Texts{"ServerName main.test", "LogFormat %h " + stored}; },
         "lstvLogFormats", "CmdSaveFormat", nullptr, 0, "LogFormat %h ", ""},
    };
    std::vector<WrittenValue> values;
    for (const Field& field : fields) {
        for (const StoredWordRow& row : *field.rows) {
            SCOPED_TRACE(std::string(field.box) + " " + row.stored);
            // A path whose quote is left open runs to the line's end, its
            // format with it: no log of a path and a format.
            if (field.after[0] && OpensQuote(row.stored) && !IsQuotedWord(row.stored))
                continue;
            const Texts stored = field.lines(row.stored);
            Install(CrlfLines(stored));
            messages.asked.clear();
            auto dialog = OpenLogs();
            ClickRow(*dialog, field.list, 0);
            const std::string shown = Shown(*dialog, field.box);
            EXPECT_EQ(shown, row.shown);
            TypeText(*dialog, field.box, "x");
            TypeText(*dialog, field.box, " " + shown);
            EXPECT_FALSE(Enabled(*dialog, field.save)) << "typed again as shown";
            if (field.otherBox) {
                TypeText(*dialog, field.otherBox, "other");
                Click(*dialog, field.save);
                const Rows listed = Listed(*dialog, field.list);
                ASSERT_EQ(listed.size(), 2u);
                const auto column = static_cast<std::size_t>(field.column);
                EXPECT_EQ(listed[1][column], listed[0][column]);
                ClickRow(*dialog, field.list, 1);
                Click(*dialog, "CmdRemove");
                ClickRow(*dialog, field.list, 0);
            }
            TypeText(*dialog, field.box, WithLetterAdded(shown));
            Click(*dialog, field.save);
            Click(*dialog, "cmdOk");
            EXPECT_TRUE(messages.asked.empty());
            const Texts now = FilledLines(WorkingCopy());
            ASSERT_EQ(now.size(), stored.size() + 1) << WorkingCopy();
            EXPECT_EQ(Texts(now.begin(), now.end() - 1), stored);
            const std::string after = field.after;
            ASSERT_TRUE(now.back().starts_with(field.before) && now.back().ends_with(after)) << now.back();
            std::string edited = now.back().substr(std::strlen(field.before));
            edited.resize(edited.size() - after.size());
            values.push_back({WithLetterAdded(shown), after.empty() ? edited : edited + " ", row.read + std::string("x")});
        }
    }
    ExpectOldApacheReads(values);
}

// A format of white space alone, which Apache 1.3 and 2.0 take, stays as the
// file has it: its row chosen and confirmed with nothing edited changes not a
// byte, and saved again as shown under another nickname it is written as the
// file has it, with no word said, though such a format typed anew is refused.
// Both servers take the file so written.
TEST_F(CustomLogDialogTest, AStoredFormatOfWhiteSpaceSavedAsShownKeepsItsBytes)
{
    const Texts lines = {"ServerName main.test", "LogFormat \" \t\" blank", "CustomLog logs/b_log \" \""};
    Install(CrlfLines(lines));
    const std::string before = WorkingCopy();
    messages.asked.clear();
    {
        auto dialog = OpenLogs();
        ClickRow(*dialog, "lstvCustomLogs", 0);
        EXPECT_EQ(Shown(*dialog, "cmbLogFormat"), "\" \"");
        ControlOf<QTabWidget>(*dialog, "SSTab1")->setCurrentIndex(1);
        ClickRow(*dialog, "lstvLogFormats", 0);
        EXPECT_EQ(Shown(*dialog, "txtLogFormat"), "\" \t\"");
        Click(*dialog, "cmdOk");
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_TRUE(messages.asked.empty()) << messages.asked.front().text;
        EXPECT_EQ(WorkingCopy(), before);
    }
    auto dialog = OpenLogs();
    ControlOf<QTabWidget>(*dialog, "SSTab1")->setCurrentIndex(1);
    ClickRow(*dialog, "lstvLogFormats", 0);
    TypeText(*dialog, "txtFormatName", "again");
    Click(*dialog, "CmdSaveFormat");
    EXPECT_TRUE(messages.asked.empty()) << messages.asked.front().text;
    EXPECT_EQ(Listed(*dialog, "lstvLogFormats"), (Rows{{"\" \t\"", "blank"}, {"\" \t\"", "again"}}));
    TypeText(*dialog, "txtLogFormat", "' \t'");
    TypeText(*dialog, "txtFormatName", "anew");
    Click(*dialog, "CmdSaveFormat");
    ASSERT_EQ(messages.asked.size(), 1u);
    EXPECT_TRUE(messages.asked[0].text.starts_with("' \t' cannot be written: the format inside its quotes would be "
                                                   "white space alone"))
        << messages.asked[0].text;
    Click(*dialog, "CmdClearFormat");
    Click(*dialog, "cmdOk");
    EXPECT_FALSE(dialog->isVisible());
    Texts written = lines;
    written.insert(written.begin() + 2, "LogFormat \" \t\" again");
    EXPECT_EQ(FilledLines(WorkingCopy()), written);
    if (!SharedApacheMissing().empty())
        return;
    TempProgramFolder folder;
    for (const std::string& version : kOldApacheVersions) {
        folder.Write("httpd.conf", OldApacheBaseLines(version, folder.Path()) + WorkingCopy());
        const ApacheCheck check = CheckWithOldApache(version, folder.PathOf("httpd.conf"));
        EXPECT_TRUE(check.syntaxOk) << "Apache " << version << ": " << check.output;
    }
    ExpectOldApacheReads({{"\" \t\"", "\" \t\" ", " \t"}});
}

// The servers log what was typed: 1.3 and 2.0 run on the lines the dialog
// wrote, serve a page and write their logs. A nickname with a blank names
// its format, a format typed in the log's box is logged as it stands
// (quotes and a backslash its own), and a log's folder has a blank.
TEST_F(CustomLogDialogTest, TheServersLogWhatWasTyped)
{
    if (const std::string why = SharedApacheMissing(); !why.empty())
        GTEST_SKIP() << why;
    for (const std::string& version : kOldApacheVersions) {
        SCOPED_TRACE("Apache " + version);
        const std::string logs = home.PathOf("logs " + version);
        std::filesystem::create_directories(logs + "/web logs");
        Install(CrlfLines({"ServerName main.test"}));
        auto dialog = OpenLogs();
        Type(*dialog, "txtLogFormat", R"( '%U "%m" C:\x' )");
        Type(*dialog, "txtFormatName", "\tshort form");
        Click(*dialog, "CmdSaveFormat");
        Type(*dialog, "txtLogFilePath", QString::fromStdString(logs + "/web logs/a.log"));
        TypeFormat(*dialog, "short form");
        Click(*dialog, "cmdAddCustomLog");
        Type(*dialog, "txtLogFilePath", QString::fromStdString("\"" + logs + "/b.log\""));
        TypeFormat(*dialog, R"(%>s "%U")");
        Click(*dialog, "cmdAddCustomLog");
        Click(*dialog, "cmdOk");
        EXPECT_TRUE(messages.asked.empty());
        std::string lines;
        for (const std::string& line : FilledLines(WorkingCopy()))
            if (!line.starts_with("ServerName"))
                lines += line + "\r\n";
        const std::vector<ServedPage> pages = ServeWithOldApache(version, lines, {{"page.html", "hi"}}, {"/page.html"});
        ASSERT_EQ(pages.size(), 1u) << lines;
        EXPECT_EQ(pages[0].status, 200);
        const auto logged = [&](const std::string& file) {
            std::ifstream in(logs + "/" + file, std::ios::binary);
            return std::string(std::istreambuf_iterator<char>(in), {});
        };
        EXPECT_EQ(logged("web logs/a.log"), "/page.html \"GET\" C:\\x\n") << lines;
        EXPECT_EQ(logged("b.log"), "200 \"/page.html\"\n") << lines;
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
             Type(d, "txtLogFilePath", " /var/log/web logs/a.log ");
             TypeFormat(d, "combined");
             Click(d, "cmdAddCustomLog");
         },
         [](Texts& lines) { lines.insert(lines.begin() + 11, "CustomLog \"/var/log/web logs/a.log\" combined"); }},
        {"a piped log typed bare stays one parameter", ServerLevelNo,
         [](CustomLogDialog& d) {
             Type(d, "txtLogFilePath", "|/usr/bin/logger -t web");
             TypeFormat(d, "common");
             Click(d, "cmdAddCustomLog");
         },
         [](Texts& lines) { lines.insert(lines.begin() + 11, "CustomLog \"|/usr/bin/logger -t web\" common"); }},
        {"removing the piped log deletes its line only", ServerLevelNo,
         [](CustomLogDialog& d) {
             ClickRow(d, "lstvCustomLogs", 1);
             Click(d, "CmdRemove");
         },
         [](Texts& lines) { lines.erase(lines.begin() + 9); }},
        {"saving the combined format unchanged keeps it", ServerLevelNo,
         [](CustomLogDialog& d) {
             ClickRow(d, "lstvLogFormats", 0);
             Click(d, "CmdSaveFormat");
         },
         [](Texts&) {}},
        {"a format saved under an existing nickname replaces that format in place", ServerLevelNo,
         [](CustomLogDialog& d) {
             ClickRow(d, "lstvLogFormats", 1);
             Type(d, "txtLogFormat", R"(%h "%r" %>s)");
             Type(d, "txtFormatName", " COMMON ");
             Click(d, "CmdSaveFormat");
             EXPECT_EQ(Shown(d, "txtLogFormat"), R"(%h "%r" %>s)") << "the fields stay";
         },
         [](Texts& lines) { lines[1] = R"(LogFormat "%h \"%r\" %>s" common)"; }},
        {"a new format goes after the last format line", ServerLevelNo,
         [](CustomLogDialog& d) {
             Type(d, "txtLogFormat", R"(%v "%r")");
             Type(d, "txtFormatName", "vhost");
             Click(d, "CmdSaveFormat");
             EXPECT_EQ(Shown(d, "txtLogFormat"), "") << "the fields are cleared";
         },
         [](Texts& lines) { lines.insert(lines.begin() + 4, R"(LogFormat "%v \"%r\"" vhost)"); }},
        {"in a virtual host: the new log after its last log, the new format at its end", kVirtualHostNo,
         [](CustomLogDialog& d) {
             Type(d, "txtLogFilePath", "logs/v2_log");
             TypeFormat(d, "v");
             Click(d, "cmdAddCustomLog");
             ClickRow(d, "lstvCustomLogs", 0);
             Click(d, "CmdRemove");
             Type(d, "txtLogFormat", "%h");
             Type(d, "txtFormatName", "v");
             Click(d, "CmdSaveFormat");
         },
         [](Texts& lines) {
             lines.erase(lines.begin() + 13);
             lines.insert(lines.begin() + 14, {"CustomLog \"logs/v2_log\" v", "LogFormat %h v"});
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
        EXPECT_EQ(Enabled(*dialog, "cmdApply"), edited);
        Click(*dialog, "cmdApply");
        EXPECT_EQ(FilledLines(WorkingCopy()), expected);
        EXPECT_FALSE(Enabled(*dialog, "cmdApply"));
        // Applied again with nothing new: the same file.
        const std::string written = WorkingCopy();
        Click(*dialog, "cmdOk");
        if (edited) {
            EXPECT_EQ(WorkingCopy(), written);
        }
        EXPECT_EQ(FilledLines(WorkingCopy()), expected);
    }
}

// Edit, Apply, edit again, OK. Each Apply writes the rows saved since, as
// Apache 1.3 and 2.0 read what was typed, and keeps every other line's bytes
// (a chosen log's format and condition included). A Save refused says why
// and keeps the fields; an OK refused (a form feed inside a format) writes
// not a byte and keeps the dialog open with its rows; once that row is taken
// out, OK writes the rest and closes.
TEST_F(CustomLogDialogTest, EditApplyEditAgainOk)
{
    Install(CrlfLines(kLogLines));
    auto dialog = OpenLogs();
    Type(*dialog, "txtLogFilePath", "\"|/usr/bin/rotatelogs logs/x 86400\"");
    TypeFormat(*dialog, "%a %U");
    Click(*dialog, "cmdAddCustomLog");
    ClickRow(*dialog, "lstvCustomLogs", 2);
    Type(*dialog, "txtLogFilePath", "logs/quiet2_log");
    Click(*dialog, "cmdAddCustomLog");
    Type(*dialog, "txtLogFormat", "%h %U");
    Type(*dialog, "txtFormatName", "short form\v");
    Click(*dialog, "CmdSaveFormat");
    Click(*dialog, "cmdApply");
    Texts expected = kLogLines;
    expected.insert(expected.begin() + 11, {"CustomLog \"|/usr/bin/rotatelogs logs/x 86400\" \"%a %U\"",
                                            "CustomLog \"logs/quiet2_log\" common env=!dontlog"});
    expected.insert(expected.begin() + 4, "LogFormat \"%h %U\" \"short form\"");
    EXPECT_EQ(FilledLines(WorkingCopy()), expected);
    EXPECT_FALSE(Enabled(*dialog, "cmdApply"));
    EXPECT_TRUE(messages.asked.empty());
    const std::string applied = WorkingCopy();

    const char* unreadable = R"(C:\web logs\)";
    Type(*dialog, "txtLogFilePath", unreadable);
    TypeFormat(*dialog, "short form");
    Click(*dialog, "cmdAddCustomLog");
    ASSERT_EQ(messages.asked.size(), 1u);
    EXPECT_EQ(messages.asked[0].text, UnwritableValue(unreadable).what());
    EXPECT_EQ(Shown(*dialog, "txtLogFilePath"), unreadable);
    EXPECT_EQ(Shown(*dialog, "cmbLogFormat"), "short form");
    EXPECT_FALSE(Enabled(*dialog, "cmdApply"));
    Type(*dialog, "txtLogFilePath", R"(C:\web logs)");
    Click(*dialog, "cmdAddCustomLog");
    Type(*dialog, "txtLogFormat", "%h\f%U");
    Type(*dialog, "txtFormatName", "ff");
    Click(*dialog, "CmdSaveFormat");
    Click(*dialog, "cmdOk");
    ASSERT_EQ(messages.asked.size(), 2u);
    EXPECT_EQ(messages.asked[1].text, std::string(kTextValueLineBreak) + " (server \"" + kServer + "\").");
    EXPECT_EQ(WorkingCopy(), applied);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(Listed(*dialog, "lstvLogFormats").back(), (std::vector<std::string>{"\"%h\f%U\"", "ff"}));

    ClickRow(*dialog, "lstvLogFormats", RowCount(*dialog, "lstvLogFormats") - 1);
    Click(*dialog, "CmdRemoveFormat");
    Click(*dialog, "cmdOk");
    EXPECT_FALSE(dialog->isVisible());
    expected.insert(expected.begin() + 14, "CustomLog \"C:\\web logs\" \"short form\"");
    EXPECT_EQ(FilledLines(WorkingCopy()), expected);
    EXPECT_EQ(messages.asked.size(), 2u);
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
        EXPECT_EQ(Enabled(*dialog, "cmdBrowseLogFile"), c.local);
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
    Click(*dialog, "cmdBrowseLogFile");
    EXPECT_EQ(Shown(*dialog, "txtLogFilePath"), path);
}

// Save waits for a log or a format that adds or changes a row; the fields
// are compared with the rows as Save compares them.
TEST_F(CustomLogDialogTest, SaveWaitsForALogOrFormatThatAddsOrChangesARow)
{
    Install(CrlfLines(kLogLines));
    auto dialog = OpenLogs();
    const struct {
        const char* path;
        const char* format;
        bool enabled;
    } logs[] = {
        {"  LOGS/ACCESS_LOG ", " Common", false},
        {"logs/x", "  ", false},
        {"  ", "common", false},
        {"\t\v\f ", "common", false},
        {"logs/x", " \t ", false},
        {"logs/quiet_log", "common env=!dontlog", false},
        // Listed in quotes, typed as Apache reads it.
        {"|/usr/bin/rotatelogs /var/log/apache2/access.%Y 86400", "combined", false},
        {"logs/access_log", "combined", true},
        {"logs/x", "common", true},
    };
    for (const auto& c : logs) {
        SCOPED_TRACE(std::string(c.path) + " | " + c.format);
        Type(*dialog, "txtLogFilePath", c.path);
        TypeFormat(*dialog, c.format);
        EXPECT_EQ(Enabled(*dialog, "cmdAddCustomLog"), c.enabled);
    }
    // White space alone is no format, under a new nickname or an existing
    // one; quotes around nothing are a format Save refuses, saying why (Apache
    // 1.3 and 2.0 refuse a LogFormat line with an empty format).
    const struct {
        const char* format;
        const char* nickname;
        bool enabled;
    } formats[] = {
        {"", "new", false},
        {" \t\f", "new", false},
        {"\v", "combined", false},
        {R"( %h %l %u %t "%r" %>s %b)", " COMMON ", false},
        {R"(%h %l %u %t "%r" %>s %b)", "\"common\"", false},
        {"%h", "common", true},
        {"%h", "new", true},
        {"\"\"", "new", true},
        {"\"\"", "combined", true},
    };
    for (const auto& c : formats) {
        SCOPED_TRACE(std::string(c.format) + " | " + c.nickname);
        Type(*dialog, "txtLogFormat", c.format);
        Type(*dialog, "txtFormatName", c.nickname);
        EXPECT_EQ(Enabled(*dialog, "CmdSaveFormat"), c.enabled);
    }
    const Rows listed = Listed(*dialog, "lstvLogFormats");
    Click(*dialog, "CmdSaveFormat");
    ASSERT_EQ(messages.asked.size(), 1u);
    EXPECT_TRUE(messages.asked[0].text.starts_with("\"\" cannot be written")) << messages.asked[0].text;
    EXPECT_EQ(Listed(*dialog, "lstvLogFormats"), listed);
    EXPECT_EQ(Shown(*dialog, "txtLogFormat"), "\"\"");
    EXPECT_FALSE(Enabled(*dialog, "cmdApply"));
}

// Typing in the fields a row is entered in, and ticking specifiers, is no
// edit: Apply comes on once Save puts the row in its list. Save is enabled
// only while the fields differ from the rows: not for a saved row chosen,
// nor once a change is taken back. On each tab, a row changed and saved is
// applied and read back as it was saved.
TEST_F(CustomLogDialogTest, SaveAndApplyWaitForARowThatChanges)
{
    struct Change {
        const char* what;
        std::function<void(CustomLogDialog&)> make;
        std::function<void(CustomLogDialog&)> takeBack;
    };
    const auto typing = [](const char* field, const char* typed) {
        const auto box = [field](CustomLogDialog& d) {
            QWidget* control = ControlOf(d, field);
            auto* combo = qobject_cast<QComboBox*>(control);
            QLineEdit* edit = combo ? combo->lineEdit() : qobject_cast<QLineEdit*>(control);
            edit->setFocus();
            edit->end(false);
            return edit;
        };
        return Change{field, [=](CustomLogDialog& d) { QTest::keyClicks(box(d), typed); },
                      [=](CustomLogDialog& d) {
                          QLineEdit* edit = box(d);
                          for (std::size_t i = 0; i < std::strlen(typed); ++i)
                              QTest::keyClick(edit, Qt::Key_Backspace);
                      }};
    };
    struct Case {
        const char* tab;
        int tabIndex;
        const char* list;
        int row;
        const char* save;
        // The first is saved at the end.
        std::vector<Change> changes;
        std::function<void(Texts&)> expect;
        int savedRow;
    };
    const std::vector<Case> cases = {
        {"Custom Log", 0, "lstvCustomLogs", 1, "cmdAddCustomLog",
         {typing("cmbLogFormat", "2"), typing("txtLogFilePath", ".1")},
         [](Texts& lines) {
             lines.insert(lines.begin() + 11,
                          "CustomLog \"|/usr/bin/rotatelogs /var/log/apache2/access.%Y 86400\" combined2");
         },
         3},
        {"Log Format", 1, "lstvLogFormats", 1, "CmdSaveFormat",
         {typing("txtLogFormat", " %v"), typing("txtFormatName", "2"),
          {"a specifier ticked", [](CustomLogDialog& d) { Tick(d, "%v"); },
           [](CustomLogDialog& d) { Tick(d, "%v", false); }}},
         [](Texts& lines) { lines[1] = R"(LogFormat "%h %l %u %t \"%r\" %>s %b %v" common)"; },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tab);
        Install(CrlfLines(kLogLines));
        auto dialog = OpenLogs();
        QTabBar* tabs = ControlOf<QTabWidget>(dialog, "SSTab1")->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(c.tabIndex).center());
        auto chooseRow = [&](QWidget& form, int row) {
            auto* list = ControlOf<QTreeWidget>(form, c.list);
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                              list->visualItemRect(list->topLevelItem(row)).center());
        };
        chooseRow(*dialog, c.row);
        EXPECT_FALSE(Enabled(*dialog, c.save)) << "a saved row chosen";
        for (const Change& change : c.changes) {
            SCOPED_TRACE(change.what);
            change.make(*dialog);
            EXPECT_TRUE(Enabled(*dialog, c.save)) << "changed";
            EXPECT_FALSE(Enabled(*dialog, "cmdApply")) << "changed";
            change.takeBack(*dialog);
            EXPECT_FALSE(Enabled(*dialog, c.save)) << "changed back";
            EXPECT_FALSE(Enabled(*dialog, "cmdApply")) << "changed back";
        }
        c.changes.front().make(*dialog);
        QTest::mouseClick(ControlOf<QPushButton>(dialog, c.save), Qt::LeftButton);
        EXPECT_TRUE(Enabled(*dialog, "cmdApply")) << "the row saved";
        QTest::mouseClick(ControlOf<QPushButton>(dialog, "cmdApply"), Qt::LeftButton);
        dialog.reset();
        Texts expected = kLogLines;
        c.expect(expected);
        EXPECT_EQ(FilledLines(WorkingCopy()), expected);
        auto reopened = OpenLogs();
        QTabBar* reopenedTabs = ControlOf<QTabWidget>(reopened, "SSTab1")->tabBar();
        QTest::mouseClick(reopenedTabs, Qt::LeftButton, {}, reopenedTabs->tabRect(c.tabIndex).center());
        chooseRow(*reopened, c.savedRow);
        EXPECT_FALSE(Enabled(*reopened, c.save)) << "the saved row read back";
    }
}

// A log removed empties the fields its click filled and leaves no other row
// chosen, unlike a format removed (see below).
TEST_F(CustomLogDialogTest, ARemovedLogLeavesNoRowChosenAndEmptyFields)
{
    Install(CrlfLines(kLogLines));
    auto dialog = OpenLogs();
    ClickRow(*dialog, "lstvCustomLogs", 0);
    EXPECT_EQ(Shown(*dialog, "txtLogFilePath"), "logs/access_log");
    Click(*dialog, "CmdRemove");
    const auto* logs = ControlOf<QTreeWidget>(dialog, "lstvCustomLogs");
    EXPECT_EQ(logs->topLevelItemCount(), 2);
    EXPECT_TRUE(logs->selectedItems().isEmpty());
    EXPECT_EQ(Shown(*dialog, "txtLogFilePath"), "");
    EXPECT_EQ(Shown(*dialog, "cmbLogFormat"), "");
    EXPECT_FALSE(Enabled(*dialog, "CmdRemove"));
}

// A log row clicked says which kind of stored format it names and offers
// the stored ones of that kind, as the model holds them.
TEST_F(CustomLogDialogTest, ALogRowShowsItsFormatKind)
{
    Install(CrlfLines(kLogLines));
    {
        auto dialog = OpenLogs();
        ClickRow(*dialog, "lstvCustomLogs", 0);
        EXPECT_TRUE(Checked(*dialog, "optFormatName"));
        EXPECT_EQ(Offered(*dialog), (Texts{"combined", "common"}));
        EXPECT_EQ(Shown(*dialog, "cmbLogFormat"), "common");
        EXPECT_EQ(Shown(*dialog, "txtLogFilePath"), "logs/access_log");
        // Formats are offered as the format box shows them, as Apache reads
        // them: one chosen and edited is edited as it is logged.
        Click(*dialog, "optFormat");
        EXPECT_EQ(Offered(*dialog), (Texts{R"(%h %l %u %t "%r" %>s %b "%{Referer}i" "%{User-Agent}i")",
                                           R"(%h %l %u %t "%r" %>s %b)", "%{User-agent}i"}));
        // A format row added is offered once applied.
        Type(*dialog, "txtLogFormat", "%h");
        Type(*dialog, "txtFormatName", "short");
        Click(*dialog, "CmdSaveFormat");
        Click(*dialog, "optFormatName");
        EXPECT_EQ(Offered(*dialog), (Texts{"combined", "common"}));
        Click(*dialog, "cmdApply");
        Click(*dialog, "optFormatName");
        EXPECT_EQ(Offered(*dialog), (Texts{"combined", "common", "short"}));
    }
    // A format string of the scope; a nickname defined only at the server
    // level leaves the options as they were and offers nothing.
    auto host = OpenLogs(kVirtualHostNo);
    ClickRow(*host, "lstvCustomLogs", 0);
    EXPECT_FALSE(Checked(*host, "optFormat"));
    EXPECT_FALSE(Checked(*host, "optFormatName"));
    EXPECT_TRUE(Offered(*host).empty());
    EXPECT_EQ(Shown(*host, "cmbLogFormat"), "combined");
}

// The option buttons only choose what the format box offers: clicking one,
// also the one already chosen, keeps the format shown and is no edit.
TEST_F(CustomLogDialogTest, ClickingAFormatKindKeepsTheFormatAndIsNoEdit)
{
    Install(CrlfLines(kLogLines));
    auto dialog = OpenLogs();
    auto* logs = ControlOf<QTreeWidget>(dialog, "lstvCustomLogs");
    QTest::mouseClick(logs->viewport(), Qt::LeftButton, {}, logs->visualItemRect(logs->topLevelItem(0)).center());
    ASSERT_TRUE(Checked(*dialog, "optFormatName"));
    ASSERT_EQ(Shown(*dialog, "cmbLogFormat"), "common");
    for (const char* option : {"optFormatName", "optFormat", "optFormatName"}) {
        SCOPED_TRACE(option);
        QTest::mouseClick(ControlOf<QRadioButton>(dialog, option), Qt::LeftButton);
        EXPECT_TRUE(Checked(*dialog, option));
        EXPECT_EQ(Shown(*dialog, "cmbLogFormat"), "common");
        EXPECT_FALSE(Enabled(*dialog, "cmdApply"));
    }
    EXPECT_EQ(Offered(*dialog), (Texts{"combined", "common"}));
    // Choosing another format enters another log: Save comes on, and Apply
    // waits for the log saved.
    auto* format = ControlOf<QComboBox>(dialog, "cmbLogFormat");
    format->setFocus();
    QTest::keyClick(format, Qt::Key_Up);
    EXPECT_EQ(Shown(*dialog, "cmbLogFormat"), "combined");
    EXPECT_TRUE(Enabled(*dialog, "cmdAddCustomLog"));
    EXPECT_FALSE(Enabled(*dialog, "cmdApply"));
}

// A format saved and applied is offered at once by the list of the kind
// chosen before, as the file now holds it, with no click on the option
// again; what the user entered stays, and the refill is no edit.
TEST_F(CustomLogDialogTest, AnAppliedFormatIsOfferedAtOnce)
{
    Install(CrlfLines(kLogLines));
    auto dialog = OpenLogs();
    QTabBar* tabs = ControlOf<QTabWidget>(dialog, "SSTab1")->tabBar();
    auto showTab = [&](int tab) { QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(tab).center()); };
    auto saveFormat = [&](const char* format, const char* nickname) {
        showTab(1);
        QTest::keyClicks(ControlOf<QLineEdit>(dialog, "txtLogFormat"), format);
        QTest::keyClicks(ControlOf<QLineEdit>(dialog, "txtFormatName"), nickname);
        QTest::mouseClick(ControlOf<QPushButton>(dialog, "CmdSaveFormat"), Qt::LeftButton);
        showTab(0);
    };
    QTest::mouseClick(ControlOf<QRadioButton>(dialog, "optFormatName"), Qt::LeftButton);
    ASSERT_TRUE(Checked(*dialog, "optFormatName"));
    EXPECT_EQ(Offered(*dialog), (Texts{"combined", "common"}));

    saveFormat("%h %>s", "short");
    // Not in the file yet: not offered.
    EXPECT_EQ(Offered(*dialog), (Texts{"combined", "common"}));
    QTest::mouseClick(ControlOf<QPushButton>(dialog, "cmdApply"), Qt::LeftButton);
    EXPECT_EQ(Offered(*dialog), (Texts{"combined", "common", "short"}));
    EXPECT_FALSE(Enabled(*dialog, "cmdApply"));

    QLineEdit* formatBox = ControlOf<QComboBox>(dialog, "cmbLogFormat")->lineEdit();
    QTest::keyClick(formatBox, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(formatBox, "sh");
    saveFormat("%h", "tiny");
    QTest::mouseClick(ControlOf<QPushButton>(dialog, "cmdApply"), Qt::LeftButton);
    EXPECT_EQ(Offered(*dialog), (Texts{"combined", "common", "short", "tiny"}));
    EXPECT_EQ(Shown(*dialog, "cmbLogFormat"), "sh");
}

TEST_F(CustomLogDialogTest, FormatRowsFillTheEditorAndTheTree)
{
    Install(CrlfLines(kLogLines));
    auto dialog = OpenLogs();
    ClickRow(*dialog, "lstvLogFormats", 0);
    EXPECT_EQ(Shown(*dialog, "txtLogFormat"), R"(%h %l %u %t "%r" %>s %b "%{Referer}i" "%{User-Agent}i")");
    EXPECT_EQ(Shown(*dialog, "txtFormatName"), "combined");
    for (const char* key : {"%h", "%l", "%u", "%t", "%r", "%b", "%{Foobar}i"})
        EXPECT_EQ(dialog->Specifiers().Node(key)->checkState(0), Qt::Checked) << key;
    EXPECT_EQ(dialog->Specifiers().Node("%B")->checkState(0), Qt::Unchecked);
    // Ticking a specifier appends it, and behind it every ticked family key
    // the text does not spell out.
    const std::string before = Shown(*dialog, "txtLogFormat");
    Tick(*dialog, "%D");
    EXPECT_EQ(Shown(*dialog, "txtLogFormat"), before + "%D%{Foobar}i");
    // Clear empties the editor and the tree.
    Click(*dialog, "CmdClearFormat");
    EXPECT_EQ(Shown(*dialog, "txtLogFormat"), "");
    EXPECT_EQ(Shown(*dialog, "txtFormatName"), "");
    EXPECT_EQ(dialog->Specifiers().Node("%h")->checkState(0), Qt::Unchecked);

    // Removing a row that is not the last selects the first row, unshown;
    // removing the last leaves empty fields.
    ClickRow(*dialog, "lstvLogFormats", 1);
    Click(*dialog, "CmdRemoveFormat");
    const auto* formats = ControlOf<QTreeWidget>(dialog, "lstvLogFormats");
    EXPECT_EQ(formats->currentItem(), formats->topLevelItem(0));
    EXPECT_EQ(Shown(*dialog, "txtLogFormat"), "");
    for (int rows = RowCount(*dialog, "lstvLogFormats"); rows > 0; --rows) {
        ClickRow(*dialog, "lstvLogFormats", 0);
        Click(*dialog, "CmdRemoveFormat");
    }
    EXPECT_EQ(RowCount(*dialog, "lstvLogFormats"), 0);
    EXPECT_EQ(Shown(*dialog, "txtFormatName"), "");
}

// %I and %O need mod_logio loaded at the server level (the test looks at
// the module's file, wherever it lies); declined, they leave the format.
TEST_F(CustomLogDialogTest, ByteCountsAskForTheLogioModule)
{
    const std::string question =
        "In order to Implement %I/%O, mod_logio is to be loaded, Do you wish to load it now ?";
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
        Type(*dialog, "txtLogFormat", QString::fromStdString(c.format));
        Type(*dialog, "txtFormatName", "bytes");
        Click(*dialog, "CmdSaveFormat");
        EXPECT_EQ(answers.Count(question), c.asked);
        if (c.stored.empty()) {
            EXPECT_EQ(RowCount(*dialog, "lstvLogFormats"), 0) << "an emptied format adds nothing";
            EXPECT_EQ(dialog->Specifiers().Node("%O")->checkState(0), Qt::Unchecked);
        } else {
            EXPECT_EQ(Listed(*dialog, "lstvLogFormats"), (Rows{{c.stored, "bytes"}}));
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

// A CustomLog line that names a nickname holding % is refused by Apache 1.3
// and 2.0 when the nickname is no format, bare or in quotes alike: a new
// format's nickname holding % is refused at Save with why, nothing listed
// and the fields as typed; mended, the format is saved and applied, and a
// log naming it passes both checks.
TEST_F(CustomLogDialogTest, ANicknameHoldingAPercentIsRefused)
{
    const Texts lines = {"ServerName main.test"};
    const char* const nicknames[] = {"%5778", "%0gd", "\"%0gd\"", " x% "};
    for (const char* nickname : nicknames) {
        SCOPED_TRACE(nickname);
        Install(CrlfLines(lines));
        messages.asked.clear();
        auto dialog = OpenLogs();
        Type(*dialog, "txtLogFormat", "%h %t");
        Type(*dialog, "txtFormatName", nickname);
        Click(*dialog, "CmdSaveFormat");
        ASSERT_EQ(messages.asked.size(), 1u);
        EXPECT_EQ(messages.asked[0].text,
                  "Apache 1.3 and 2.0 read a word holding % in a CustomLog line as a format before they look for a "
                  "nickname, and refuse the line when it is no format: the nickname " +
                      TrimWhiteSpace(nickname) + " cannot be relied on. Give the format a nickname without %");
        EXPECT_EQ(RowCount(*dialog, "lstvLogFormats"), 0);
        EXPECT_EQ(Shown(*dialog, "txtFormatName"), nickname);
        EXPECT_EQ(Shown(*dialog, "txtLogFormat"), "%h %t");
        EXPECT_FALSE(Enabled(*dialog, "cmdApply"));
        Click(*dialog, "cmdOk");
        // Fields never saved make no row: OK closes with nothing written.
        EXPECT_EQ(messages.asked.size(), 1u);
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(WorkingCopy(), before);
    }

    // Mended, then a log that names it.
    Install(CrlfLines(lines));
    messages.asked.clear();
    auto dialog = OpenLogs();
    Type(*dialog, "txtLogFormat", "%h %t");
    Type(*dialog, "txtFormatName", "%5778");
    Click(*dialog, "CmdSaveFormat");
    EXPECT_EQ(messages.asked.size(), 1u);
    Type(*dialog, "txtFormatName", "n5778");
    Click(*dialog, "CmdSaveFormat");
    Click(*dialog, "cmdApply");
    Type(*dialog, "txtLogFilePath", "logs/n.log");
    TypeFormat(*dialog, "n5778");
    Click(*dialog, "cmdAddCustomLog");
    Click(*dialog, "cmdOk");
    EXPECT_EQ(messages.asked.size(), 1u);
    EXPECT_EQ(FilledLines(WorkingCopy()),
              (Texts{"ServerName main.test", "LogFormat \"%h %t\" n5778", "CustomLog \"logs/n.log\" n5778"}));

    if (const std::string why = SharedApacheMissing(); !why.empty())
        GTEST_SKIP() << why;
    const auto checked = [&](const std::string& version, const std::string& nickname) {
        std::filesystem::create_directories(home.PathOf("logs"));
        home.Write("check.conf", OldApacheBaseLines(version, home.Folder().Path()) +
                                     CrlfLines({"LogFormat \"%h %t\" " + nickname,
                                                "CustomLog logs/n.log " + nickname}));
        return CheckWithOldApache(version, home.PathOf("check.conf"));
    };
    for (const std::string& version : kOldApacheVersions) {
        SCOPED_TRACE("Apache " + version);
        for (const char* refused : {"%5778", "\"%5778\"", "%0gd", "'%0gd'", "x%"}) {
            const ApacheCheck check = checked(version, refused);
            EXPECT_FALSE(check.syntaxOk) << refused;
            EXPECT_NE(check.output.find("LogFormat"), std::string::npos) << check.output;
        }
        const ApacheCheck mended = checked(version, "n5778");
        EXPECT_TRUE(mended.syntaxOk) << mended.output;
    }
}

// A format the server's Apache would refuse, typed in the Log Format tab or
// in a log's format box, is refused at Save in words naming its specifier:
// nothing listed or written, the fields as typed. What only the other
// version refuses is saved and written.
TEST_F(CustomLogDialogTest, AFormatTheServersApacheRefusesIsRefusedAtSave)
{
    struct Case {
        const char* version;
        bool logFormatTab;  // else a log's format box
        const char* format;
        const char* named;  // empty: saved
    };
    const Case cases[] = {
        {"1.3.29", true, "%h %% %s", "%%"},
        {"2.0.49", true, "%h %% %s", ""},
        {"1.3.29", true, "%h %D", "%D"},
        {"2.0.49", true, "%h %{User-agent", "%{User-agent"},
        {"1.3.29", true, "%h %", "% cannot"},
        {"2.0.49", true, "%h %Z", "%Z"},
        {"1.3.29", true, "%h %c", ""},
        {"1.3.29", false, "%{Foobar}C", "%{Foobar}C"},
        {"2.0.49", false, "%{Foobar}C", ""},
        {"2.0.49", false, "\"%>\"", "%>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.version) + " " + c.format);
        Install(CrlfLines({"ServerName main.test"}), c.version);
        messages.asked.clear();
        auto dialog = OpenLogs();
        if (c.logFormatTab) {
            Type(*dialog, "txtLogFormat", c.format);
            Type(*dialog, "txtFormatName", "nick");
            Click(*dialog, "CmdSaveFormat");
        } else {
            Type(*dialog, "txtLogFilePath", "logs/n.log");
            TypeFormat(*dialog, c.format);
            Click(*dialog, "cmdAddCustomLog");
        }
        const char* list = c.logFormatTab ? "lstvLogFormats" : "lstvCustomLogs";
        if (*c.named) {
            ASSERT_EQ(messages.asked.size(), 1u);
            EXPECT_NE(messages.asked[0].text.find(c.named), std::string::npos) << messages.asked[0].text;
            EXPECT_EQ(RowCount(*dialog, list), 0);
            EXPECT_EQ(Shown(*dialog, c.logFormatTab ? "txtLogFormat" : "cmbLogFormat"), c.format);
            Click(*dialog, "cmdOk");
            EXPECT_EQ(WorkingCopy(), before);
        } else {
            EXPECT_TRUE(messages.asked.empty()) << messages.asked.front().text;
            EXPECT_EQ(RowCount(*dialog, list), 1);
            Click(*dialog, "cmdOk");
            EXPECT_NE(WorkingCopy(), before);
        }
    }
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
        ClickRow(*dialog, "lstvLogFormats", 0);
        Type(*dialog, "txtFormatName", "combined");
        Click(*dialog, "CmdSaveFormat");
        Type(*dialog, "txtLogFormat", R"(%v %h "%r" %b)");
        Type(*dialog, "txtFormatName", "vhost");
        Click(*dialog, "CmdSaveFormat");
        Type(*dialog, "txtLogFilePath", QString::fromStdString(root + "/web logs/access.log"));
        TypeFormat(*dialog, "vhost");
        Click(*dialog, "cmdAddCustomLog");
        Click(*dialog, "cmdOk");
    }
    {
        auto dialog = OpenLogs(7);  // the VirtualHost line
        Type(*dialog, "txtLogFilePath", "|/bin/cat >/dev/null");
        TypeFormat(*dialog, QString::fromStdString(kCommon));
        Click(*dialog, "cmdAddCustomLog");
        Click(*dialog, "cmdOk");
    }
    std::filesystem::create_directories(root + "/web logs");
    const std::string text = WorkingCopy();
    EXPECT_NE(text.find("LogFormat " + kCombined + " combined"), std::string::npos) << text;
    EXPECT_NE(text.find(R"(LogFormat "%v %h \"%r\" %b" vhost)"), std::string::npos) << text;
    const std::string output = SyntaxCheck();
    EXPECT_TRUE(SyntaxCheckPassed(output)) << output << "\n" << text;
}

}  // namespace
}  // namespace corvale::test::custom_log_dialog_test
