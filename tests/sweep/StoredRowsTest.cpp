// A list written again whole keeps the rows nobody touched as they stand.
// Over a file whose lines end in LF and that holds, in one row of the list,
// a CR alone inside quotes (which Apache 1.3 and 2.0 read as part of the
// word, and take), each list form is met as a user meets it, on a server of
// each version: another row added is written, the stored row keeps its
// bytes and nothing is refused, and the version's Apache takes the file;
// the stored row opened for an edit (shown as Apache reads it, without its
// quotes) and confirmed as shown changes nothing; the stored row itself
// edited is refused, and nothing is written.

#include "support/SettingsDialogFixture.h"

#include "console/PropertySheetWindow.h"
#include "dialogs/headers_logs/CustomLogDialog.h"
#include "dialogs/headers_logs/ServerAliasesDialog.h"
#include "dialogs/mime_language/IconSettingsDialog.h"
#include "dialogs/mime_language/LanguageSettingsDialog.h"
#include "dialogs/mime_language/MimeConfigDialog.h"
#include "dialogs/server_tuning/AdvancedServerSettingsDialog.h"
#include "dialogs/server_tuning/AliasesDialog.h"
#include "dialogs/server_tuning/EnvironmentVariablesDialog.h"
#include "dialogs/modules/ModulesDialog.h"
#include "frame/TextBytes.h"
#include "pages/directory/CustomErrorsPage.h"
#include "pages/server/DocumentsPage.h"
#include "pages/server/GlobalPropertiesBasicPage.h"
#include "pages/server/HttpHeadersPage.h"
#include "platform/TextUtil.h"
#include "support/ApacheReads.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace corvale::test::stored_rows_test {
namespace {

using Lines = std::vector<std::string>;

// What a case does to its list: a row added; the stored row opened for an
// edit and confirmed as it is shown; or edited.
enum class Act { AddARow, ConfirmTheStoredRow, EditTheStoredRow };

// The entry of the stored row confirmed as it shows it.
void JustOk(QDialog& entry)
{
    FillAndOk(entry, {});
}

class StoredRowsTest;
// Opens the form, acts on its list, and presses OK (a page's sheet: Apply).
using Drive = std::function<void(StoredRowsTest&, Act)>;

struct ListForm {
    const char* what;
    Lines lines;
    // The line the row added writes.
    std::string added;
    Drive drive;
};

std::string LfText(const Lines& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

// The list's row that holds the CR, made the only one chosen.
void ChooseTheStoredRow(QTreeWidget* list)
{
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        for (int column = 0; column < list->columnCount(); ++column)
            if (ItemText(list->topLevelItem(i), column).find('\r') != std::string::npos) {
                Select(list, i);
                return;
            }
    ADD_FAILURE() << list->objectName().toStdString() << " shows no row holding the CR";
}

// The list forms as the user meets them: a dialog on the model its opener
// holds, or a page in a sheet on a node, of the pages the fixture registers.
class ListFormsFixture : public SettingsDialogFixture {
public:
    using SettingsDialogFixture::modals;
    using SettingsDialogFixture::Open;

    // The page at `index` of a sheet on the node numbered `tag` (-1: the
    // Main Server's, -2: the server's).
    template <class Page>
    Page* OpenPage(int index, int tag = -1)
    {
        sheet = harness.Open(harness.Node(home, kServer, tag));
        return PageHarness::PageOf<Page>(sheet, index);
    }
    void ApplySheet()
    {
        sheet->Apply();
        Pump();
        sheet->close();
        Pump();
        sheet = nullptr;
    }

    PageHarness harness;
    PropertySheetWindow* sheet = nullptr;
};

class StoredRowsTest : public ListFormsFixture {
protected:
    void SetUp() override
    {
        harness.Register<CustomErrorsPage>("ppgCustomErrors", "Custom Errors");
        harness.Register<HttpHeadersPage>("ppgHTTPHeaders", "HTTP Headers");
        harness.Register<DocumentsPage>("ppgDocuments", "Documents");
    }

    void Check(const ListForm& form, const std::string& version);
};

// A settings dialog's list (on the tab of `tabs` numbered `tab`, when
// given): a row added through its Add button, answered by `added`; or the
// stored row chosen and opened through its Edit button, answered by
// `edited` for an edit. Then OK.
template <class Dialog>
Drive InDialog(const char* tabs, int tab, const char* list, const char* add, const char* edit,
               ModalScript::Action added, ModalScript::Action edited)
{
    return [=](StoredRowsTest& test, Act act) {
        auto dialog = test.Open<Dialog>();
        if (tabs)
            ControlOf<QTabWidget>(*dialog, tabs)->setCurrentIndex(tab);
        if (act == Act::AddARow) {
            test.modals.Then(added);
            Click(*dialog, add);
        } else {
            ChooseTheStoredRow(ControlOf<QTreeWidget>(*dialog, list));
            test.modals.Then(act == Act::EditTheStoredRow ? edited : JustOk);
            Click(*dialog, edit);
        }
        Pump();
        Click(*dialog, "cmdOk");
        Pump();
    };
}

// The Log Format tab stages a row in the fields above its list: typed, or
// the stored row chosen (and for an edit its format typed over); Save takes
// it.
Drive LogFormats()
{
    return [](StoredRowsTest& test, Act act) {
        auto dialog = test.Open<CustomLogDialog>();
        auto* list = ControlOf<QTreeWidget>(*dialog, "lstvLogFormats");
        if (act == Act::AddARow) {
            ControlOf<QLineEdit>(*dialog, "txtFormatName")->setText("crnew");
        } else {
            ChooseTheStoredRow(list);
            emit list->itemClicked(list->currentItem(), 0);
        }
        if (act == Act::AddARow)
            ControlOf<QLineEdit>(*dialog, "txtLogFormat")->setText("%h %u");
        else if (act == Act::EditTheStoredRow)
            ControlOf<QLineEdit>(*dialog, "txtLogFormat")->setText("%h c\rq %u");
        Click(*dialog, "CmdSaveFormat");
        Pump();
        Click(*dialog, "cmdOk");
        Pump();
    };
}

Drive CustomErrors()
{
    return [](StoredRowsTest& test, Act act) {
        auto* page = test.OpenPage<CustomErrorsPage>(0);
        ASSERT_NE(page, nullptr);
        if (act == Act::AddARow) {
            test.modals.Then(
                FillAndOk({{"CmbErrorCode", "500"}, {"CmbType", "File"}, {"txtDocument", "/err/500.html"}}));
            Click(*page, "cmdAddError");
        } else {
            ChooseTheStoredRow(ControlOf<QTreeWidget>(*page, "lstvError"));
            test.modals.Then(act == Act::EditTheStoredRow
                                 ? FillAndOk({{"CmbType", "File"}, {"txtDocument", "/err/c\rq2.html"}})
                                 : JustOk);
            Click(*page, "cmdEditError");
        }
        Pump();
        test.ApplySheet();
    };
}

// The response headers' editor, opened from its page and closed with OK.
Drive ResponseHeaders()
{
    return [](StoredRowsTest& test, Act act) {
        auto* page = test.OpenPage<HttpHeadersPage>(1);
        ASSERT_NE(page, nullptr);
        test.modals.Then([&test, act](QDialog& editor) {
            if (act == Act::AddARow) {
                test.modals.Then(FillAndOk({{"txtHeaderName", "X-New"}, {"cmbAction", "set"}, {"txtValue", "v"}}));
                Click(editor, "CmdAdd");
            } else {
                ChooseTheStoredRow(ControlOf<QTreeWidget>(editor, "lstvResponse"));
                test.modals.Then(act == Act::EditTheStoredRow ? FillAndOk({{"cmbAction", "append"}}) : JustOk);
                Click(editor, "cmdEdit");
            }
            Click(editor, "cmdOk");
        });
        Click(*page, "cmdEditResponseHeader");
        Pump();
        test.ApplySheet();
    };
}

const char* const kLoadHeaders = "LoadModule headers_module modules/mod_headers.so";

const std::vector<ListForm>& Forms()
{
    static const std::vector<ListForm> forms = {
        {"Alias", {"Alias /crq/ \"/srv/c\rq/\"", "Alias /docs/ /srv/docs/"}, "Alias /new/ /srv/new/",
         InDialog<AliasesDialog>("SSTabAlias", 0, "lstvAlias", "CmdAdd", "cmdEdit",
                                 FillAndOk({{"txtAliasName", "/new/"}, {"txtAliasPath", "/srv/new/"}}),
                                 FillAndOk({{"txtAliasName", "/crq2/"}}))},
        {"ScriptAlias", {"ScriptAlias /crs/ \"/srv/c\rs/\""}, "ScriptAlias /cgi/ /srv/cgi/",
         InDialog<AliasesDialog>("SSTabAlias", 2, "lstvScriptAlias", "CmdAdd", "cmdEdit",
                                 FillAndOk({{"txtAliasName", "/cgi/"}, {"txtAliasPath", "/srv/cgi/"}}),
                                 FillAndOk({{"txtAliasName", "/crs2/"}}))},
        {"SetEnv", {"SetEnv CRQ \"c\rq\""}, "SetEnv MOTD hello",
         InDialog<EnvironmentVariablesDialog>(nullptr, 0, "lstvSetCGI", "cmdAddSetCGI", "cmdEditSetCGI",
                                              FillAndOk({{"txtEnvVariable", "MOTD"}, {"txtEnvValue", "hello"}}),
                                              FillAndOk({{"txtEnvVariable", "CRQ2"}}))},
        {"AddIcon", {"AddIcon \"/icons/c\rq.gif\" .crq"}, "AddIcon /icons/new.gif .new",
         InDialog<IconSettingsDialog>("sstIcons", 0, "lstvIcon", "cmdAddIcon", "cmdEdit",
                                      FillAndOk({{"txtIcon", "/icons/new.gif"}, {"txtAssociate", ".new"}}),
                                      FillAndOk({{"txtAssociate", ".crq .crq2"}}))},
        {"Action",
         {"AddHandler cgi-script .cgi", "AddType text/x-odd .odd", "Action cgi-script \"/cgi-bin/c\rq.cgi\""},
         "Action text/x-odd /cgi-bin/odd.cgi",
         InDialog<AdvancedServerSettingsDialog>("SSTab1", 1, "lstvActions", "cmdAddAction", "cmdEditAction",
                                                FillAndOk({{"txtScript", "/cgi-bin/odd.cgi"}}),
                                                FillAndOk({{"cmbHandler", "cgi-other"}}))},
        {"ErrorDocument", {"ErrorDocument 404 \"/err/c\rq.html\""}, "ErrorDocument 500 /err/500.html",
         CustomErrors()},
        {"LogFormat", {"LogFormat \"%h c\rq\" crq"}, "LogFormat \"%h %u\" crnew", LogFormats()},
        {"AddType", {"AddType \"text/c\rq\" .crq"}, "AddType image/svg+xml .svg",
         InDialog<MimeConfigDialog>(nullptr, 0, "lstMimeTypes", "cmdAddType", "cmdEditType",
                                    FillAndOk({{"txtExtension", ".svg"}, {"txtContentType", "image/svg+xml"}}),
                                    FillAndOk({{"txtExtension", ".crq .crq2"}}))},
        {"AddLanguage", {"AddLanguage \"c\rq\" .crq"}, "AddLanguage nl .nl",
         InDialog<LanguageSettingsDialog>("SSTab1", 0, "lstvLanguages", "cmdAddLanguage", "cmdEditLanguage",
                                          FillAndOk({{"txtExtension", ".nl"}, {"txtLanguageName", "nl"}}),
                                          FillAndOk({{"txtExtension", ".crq .crq2"}}))},
        {"Header", {kLoadHeaders, "Header set X-Crq \"c\rq\""}, "Header set X-New v", ResponseHeaders()},
    };
    return forms;
}

// The version's shared Apache holds every directive of the file (the
// module lines aside: the shared builds have their modules compiled in).
bool ApacheHoldsAll(const std::string& version, const Lines& lines)
{
    std::set<std::string> held;
    for (const std::string& name : OldApacheDirectives(version))
        held.insert(ToUpper(name));
    return std::all_of(lines.begin(), lines.end(), [&](const std::string& line) {
        const std::vector<std::string_view> words = ConfigWords(line);
        return words.empty() || EqualsNoCase(words.front(), "LoadModule") ||
               held.count(ToUpper(std::string(words.front())));
    });
}

void ExpectApacheTakes(const std::string& version, const Lines& lines, FrameHome& home)
{
    std::string text;
    for (const std::string& line : lines)
        if (!line.starts_with("LoadModule "))
            text += line + "\n";
    std::filesystem::create_directories(home.PathOf("logs"));
    const std::string checked = "httpd-" + version + ".conf";
    home.Write(checked, OldApacheBaseLines(version, home.PathOf("logs")) + text);
    const ApacheCheck check = CheckWithOldApache(version, home.PathOf(checked));
    EXPECT_TRUE(check.syntaxOk) << "Apache " << version << ": " << check.output;
}

// One form on a server of one version: a row added, the stored row
// confirmed as shown, then the stored row edited, each on the file as
// installed.
void StoredRowsTest::Check(const ListForm& form, const std::string& version)
{
    Install(LfText(form.lines), version);
    const std::string installed = WorkingCopy();
    messages.asked.clear();
    form.drive(*this, Act::AddARow);
    for (const MessageRequest& said : messages.asked)
        ADD_FAILURE() << "said: " << said.text;
    const Lines written = FilledLines(WorkingCopy());
    Lines kept = written;
    const auto added = std::find(kept.begin(), kept.end(), form.added);
    ASSERT_NE(added, kept.end()) << Visible(WorkingCopy());
    kept.erase(added);
    EXPECT_EQ(kept, form.lines) << Visible(WorkingCopy());
    const std::string apache = version.substr(0, 3);
    if (SharedApacheMissing().empty() && ApacheHoldsAll(apache, form.lines))
        ExpectApacheTakes(apache, written, home);

    Install(LfText(form.lines), version);
    messages.asked.clear();
    form.drive(*this, Act::ConfirmTheStoredRow);
    EXPECT_EQ(WorkingCopy(), installed);
    for (const MessageRequest& said : messages.asked)
        ADD_FAILURE() << "the stored row confirmed as shown: said: " << said.text;

    Install(LfText(form.lines), version);
    messages.asked.clear();
    form.drive(*this, Act::EditTheStoredRow);
    EXPECT_EQ(WorkingCopy(), installed);
    EXPECT_FALSE(messages.asked.empty()) << "the stored row edited was taken";
}

TEST_F(StoredRowsTest, ARowAddedBesideAStoredRowHoldingACrIsWrittenAndTheStoredRowKeepsItsBytes)
{
    for (const ListForm& form : Forms())
        for (const char* version : {"1.3.29", "2.0.49"}) {
            SCOPED_TRACE(std::string(form.what) + " on " + version);
            Check(form, version);
        }
}

// A list whose rows are the words of one line writes that line again for
// any row added or removed: the word holding the CR is written back as it
// stands, and only the word added is judged.
TEST_F(StoredRowsTest, AWordAddedOrRemovedBesideAStoredWordHoldingACrLeavesThatWordItsBytes)
{
    const auto documents = [](std::function<void(StoredRowsTest&, QWidget&)> edit) {
        return [edit](StoredRowsTest& test) {
            auto* page = test.OpenPage<DocumentsPage>(2);
            ASSERT_NE(page, nullptr);
            edit(test, *page);
            Pump();
            test.ApplySheet();
        };
    };
    const auto removeSecond = [](StoredRowsTest&, QWidget& form) {
        Select(ControlOf<QTreeWidget>(form, form.objectName() == "ppgDocuments" ? "lstvDirectoryIndex"
                                                                                  : "lstvServerAlias"),
               1);
        Click(form, form.objectName() == "ppgDocuments" ? "cmdRemoveDefaultDoc" : "CmdRemove");
    };
    const struct {
        const char* what;
        Lines lines;
        Lines expected;
        std::function<void(StoredRowsTest&)> edit;
    } cases[] = {
        {"a default document added",
         {"DirectoryIndex \"c\rq.html\" index.html"},
         {"DirectoryIndex \"c\rq.html\" index.html home.html"},
         documents([](StoredRowsTest& test, QWidget& page) {
             test.modals.Then(FillAndOk({{"txtDefaultDoc", "home.html"}}));
             Click(page, "cmdAddDoc");
         })},
        {"a default document removed",
         {"DirectoryIndex \"c\rq.html\" index.html"},
         {"DirectoryIndex \"c\rq.html\""},
         documents(removeSecond)},
        {"a server alias removed",
         {"<VirtualHost *:80>", "ServerName v.example", "ServerAlias \"c\rq.example\" www.example", "</VirtualHost>"},
         {"<VirtualHost *:80>", "ServerName v.example", "ServerAlias \"c\rq.example\"", "</VirtualHost>"},
         [removeSecond](StoredRowsTest& test) {
             auto dialog = test.Open<ServerAliasesDialog>("<VirtualHost");
             removeSecond(test, *dialog);
             Click(*dialog, "cmdOk");
             Pump();
         }},
    };
    for (const auto& c : cases)
        for (const char* version : {"1.3.29", "2.0.49"}) {
            SCOPED_TRACE(std::string(c.what) + " on " + version);
            Install(LfText(c.lines), version);
            messages.asked.clear();
            c.edit(*this);
            for (const MessageRequest& said : messages.asked)
                ADD_FAILURE() << "said: " << said.text;
            const Lines written = FilledLines(WorkingCopy());
            EXPECT_EQ(written, c.expected) << Visible(WorkingCopy());
            const std::string apache = std::string(version).substr(0, 3);
            if (SharedApacheMissing().empty())
                ExpectApacheTakes(apache, written, home);
        }
}

// A row moved up keeps its line's bytes, and so does the row it passed:
// neither is a row the user wrote, and neither is judged.
TEST_F(StoredRowsTest, ARowMovedKeepsItsLinesBytes)
{
    const Lines lines = {kLoadHeaders, "Header set X-Plain   \"p v\"", "Header set X-Crq \"c\rq\""};
    for (const char* version : {"1.3.29", "2.0.49"}) {
        SCOPED_TRACE(version);
        Install(LfText(lines), version);
        messages.asked.clear();
        auto* page = OpenPage<HttpHeadersPage>(1);
        ASSERT_NE(page, nullptr);
        modals.Then([](QDialog& editor) {
            ChooseTheStoredRow(ControlOf<QTreeWidget>(editor, "lstvResponse"));
            Click(editor, "cmdUp");
            Click(editor, "cmdOk");
        });
        Click(*page, "cmdEditResponseHeader");
        Pump();
        ApplySheet();
        EXPECT_TRUE(messages.asked.empty());
        EXPECT_EQ(FilledLines(WorkingCopy()), (Lines{lines[0], lines[2], lines[1]})) << Visible(WorkingCopy());
    }
}

// A list whose rows the user moves: each row stored keeps its line's bytes
// wherever it lands, also one that reads as another row does or one the
// rules refuse; a line of the list's directive that the list does not show
// stays; only the row added is judged and written anew.
class MovedRowsTest : public ListFormsFixture {
protected:
    void SetUp() override
    {
        harness.Register<HttpHeadersPage>("ppgHTTPHeaders", "HTTP Headers");
        harness.Register<GlobalPropertiesBasicPage>("ppgGlobalProperties", "Global Properties (Basic)");
    }
};

// What the user does in the list: adds the row of the list's case, makes
// a row the chosen one, moves the chosen row.
struct Step {
    enum Kind { Add, Choose, Up, Down } kind;
    int row = 0;
};
using Steps = std::vector<Step>;

// A list's controls and the row its Add gives.
struct Arrows {
    const char* list;
    const char* up;
    const char* down;
    std::function<void(MovedRowsTest&, QWidget&)> add;
};

void Walk(MovedRowsTest& test, QWidget& form, const Arrows& arrows, const Steps& steps)
{
    auto* list = ControlOf<QTreeWidget>(form, arrows.list);
    for (const Step& step : steps) {
        if (step.kind == Step::Add)
            arrows.add(test, form);
        else if (step.kind == Step::Choose)
            Select(list, step.row);
        else
            Click(form, step.kind == Step::Up ? arrows.up : arrows.down);
        Pump();
    }
}

using MoveDrive = std::function<void(MovedRowsTest&, const Steps&)>;

// One kind of list: the lines its cases are made of, the versions it is
// met on, and how its form is opened, walked and confirmed.
struct MovingList {
    const char* what;
    std::vector<const char*> versions;
    // Lines the file holds ahead of the list's (a module the list needs).
    Lines ahead;
    // Two rows, the second with more blanks between its words than the
    // model would write; the first so spaced, which reads the same.
    std::string first, second, firstSpaced;
    // A line of the directive the list does not show; one it shows that
    // the rules of the server's version refuse, spaced as the model would
    // not write it; the line of the row added.
    std::string unshown, refused, added;
    MoveDrive drive;
};

MoveDrive ModulesList()
{
    const Arrows arrows{"lstLoadModule", "cmdLDUp", "cmdLDDown", [](MovedRowsTest& test, QWidget& form) {
                            test.modals.Then(
                                FillAndOk({{"txtModuleName", "d_module"}, {"txtFilePath", "modules/mod_d.so"}}));
                            Click(form, "cmdLDAddModule");
                        }};
    return [arrows](MovedRowsTest& test, const Steps& steps) {
        auto dialog = test.Open<ModulesDialog>();
        Walk(test, *dialog, arrows, steps);
        Click(*dialog, "cmdOk");
        Pump();
    };
}

// The port list, held by Global Properties (Basic) on the server's node.
MoveDrive PortList()
{
    const Arrows arrows{"lstListen", "cmdUp", "cmdDown", [](MovedRowsTest&, QWidget& form) {
                            Click(form, "CmdAdd");
                            auto* editor =
                                ControlOf<QTreeWidget>(form, "lstListen")->viewport()->findChild<QLineEdit*>();
                            ASSERT_NE(editor, nullptr) << "no row editor open";
                            editor->setText("8443");
                            QTest::keyClick(editor, Qt::Key_Return);
                        }};
    return [arrows](MovedRowsTest& test, const Steps& steps) {
        auto* page = test.OpenPage<GlobalPropertiesBasicPage>(1, -2);
        ASSERT_NE(page, nullptr);
        test.modals.Then([&test, arrows, steps](QDialog& editor) {
            QApplication::setActiveWindow(&editor);
            Walk(test, editor, arrows, steps);
            Click(editor, "cmdOk");
        });
        Click(*page, "cmdPortConfig");
        Pump();
        test.ApplySheet();
    };
}

// The response headers, a list with a reading of its own (name, action,
// value), held by HTTP Headers.
MoveDrive HeaderList()
{
    const Arrows arrows{"lstvResponse", "cmdUp", "cmdDown", [](MovedRowsTest& test, QWidget& form) {
                            test.modals.Then(FillAndOk(
                                {{"txtHeaderName", "X-New"}, {"cmbAction", "set"}, {"txtValue", "v"}}));
                            Click(form, "CmdAdd");
                        }};
    return [arrows](MovedRowsTest& test, const Steps& steps) {
        auto* page = test.OpenPage<HttpHeadersPage>(0);
        ASSERT_NE(page, nullptr);
        test.modals.Then([&test, arrows, steps](QDialog& editor) {
            Walk(test, editor, arrows, steps);
            Click(editor, "cmdOk");
        });
        Click(*page, "cmdEditResponseHeader");
        Pump();
        test.ApplySheet();
    };
}

const std::vector<MovingList>& MovingLists()
{
    static const std::vector<MovingList> lists = {
        {"Modules", {"1.3.29", "2.0.49"}, {}, "LoadModule a_module modules/mod_a.so",
         "LoadModule b_module   modules/mod_b.so", "LoadModule a_module   modules/mod_a.so", "LoadModule",
         "LoadModule  c_module", "LoadModule d_module modules/mod_d.so", ModulesList()},
        // The small catalogue knows Listen for 2.0 only.
        {"Port Configuration", {"2.0.49"}, {}, "Listen 80", "Listen   8080", "Listen   80", "Listen", "Listen  99999",
         "Listen 8443", PortList()},
        {"Response headers", {"1.3.29", "2.0.49"}, {kLoadHeaders}, "Header set X-A a", "Header set X-B   b",
         "Header set X-A   a", "Header set", "Header bogus  X-C c", "Header set X-New v", HeaderList()},
    };
    return lists;
}

TEST_F(MovedRowsTest, EachStoredRowKeepsItsBytesWhereverItLandsAndOnlyTheRowAddedIsWritten)
{
    enum Line { First, Second, FirstSpaced, Unshown, Refused, Added };
    const struct {
        const char* what;
        std::vector<Line> lines;
        Steps steps;
        std::vector<Line> expected;
    } cases[] = {
        {"a row moved up", {First, Second}, {{Step::Choose, 1}, {Step::Up}}, {Second, First}},
        {"a row added, then moved up past a stored row",
         {First, Second},
         {{Step::Add}, {Step::Choose, 2}, {Step::Up}},
         {First, Added, Second}},
        {"two rows that read alike passed by a third",
         {FirstSpaced, First, Second},
         {{Step::Choose, 2}, {Step::Up}, {Step::Up}},
         {Second, FirstSpaced, First}},
        // Nothing the server reads changed: nothing is written.
        {"two rows that read alike exchanged", {FirstSpaced, First}, {{Step::Choose, 0}, {Step::Down}}, {FirstSpaced, First}},
        {"a line the list does not show, and a row added", {Unshown, First}, {{Step::Add}}, {Unshown, First, Added}},
        {"a stored line the rules refuse, left in place while a row is added",
         {Refused, First},
         {{Step::Add}},
         {Refused, First, Added}},
        {"a stored line the rules refuse, passed by a row added",
         {First, Refused},
         {{Step::Add}, {Step::Choose, 2}, {Step::Up}},
         {First, Added, Refused}},
    };
    for (const MovingList& list : MovingLists())
        for (const char* version : list.versions)
            for (const auto& c : cases) {
                SCOPED_TRACE(std::string(list.what) + " on " + version + ": " + c.what);
                const auto text = [&list](Line line) {
                    const std::string* texts[] = {&list.first,   &list.second,  &list.firstSpaced,
                                                  &list.unshown, &list.refused, &list.added};
                    return *texts[line];
                };
                const auto linesOf = [&](const std::vector<Line>& which) {
                    Lines lines = list.ahead;
                    for (Line line : which)
                        lines.push_back(text(line));
                    return lines;
                };
                const Lines installed = linesOf(c.lines);
                Install(LfText(installed), version);
                messages.asked.clear();
                list.drive(*this, c.steps);
                for (const MessageRequest& said : messages.asked)
                    ADD_FAILURE() << "said: " << said.text;
                const Lines written = FilledLines(WorkingCopy());
                EXPECT_EQ(written, linesOf(c.expected)) << Visible(WorkingCopy());
                const std::string apache = std::string(version).substr(0, 3);
                const bool allTaken = std::none_of(c.lines.begin(), c.lines.end(),
                                                   [](Line line) { return line == Unshown || line == Refused; });
                if (allTaken && SharedApacheMissing().empty() && ApacheHoldsAll(apache, written))
                    ExpectApacheTakes(apache, written, home);
            }
}

}  // namespace
}  // namespace corvale::test::stored_rows_test
