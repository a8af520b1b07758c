// The sheet sweep: on every configuration of the corpus, every node and
// Files item the shell builds gets its property sheet opened, every page
// that exists loaded, and OK pressed with nothing edited; then every dialog a
// page opens from a button, and every dialog those open in turn, is opened
// and confirmed with OK. After each OK the working copy must hold the same
// directives, scope by scope, as before, and the same bytes.

#include "support/Corpus.h"
#include "support/ModelWrites.h"
#include "FormWalk.h"
#include "RewritingPage.h"
#include "SheetSweep.h"

#include "connections/CommandRunner.h"
#include "connections/SyntaxCheck.h"
#include "connections/WizardRecord.h"
#include "console/PropertySheetWindow.h"
#include "frame/ControlTags.h"
#include "frame/ListRows.h"
#include "frame/SettingsDialog.h"
#include "model/ConfigFile.h"
#include "frame/TextBytes.h"
#include "platform/TextUtil.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QListWidget>
#include <QTreeWidget>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <string_view>

namespace corvale::test::sweep_test {
namespace {

// ----------------------------------------------------------------------------
// THE ROWS. A page or dialog joins the sweep here.
//
// A page: the shell's page query decides which pages a node gets, so a
// registered page is swept on every node that asks for it without a row.
// Add a row to kPages anyway: { registered name, { node kinds } }. The sweep
// then fails when the page did not load on every node of those kinds that
// the corpus has, so a misspelt name or a page the shell does not ask for is
// caught. Node kinds: "server", "Main Server", "VirtualHost", "Directory",
// "Location", "IfModule", "Files item" (a Files section in a result view).
//     {"ppgServerSettings", {"Main Server", "VirtualHost"}},
//
// A node kind's sheet: { node kind, its tabs in order, and an OS_TYPE when
// the tabs differ by it } in kSheets.
//
// A dialog: { page's registered name, the page's button (object name), the
// dialog (object name), its OK button (object name, "cmdOk" if left out),
// and for a button that opens what a combo box names, "combo=item" }.
// On every node where the page loads, the button is clicked and the dialog's
// OK pressed with nothing edited.
//
// A dialog opened from a dialog: the same row, then the list of the page
// whose first row an Edit button edits (or nullptr), then the steps further,
// { button, dialog, its closing button, the list whose first row is chosen,
// the message with which the entry refuses OK on a row it cannot show },
// and last whether the sheet's OK (not Cancel) follows, for dialogs whose
// rows the page writes. An entry dialog opened by Add is closed with
// "CmdCancel" (its OK wants a field); one opened by Edit with its OK, which
// must give the row back as it was:
//     {"ppgDocuments", "cmdIndexOptions", "frmIndexOptions", "cmdOk", nullptr, nullptr,
//      {{"cmdEditIndxOption", "frmAddIndexOption", "cmdOk", "lstvIndexOptions"}}, true},
//
// Where a page writes a value in another but equal form (quotes added
// around a path, a keyword's letter case), add a named rule to
// kNormalisations that turns both forms into one; never widen a rule beyond
// the directive and the form the page writes:
//     {"DocumentRoot: quotes added around the path", [](DirectiveLine& line) {
//          if (EqualsNoCase(line.name, "DocumentRoot") && line.params.size() == 1) Unquote(line.params[0]); }},
//
// A module question ("<ID> is to be loaded, Do you wish to load it now ?") is
// answered No, and where one was met the step runs again answered Yes, the
// modules dialog then confirmed. A row whose dialog a declined question keeps
// closed, as its page is meant to do, gets a line in kModuleGates:
//     {"ppgHTTPHeaders", "cmdEditResponseHeader", "HEADERS_MODULE is to be loaded, Do you wish to load it now ?"},
// Any other row that a module question keeps from its dialog fails.
//
// A configuration joins the corpus as a file in tests/sweep/corpus and a line
// of its MANIFEST (with Apache's verdict, which the sweep holds it to).
// ----------------------------------------------------------------------------

struct SweptPage {
    const char* page;
    std::vector<std::string> kinds;
    // Only on servers of this OS_TYPE, when given (the shell shows the page
    // there only).
    const char* osType = nullptr;
};

const std::vector<SweptPage> kPages = {
    {"ppgConnections", {"server"}},
    {"ppgDocuments", {"Main Server", "VirtualHost"}},
    {"ppgUnSupportedDirectives",
     {"server", "Main Server", "VirtualHost", "Directory", "Location", "IfModule", "Files item"}},
    {"ppgGlobalProperties", {"server"}},
    {"ppgGlobalProperties_1", {"server"}},
    {"ppgServerSettings", {"Main Server", "VirtualHost"}},
    {"ppgHTTPHeaders", {"Main Server", "VirtualHost"}},
    {"ppgDirectorySecurity", {"Directory", "Location", "Files item"}},
    {"ppgCustomErrors", {"Main Server", "VirtualHost"}},
    {"ppgHomeDirectory", {"Main Server", "VirtualHost"}},
    {"ppgISAPIExtensions", {"Main Server"}, "Windows"},
};

// The tabs of each node kind's sheet, in order, as the console shows them:
// a page the shell asks for but the sheet cannot make is missing here.
struct SweptSheet {
    const char* kind;
    std::vector<std::string> tabs;
    const char* osType = nullptr;  // only on servers of this OS_TYPE, when given
};

const std::vector<SweptSheet> kSheets = {
    {"server", {"Global Properties (Basic)", "Global Properties (Advanced)", "Extended Properties", "Connection"}},
    {"Main Server",
     {"Server Settings", "Custom Errors", "Documents", "Home Directory", "ISAPI Extensions", "HTTP Headers",
      "Extended Properties"},
     "Windows"},
    {"Main Server",
     {"Server Settings", "Custom Errors", "Documents", "Home Directory", "HTTP Headers", "Extended Properties"},
     "Linux / Unix"},
    {"VirtualHost",
     {"Server Settings", "Custom Errors", "Documents", "Home Directory", "HTTP Headers", "Extended Properties"}},
    {"Directory", {"Directory Security", "Extended Properties"}},
    {"Location", {"Location Security", "Extended Properties"}},
    {"IfModule", {"Extended Properties"}},
    {"Files item", {"File Security", "Extended Properties"}},
};

const std::vector<DialogRow> kDialogs = {
    {"ppgDocuments", "cmdIndexOptions", "frmIndexOptions"},
    {"ppgGlobalProperties", "cmdPortConfig", "frmPortConfiguration"},
    {"ppgHTTPHeaders", "cmdEditResponseHeader", "frmHTTPHeaders"},
    {"ppgHTTPHeaders", "cmdEditRequestHeader", "frmHTTPHeaders"},
    {"ppgHTTPHeaders", "cmdEditExpiresByType", "frmExpireByType"},
    {"ppgDirectorySecurity", "CmdWizard", "FrmPermissionWizard"},
    {"ppgDirectorySecurity", "cmdEditOptions", "frmDirOptions"},
    {"ppgGlobalProperties_1", "cmdModuleEdit", "frmModules"},
    {"ppgGlobalProperties_1", "cmdPerfmSettings", "frmPerformance"},
    {"ppgServerSettings", "cmdEditEnvVar", "frmEnvironmentVariables"},
    {"ppgGlobalProperties", "Command4", "frmMIMEConfig"},
    {"ppgHTTPHeaders", "cmdEditMimeMap", "frmMIMEConfig"},
    {"ppgServerSettings", "cmdEditSrvrAlias", "frmServerAliases"},
    {"ppgServerSettings", "cmdLogProperties", "frmTransferLog", "cmdOk", "cmbLogs=Transfer Log"},
    {"ppgServerSettings", "cmdLogProperties", "frmErrorLog", "cmdOk", "cmbLogs=Error Log"},
    {"ppgServerSettings", "cmdLogProperties", "frmCookieLog", "cmdOk", "cmbLogs=Cookie Log"},
    {"ppgServerSettings", "cmdLogProperties", "frmCustomLog", "cmdOk", "cmbLogs=Custom Log"},
    {"ppgServerSettings", "cmdAdvanced", "frmOtherSettings"},

    // The entry dialogs of the pages' own lists.
    {"ppgDocuments", "cmdAddDoc", "frmAddDefaultDoc", "CmdCancel"},
    {"ppgDocuments", "cmdAddIndex", "frmAddDefaultDoc", "CmdCancel"},
    {"ppgCustomErrors", "cmdAddError", "frmAddErrorDoc", "CmdCancel"},
    {"ppgCustomErrors", "cmdEditError", "frmAddErrorDoc", "cmdOk", nullptr, "lstvError", {}, true},
    {"ppgISAPIExtensions", "CmdAdd", "frmISAPIExt", "CmdCancel"},

    // Dialogs opened from dialogs.
    {"ppgDocuments", "cmdIndexOptions", "frmIndexOptions", "cmdOk", nullptr, nullptr,
     {{"cmdAddIndxOption", "frmAddIndexOption", "CmdCancel"}}},
    {"ppgDocuments", "cmdIndexOptions", "frmIndexOptions", "cmdOk", nullptr, nullptr,
     {{"cmdEditIndxOption", "frmAddIndexOption", "cmdOk", "lstvIndexOptions"}}, true},
    {"ppgDirectorySecurity", "CmdWizard", "FrmPermissionWizard", "cmdOk", nullptr, nullptr,
     {{"CmdAdd", "FrmAddIp", "CmdCancel"}}},
    {"ppgDirectorySecurity", "cmdEditOptions", "frmDirOptions", "cmdOk", nullptr, nullptr,
     {{"CmdAdd", "frmAddDirOption", "CmdCancel"}}},
    {"ppgDirectorySecurity", "cmdEditOptions", "frmDirOptions", "cmdOk", nullptr, nullptr,
     {{"cmdEdit", "frmAddDirOption", "cmdOk", "lstvDirOptions", "Please specify Option"}}, true},
    {"ppgHTTPHeaders", "cmdEditResponseHeader", "frmHTTPHeaders", "cmdOk", nullptr, nullptr,
     {{"CmdAdd", "frmAddHTTPHeader", "CmdCancel"}}},
    {"ppgHTTPHeaders", "cmdEditResponseHeader", "frmHTTPHeaders", "cmdOk", nullptr, nullptr,
     {{"cmdEdit", "frmAddHTTPHeader", "cmdOk", "lstvResponse"}}, true},
    {"ppgHTTPHeaders", "cmdEditRequestHeader", "frmHTTPHeaders", "cmdOk", nullptr, nullptr,
     {{"cmdEdit", "frmAddHTTPHeader", "cmdOk", "lstvRequest"}}, true},
    {"ppgHTTPHeaders", "cmdEditExpiresByType", "frmExpireByType", "cmdOk", nullptr, nullptr,
     {{"CmdAdd", "frmExpirationTime", "CmdCancel"}}},
    {"ppgHTTPHeaders", "cmdEditExpiresByType", "frmExpireByType", "cmdOk", nullptr, nullptr,
     {{"cmdEdit", "frmExpirationTime", "cmdOk", "lstvExpiresByType"}}, true},
    {"ppgGlobalProperties", "Command4", "frmMIMEConfig", "cmdOk", nullptr, nullptr,
     {{"cmdAddType", "frmMIMETypes", "CmdCancel"}}},
    {"ppgGlobalProperties", "Command4", "frmMIMEConfig", "cmdOk", nullptr, nullptr,
     {{"cmdAddHandler", "frmAddHandler", "CmdCancel"}}},
    {"ppgGlobalProperties", "Command4", "frmMIMEConfig", "cmdOk", nullptr, nullptr,
     {{"cmdAddFilter", "frmFilters", "CmdCancel"}}},
    {"ppgGlobalProperties", "Command4", "frmMIMEConfig", "cmdOk", nullptr, nullptr,
     {{"cmdAddEncoding", "frmAddEncoding", "CmdCancel"}}},
    {"ppgHTTPHeaders", "cmdEditMimeMap", "frmMIMEConfig", "cmdOk", nullptr, nullptr,
     {{"cmdEditType", "frmMIMETypes", "cmdOk", "lstMimeTypes"}}},
    {"ppgHTTPHeaders", "cmdEditMimeMap", "frmMIMEConfig", "cmdOk", nullptr, nullptr,
     {{"cmdEditHandler", "frmAddHandler", "cmdOk", "lstHandler"}}},
    {"ppgHTTPHeaders", "cmdEditMimeMap", "frmMIMEConfig", "cmdOk", nullptr, nullptr,
     {{"cmdEditFilter", "frmFilters", "cmdOk", "lstInputFilter"}}},
    {"ppgHTTPHeaders", "cmdEditMimeMap", "frmMIMEConfig", "cmdOk", nullptr, nullptr,
     {{"cmdEditEncoding", "frmAddEncoding", "cmdOk", "lstvEncoding"}}},
    {"ppgGlobalProperties_1", "cmdModuleEdit", "frmModules", "cmdOk", nullptr, nullptr,
     {{"cmdLDAddModule", "frmAddModule", "CmdCancel"}}},
    {"ppgGlobalProperties_1", "cmdModuleEdit", "frmModules", "cmdOk", nullptr, nullptr,
     {{"cmdLDEditModule", "frmAddModule", "cmdOk", "lstLoadModule"}}},
    {"ppgGlobalProperties_1", "cmdModuleEdit", "frmModules", "cmdOk", nullptr, nullptr,
     {{"cmdADAddModule", "frmAddModule", "CmdCancel"}}},
    {"ppgGlobalProperties_1", "cmdModuleEdit", "frmModules", "cmdOk", nullptr, nullptr,
     {{"cmdADEditModule", "frmAddModule", "cmdOk", "lstAddModule"}}},
    {"ppgServerSettings", "cmdEditEnvVar", "frmEnvironmentVariables", "cmdOk", nullptr, nullptr,
     {{"cmdAddSetCGI", "frmAddEnvVariables", "CmdCancel"}}},
    {"ppgServerSettings", "cmdEditEnvVar", "frmEnvironmentVariables", "cmdOk", nullptr, nullptr,
     {{"cmdEditSetCGI", "frmAddEnvVariables", "cmdOk", "lstvSetCGI"}}},
    {"ppgServerSettings", "cmdEditSrvrAlias", "frmServerAliases", "cmdOk", nullptr, nullptr,
     {{"CmdAdd", "frmAddServerAlias", "CmdCancel"}}},
    {"ppgServerSettings", "cmdAdvanced", "frmOtherSettings", "cmdOk", nullptr, nullptr,
     {{"cmdAddAction", "frmActions", "CmdCancel"}}},
    {"ppgServerSettings", "cmdAdvanced", "frmOtherSettings", "cmdOk", nullptr, nullptr,
     {{"cmdEditAction", "frmActions", "cmdOk", "lstvActions"}}},
    {"ppgServerSettings", "cmdAdvanced", "frmOtherSettings", "cmdOk", nullptr, nullptr,
     {{"cmdAddScript", "frmScripts", "CmdCancel"}}},
    {"ppgServerSettings", "cmdAdvanced", "frmOtherSettings", "cmdOk", nullptr, nullptr,
     {{"cmdEditScript", "frmScripts", "cmdOk", "lstvScripts"}}},
    {"ppgServerSettings", "cmdAdvanced", "frmOtherSettings", "cmdOk", nullptr, nullptr,
     {{"cmdLanguageSettings", "frmLanguages"}, {"cmdAddLanguage", "frmAddLanguage", "CmdCancel"}}},
    {"ppgServerSettings", "cmdAdvanced", "frmOtherSettings", "cmdOk", nullptr, nullptr,
     {{"cmdLanguageSettings", "frmLanguages"}, {"cmdEditLanguage", "frmAddLanguage", "cmdOk", "lstvLanguages"}}},
    {"ppgServerSettings", "cmdAdvanced", "frmOtherSettings", "cmdOk", nullptr, nullptr,
     {{"cmdLanguageSettings", "frmLanguages"}, {"cmdAddCharset", "frmAddCharSet", "CmdCancel"}}},
    {"ppgServerSettings", "cmdAdvanced", "frmOtherSettings", "cmdOk", nullptr, nullptr,
     {{"cmdLanguageSettings", "frmLanguages"}, {"cmdEditCharset", "frmAddCharSet", "cmdOk", "lstvCharacterSet"}}},
    {"ppgServerSettings", "cmdAdvanced", "frmOtherSettings", "cmdOk", nullptr, nullptr,
     {{"cmdLanguageSettings", "frmLanguages"}, {"cmdAddLanguagePriority", "frmSelectLanguage", "CmdCancel"}}},
    {"ppgServerSettings", "cmdAdvanced", "frmOtherSettings", "cmdOk", nullptr, nullptr,
     {{"cmdIconSettings", "frmIcons"}, {"cmdAddIcon", "frmAddIcon", "CmdCancel"}}},
    {"ppgServerSettings", "cmdAdvanced", "frmOtherSettings", "cmdOk", nullptr, nullptr,
     {{"cmdIconSettings", "frmIcons"}, {"cmdEdit", "frmAddIcon", "cmdOk", "lstvIcon"}}},
    {"ppgServerSettings", "cmdAdvanced", "frmOtherSettings", "cmdOk", nullptr, nullptr,
     {{"cmdAliasSettings", "frmAliases"}, {"CmdAdd", "frmAddAlias", "CmdCancel"}}},
    {"ppgServerSettings", "cmdAdvanced", "frmOtherSettings", "cmdOk", nullptr, nullptr,
     {{"cmdAliasSettings", "frmAliases"}, {"cmdEdit", "frmAddAlias", "cmdOk", "lstvAlias"}}},
};

const std::vector<NormalisationRule> kNormalisations = {
    // The option entry offers its words in its own spelling and an edited
    // row takes the word from that list; Apache reads the words in any case.
    {"Options: an edited word takes the option entry's spelling", [](DirectiveLine& line) {
         if (!EqualsNoCase(line.name, "Options"))
             return;
         for (std::string& param : line.params) {
             const std::size_t word = !param.empty() && (param[0] == '+' || param[0] == '-') ? 1 : 0;
             for (const char* offered : {"ExecCGI", "FollowSymlInks", "INcludes", "IncludesNOEXEC", "indexes",
                                         "MultiViews", "SymLinksIfOwnerMatch"})
                 if (EqualsNoCase(param.substr(word), offered))
                     param = param.substr(0, word) + ToLower(offered);
         }
     }},
};

// ----------------------------------------------------------------------------

// The buttons whose dialog a module question answered No keeps closed, as
// the page is meant to behave; every other row must reach its dialog.
const std::vector<ModuleGate> kModuleGates = {
    {"ppgHTTPHeaders", "cmdEditResponseHeader", "HEADERS_MODULE is to be loaded, Do you wish to load it now ?"},
};

// Sets the answer to the module questions for its life.
class AnswerModuleQuestions {
public:
    AnswerModuleQuestions(ModuleAnswer& answer, ModuleAnswer now) : m_answer(answer), m_before(answer)
    {
        m_answer = now;
    }
    ~AnswerModuleQuestions() { m_answer = m_before; }
    AnswerModuleQuestions(const AnswerModuleQuestions&) = delete;
    AnswerModuleQuestions& operator=(const AnswerModuleQuestions&) = delete;

private:
    ModuleAnswer& m_answer;
    ModuleAnswer m_before;
};

// What the module questions did over a file's sweep, for its summary line.
struct QuestionTally {
    int answeredNo = 0;
    int answeredYes = 0;
    int declinedRows = 0;
    void Count(const SweepStep& step, ModuleAnswer answer)
    {
        (answer == ModuleAnswer::Yes ? answeredYes : answeredNo) += static_cast<int>(step.questions.size());
        declinedRows += step.declined ? 1 : 0;
    }
    std::string Text() const
    {
        return "module questions answered No " + std::to_string(answeredNo) + ", Yes " +
               std::to_string(answeredYes) + "; rows kept closed by a declined module " +
               std::to_string(declinedRows);
    }
};

std::string RunChecker(const std::string& serverName)
{
    WizardRecord record;
    record.syncServerName = serverName;
    CommandRunner dos;
    return RunUploadSyntaxCheck(record, dos);
}

class CorpusSweep : public SheetSweep, public ::testing::WithParamInterface<CorpusFile> {
protected:
    void AddCorpusServer(const CorpusFile& file, const std::string& apacheVersion)
    {
        AddServer(file.server, MaterialiseCorpusFile(file, folder.PathOf("root")), file.osType, apacheVersion);
    }

    // A sheet of the test page alone on the server's Main Server node, the
    // page loaded.
    PropertySheetWindow* OpenTestSheet(const char* pageName, PageRegistry::Factory factory)
    {
        ScopeNode& top = Get(QString::fromStdString(server));
        ExpandAll(top);
        ScopeNode& main = Get("Main Server", &top);
        shell->PageClasses().Register(pageName, "Test", std::move(factory));
        BeforeOpeningSheet();
        auto* sheet = new PropertySheetWindow(shell->PageClasses(), Selection::OfScopeNode(&main), window.get());
        sheet->AddPage(pageName);
        sheet->show();
        EXPECT_EQ(LoadAllPages(*sheet), std::vector<std::string>{pageName});
        return sheet;
    }
    SweepStep OkOnTestSheet(const char* pageName, PageRegistry::Factory factory)
    {
        return PressOk(*OpenTestSheet(pageName, std::move(factory)), pageName);
    }
};

// The marks of the manifest hold: Apache 2.4 through the delivered checker,
// with the syntax check's arguments, accepts exactly the files marked "pass".
TEST_P(CorpusSweep, TheManifestSaysWhichFilesApacheAccepts)
{
    const CorpusFile& file = GetParam();
    ASSERT_TRUE(std::filesystem::exists("/usr/sbin/apache2")) << "apache2-bin is needed (scripts/deps.sh)";
    AddCorpusServer(file, "2.0.49");
    const std::string output = RunChecker(file.server);
    EXPECT_EQ(SyntaxCheckPassed(output), file.passesCheck) << file.file << ":\n" << output;
    if (!file.passesCheck) {
        EXPECT_FALSE(file.whyNot.empty()) << file.file << " is marked fail without a reason";
    }
}

TEST_P(CorpusSweep, OkWithNothingEditedKeepsEveryDirective)
{
    const CorpusFile& file = GetParam();
    AddCorpusServer(file, file.apacheVersion);
    rules = kNormalisations;
    moduleGates = kModuleGates;
    Start();

    QuestionTally tally;
    std::map<std::string, std::set<std::string>> loadedOn;  // page -> labels
    std::map<std::string, std::vector<std::string>> targetsOfKind;
    for (const SweepTarget& target : TargetsOf(file.server)) {
        SCOPED_TRACE(target.label);
        targetsOfKind[target.kind].push_back(target.label);
        std::string fault;
        ASSERT_TRUE(Select(target, fault)) << fault;
        PropertySheetWindow* sheet = OpenSheet();
        std::vector<std::string> tabs;
        for (int index = 0; sheet && index < sheet->PageCount(); ++index)
            tabs.push_back(sheet->PageTitle(index).toStdString());
        for (const SweptSheet& row : kSheets)
            if (row.kind == target.kind && (!row.osType || row.osType == file.osType)) {
                EXPECT_EQ(tabs, row.tabs) << "the tabs of " << target.label;
            }
        if (!sheet)
            continue;
        const std::vector<std::string> pages = LoadAllPages(*sheet);
        for (const std::string& page : pages)
            if (!page.empty())
                loadedOn[page].insert(target.label);
        const SweepStep ok = PressOk(*sheet, target.label + ": sheet OK");
        EXPECT_TRUE(ok.Clean()) << ok.Report();
        tally.Count(ok, ModuleAnswer::No);
        // A module question met while the pages loaded: once more, answered
        // Yes, so the modules dialog it opens is confirmed too.
        if (!ok.questions.empty()) {
            ASSERT_TRUE(Select(target, fault)) << fault;
            const AnswerModuleQuestions yes(moduleAnswer, ModuleAnswer::Yes);
            PropertySheetWindow* again = OpenSheet();
            ASSERT_TRUE(again);
            LoadAllPages(*again);
            const SweepStep step = PressOk(*again, target.label + ": sheet OK, module questions answered Yes");
            EXPECT_TRUE(step.Clean()) << step.Report();
            tally.Count(step, ModuleAnswer::Yes);
        }

        for (int index = 0; index < static_cast<int>(pages.size()); ++index)
            for (const DialogRow& row : kDialogs) {
                if (pages[static_cast<std::size_t>(index)] != row.page)
                    continue;
                // Answered No first; a row that met a module question then
                // again with Yes.
                for (const ModuleAnswer answer : {ModuleAnswer::No, ModuleAnswer::Yes}) {
                    ASSERT_TRUE(Select(target, fault)) << fault;
                    const AnswerModuleQuestions answering(moduleAnswer, answer);
                    PropertySheetWindow* again = OpenSheet();
                    ASSERT_TRUE(again);
                    const SweepStep step = OpenDialogAndPressOk(
                        *again, index, row,
                        target.label + ": " + row.page + " > " + row.button + " > dialog OK" +
                            (answer == ModuleAnswer::Yes ? ", module questions answered Yes" : ""));
                    EXPECT_TRUE(step.Clean()) << step.Report();
                    tally.Count(step, answer);
                    if (step.questions.empty())
                        break;
                }
            }
    }

    // Every swept page loaded on every node of its kinds that this file has.
    for (const SweptPage& row : kPages)
        for (const std::string& kind : row.osType && file.osType != row.osType ? std::vector<std::string>{}
                                                                                : row.kinds)
            for (const std::string& label : targetsOfKind[kind])
                EXPECT_TRUE(loadedOn[row.page].count(label)) << row.page << " did not load on " << label;

    std::cout << "[ sweep    ] " << file.file << ":";
    for (const auto& [kind, labels] : targetsOfKind)
        std::cout << " " << labels.size() << " " << kind;
    for (const auto& [page, labels] : loadedOn)
        std::cout << "; " << page << " on " << labels.size();
    std::cout << "; " << tally.Text() << std::endl;

    // What Apache accepted before the sweep it still accepts after it.
    if (file.passesCheck) {
        const std::string output = RunChecker(file.server);
        EXPECT_TRUE(SyntaxCheckPassed(output)) << output;
    }
}

// A refusal changes not a byte. Each page and each settings dialog its
// buttons open gets, in every box of a directive that takes one argument, a
// folder Apache 1.3 and 2.0 cannot read as typed (a blank in it, a backslash
// at its end); its OK and its Apply are refused with why, the form stays
// open with what was typed and Apply enabled, and the working copy, which
// nothing writes in this test, keeps every byte of its own layout.
TEST_P(CorpusSweep, ARefusedOkOrApplyChangesNotAByte)
{
    const CorpusFile& file = GetParam();
    AddCorpusServer(file, file.apacheVersion);
    moduleGates = kModuleGates;
    Start();
    const std::string unwritable = R"(C:\Program Files\Corvale\)";
    const std::string asLoaded = WorkingCopyText();
    std::set<std::string> met;
    std::vector<std::string> faults;
    struct Presses {
        std::function<void()> ok;
        std::function<void()> apply;  // none where the form has no Apply
        std::function<bool()> open;
        std::function<bool()> applyEnabled;
    };
    const auto refuse = [&](QWidget& form, const std::string& where, const Presses& presses) {
        std::vector<QWidget*> boxes;
        const auto typeShown = [&] {
            for (QWidget* control : form.findChildren<QWidget*>())
                if (QWidget* box = OneArgumentBox(control, form);
                    box && std::find(boxes.begin(), boxes.end(), box) == boxes.end()) {
                    TypeInto(*box, unwritable);
                    boxes.push_back(box);
                    met.insert(box->objectName().toStdString());
                }
        };
        typeShown();
        ForEachOtherTab(form, [&](const QString&) { typeShown(); });
        if (boxes.empty())
            return;
        for (const auto& [press, pressed] : {std::pair{"OK", presses.ok}, std::pair{"Apply", presses.apply}}) {
            if (!pressed)
                continue;
            const std::string step = where + ", " + press + " refused: ";
            const std::size_t asked = messages.size();
            pressed();
            Pump();
            if (!presses.open()) {
                faults.push_back(step + "the form closed");
                return;
            }
            if (messages.size() == asked)
                faults.push_back(step + "nothing said");
            for (std::size_t i = asked; i < messages.size(); ++i)
                if (messages[i].text.find(" cannot be written") == std::string::npos)
                    faults.push_back(step + "said \"" + messages[i].text + "\"");
            if (const std::string changed = ChangedBytes(asLoaded, WorkingCopyText()); !changed.empty())
                faults.push_back(step + changed);
            for (QWidget* box : boxes)
                if (ControlText(box) != unwritable)
                    faults.push_back(step + box->objectName().toStdString() + " shows " + ControlText(box));
            if (!presses.applyEnabled())
                faults.push_back(step + "Apply disabled");
        }
    };

    std::set<std::string> dialogs;
    std::vector<std::string> walkFaults;
    VisitEveryForm(
        [&](PropertySheetWindow& sheet, QWidget& page, const std::string& where) {
            QPointer<PropertySheetWindow> open(&sheet);
            refuse(page, where,
                   {[&sheet] { sheet.Ok(); }, [&sheet] { sheet.Apply(); },
                    [open] { return open && open->isVisible(); }, [&sheet] { return sheet.IsApplyEnabled(); }});
        },
        [&](SettingsDialog& dialog, const std::string& where) {
            dialogs.insert(dialog.objectName().toStdString());
            QPushButton* apply = dialog.ApplyButton();
            refuse(dialog, where,
                   {[&dialog] { dialog.Ok(); }, apply ? std::function<void()>([apply] { apply->click(); }) : nullptr,
                    [&dialog] { return dialog.isVisible(); }, [apply] { return !apply || apply->isEnabled(); }});
        },
        walkFaults);

    EXPECT_FALSE(met.empty());
    // The Windows file reaches every such box (the ISAPI page among them).
    if (file.osType == std::string("Windows")) {
        const std::vector<std::string> missed = OneArgumentBoxesMissed(met);
        EXPECT_TRUE(missed.empty()) << "not met: " << ::testing::PrintToString(missed);
    }
    ExpectNoFaults(faults, walkFaults);
    EXPECT_EQ(WorkingCopyText(), asLoaded);
    std::cout << "[ sweep    ] " << file.file << ": refused in " << met.size() << " boxes of " << dialogs.size()
              << " dialogs and the pages" << std::endl;
}

// Boxes whose text no save writes as typed, so that none is refused there,
// with the Apache version where that holds ("" for all): the deflate note
// waits for its module, which the sweep declines; 1.3 takes
// CacheNegotiatedDocs bare.
const std::map<std::string, std::string> kNotWrittenAsTyped = {
    {"txtDeflateFilterNoteName", ""},
    {"cmbCacheNegotiatedDocs", "1.3.29"},
};

// Lists whose rows are choices: only the rows chosen are written.
const std::set<std::string> kChoiceLists = {"lstAllowOverride", "lstMultiViewsMatch"};

// An edit Apache would read: another item of a combo box's list, a number
// in a number box, or a word, each other than the box shows.
std::string AnotherValue(const QWidget* box)
{
    if (const auto* combo = qobject_cast<const QComboBox*>(box))
        for (int i = 0; i < combo->count(); ++i)
            if (combo->itemText(i) != combo->currentText() && !combo->itemText(i).trimmed().isEmpty())
                return combo->itemText(i).toStdString();
    const auto* line = qobject_cast<const QLineEdit*>(box);
    if (line && IsNumberBox(*line))
        return line->text() == "7" ? "8" : "7";
    return line && line->text() == "corvale" ? "corvales" : "corvale";
}

// The least number a number box takes, as its refusal says it.
std::optional<long long> LeastNumber(const std::string& refusal)
{
    constexpr std::string_view from = " must be a number from ";
    const std::size_t at = refusal.find(from);
    if (at == std::string::npos)
        return std::nullopt;
    return std::stoll(refusal.substr(at + from.size()));
}

// Every page and settings dialog that writes, on each corpus file as an
// editor laid it out and as Corvale writes it: each box that feeds a
// directive is given a line longer than Apache reads, then a line break, and
// each list of rows a row too long, while another box holds an edit Apache
// would read. The Apply (OK where there is none) says why in one message
// (a number box, that what was typed is no number), writes nothing of the
// save (working copy and snapshot keep every byte), keeps both boxes as
// typed and Apply enabled; the form stays open. A number box is typed into
// as the user types and the Apply pressed with the focus still in it (as
// Alt+A leaves it); then mended to the least number it takes, the next
// Apply writes, with nothing said. Pressed by Return in the refused box
// instead (the default button, OK), every box of every form gives the same:
// one message, nothing written, the form open with both texts.
enum class RefusalPress { Apply, Return };
void PrintTo(RefusalPress press, std::ostream* out)
{
    *out << (press == RefusalPress::Return ? "Return" : "Apply");
}
class RefusalSweep
    : public SheetSweep,
      public ::testing::WithParamInterface<std::tuple<CorpusFile, bool, RefusalPress>> {};

TEST_P(RefusalSweep, ARefusedValueAmongEditsWritesNothing)
{
    const auto& [file, corvaleWritten, pressedBy] = GetParam();
    const bool byReturn = pressedBy == RefusalPress::Return;
    const std::string text = MaterialiseCorpusFile(file, folder.PathOf("root"));
    // The file as Corvale writes it: what it reads, written again.
    folder.Write("layout/httpd.conf", text);
    ConfigFile model;
    model.SetFileName(folder.PathOf("layout/httpd.conf"));
    ASSERT_TRUE(model.ReadFile());
    ASSERT_TRUE(test::WriteFile(model));
    const std::string written = folder.Read("layout/httpd.conf");
    // A file already laid out as Corvale writes it runs twice on the same
    // bytes: nothing is skipped.
    AddServer(file.server, corvaleWritten ? written : text, file.osType, file.apacheVersion);
    moduleGates = kModuleGates;
    Start();
    const std::string snapshotPath = server + "/WorkArea/Serialize.srl";
    std::string asLoaded = WorkingCopyText();
    std::string snapshot = folder.Read(snapshotPath);
    ASSERT_EQ(asLoaded == written, corvaleWritten || written == text) << "the layout under test";
    // Each value refused, and what the message must say of it (or quote it).
    const struct RefusedValue {
        const char* what;
        std::string text;
        std::vector<std::string> why;
    } refusedValues[] = {
        {"as too long", std::string(8372, 'a'), {"8,191 bytes"}},
        {"for its line break", "corvale\nListen 81", {"a line break", "must be a single line"}},
    };
    std::vector<std::string> faults;
    int refusals = 0;
    struct Presses {
        std::function<void()> save;  // Apply, or OK where the form has none
        std::function<bool()> open;
        std::function<bool()> applyEnabled;
        bool hasApply = true;
    };
    // Presses Apply (or OK) on a form holding a refused value beside another
    // box's edit and judges what follows: the form stays open, one message
    // says why (`saysWhy`), neither file changes, the other box keeps its
    // edit and Apply stays enabled. Answers whether the form is still open
    // and where its messages begin.
    const auto pressRefused = [&](const std::string& step, const Presses& presses, const std::function<void()>& press,
                                  const std::function<bool(const std::string&)>& saysWhy, QWidget* other,
                                  const std::string& edited) -> std::optional<std::size_t> {
        const std::size_t asked = messages.size();
        press();
        Pump();
        ++refusals;
        if (!presses.open()) {
            faults.push_back(step + "the form closed");
            return std::nullopt;
        }
        if (messages.size() == asked)
            faults.push_back(step + "nothing said");
        if (messages.size() > asked + 1)
            faults.push_back(step + std::to_string(messages.size() - asked) + " messages");
        for (std::size_t m = asked; m < messages.size(); ++m)
            if (!saysWhy(messages[m].text))
                faults.push_back(step + "said \"" + messages[m].text + "\"");
        // What one step wrote is said once: the next compares with it.
        if (const std::string changed = ChangedBytes(asLoaded, WorkingCopyText()); !changed.empty()) {
            faults.push_back(step + changed);
            asLoaded = WorkingCopyText();
        }
        if (folder.Read(snapshotPath) != snapshot) {
            faults.push_back(step + "the snapshot was written");
            snapshot = folder.Read(snapshotPath);
        }
        if (other && ControlText(other) != edited)
            faults.push_back(step + other->objectName().toStdString() + " shows " + ControlText(other));
        if (!presses.applyEnabled())
            faults.push_back(step + "Apply disabled");
        return asked;
    };
    const auto refuse = [&, &file = file](QWidget& form, const std::string& where, const Presses& presses) {
        std::vector<QWidget*> boxes;
        const auto collect = [&] {
            for (QWidget* control : form.findChildren<QWidget*>()) {
                QWidget* box = TypingBox(control, form);
                if (box && !ControlTag(box).trimmed().isEmpty() &&
                    std::find(boxes.begin(), boxes.end(), box) == boxes.end())
                    boxes.push_back(box);
            }
        };
        collect();
        ForEachOtherTab(form, [&](const QString&) { collect(); });
        for (std::size_t i = 0; i < boxes.size() * std::size(refusedValues); ++i) {
            QWidget* refused = boxes[i % boxes.size()];
            const RefusedValue& value = refusedValues[i / boxes.size()];
            if (const auto kept = kNotWrittenAsTyped.find(refused->objectName().toStdString());
                kept != kNotWrittenAsTyped.end() && (kept->second.empty() || kept->second == file.apacheVersion))
                continue;
            QWidget* other = boxes.size() > 1 ? boxes[refused == boxes[0] ? 1 : 0] : nullptr;
            const std::string refusedText = ControlText(refused);
            const std::string otherText = other ? ControlText(other) : std::string();
            const std::string edited = AnotherValue(other);
            const auto* line = qobject_cast<QLineEdit*>(refused);
            const bool number = line && IsNumberBox(*line);
            if (other)
                TypeInto(*other, edited);
            if (number) {
                refused->setFocus();
                TypeAsTheUser(*refused, value.text);
            } else {
                TypeInto(*refused, value.text);
            }
            const std::string step = where + ", " + refused->objectName().toStdString() + " refused " + value.what +
                                     (other ? " beside " + other->objectName().toStdString() : "") + ": ";
            const std::vector<std::string> numberWhy = {" must be a number from "};
            const std::vector<std::string>& why = number ? numberWhy : value.why;
            // Return goes where the user presses it: to the box with the
            // focus, which hands it on to the form's default button.
            // An editable list's choices stay as they were, as on a click.
            const auto returnInTheBox = [&, refused] {
                auto* combo = qobject_cast<QComboBox*>(refused);
                refused->setFocus();
                // Counted once the focus is in: a box may fill its list then.
                const int choices = combo ? combo->count() : 0;
                QTest::keyClick(refused, Qt::Key_Return);
                if (combo && combo->count() != choices)
                    faults.push_back(step + "Return: " + refused->objectName().toStdString() + " took " +
                                     std::to_string(combo->count() - choices) + " choice(s)");
            };
            const std::optional<std::size_t> asked = pressRefused(
                step + (byReturn ? "Return: " : ""), presses, byReturn ? std::function<void()>(returnInTheBox) : presses.save,
                [&](const std::string& said) {
                    return std::any_of(why.begin(), why.end(),
                                       [&](const std::string& reason) { return said.find(reason) != std::string::npos; }) ||
                           (!number && said.find(value.text.substr(0, 20)) != std::string::npos);
                },
                other, edited);
            if (!asked)
                return;
            if (ControlText(refused) != value.text)
                faults.push_back(step + "the refused box lost what was typed");
            // Mended, the number is written with the other edit; the form
            // then holds what the files hold.
            const std::optional<long long> least =
                number && messages.size() > *asked ? LeastNumber(messages[*asked].text) : std::nullopt;
            if (least && presses.hasApply) {
                const std::string mended = std::to_string(refusedText == std::to_string(*least) ? *least + 1 : *least);
                TypeAsTheUser(*refused, mended);
                const std::size_t before = messages.size();
                presses.save();
                Pump();
                const std::string mendedStep = step + "mended to " + mended + ": ";
                if (!presses.open()) {
                    faults.push_back(mendedStep + "the form closed");
                    return;
                }
                for (std::size_t m = before; m < messages.size(); ++m)
                    faults.push_back(mendedStep + "said \"" + messages[m].text + "\"");
                if (WorkingCopyText() == asLoaded)
                    faults.push_back(mendedStep + "nothing written");
                if (folder.Read(snapshotPath) == snapshot)
                    faults.push_back(mendedStep + "the snapshot not written");
                if (ControlText(refused) != mended)
                    faults.push_back(mendedStep + "the box shows " + ControlText(refused));
                asLoaded = WorkingCopyText();
                snapshot = folder.Read(snapshotPath);
                continue;
            }
            TypeInto(*refused, refusedText);
            if (other)
                TypeInto(*other, otherText);
        }
        // A row too long for Apache added to each list of rows, beside a box
        // edited: the same.
        std::vector<QAbstractItemView*> lists;
        const auto collectLists = [&] {
            for (QAbstractItemView* list : form.findChildren<QAbstractItemView*>())
                if ((qobject_cast<QTreeWidget*>(list) || qobject_cast<QListWidget*>(list)) && list->isVisible() &&
                    list->isEnabled() && !ControlTag(list).trimmed().isEmpty() &&
                    !kChoiceLists.count(list->objectName().toStdString()) &&
                    std::find(lists.begin(), lists.end(), list) == lists.end())
                    lists.push_back(list);
        };
        // Return in a list presses no OK: the rows are the Apply's alone.
        if (!byReturn) {
            collectLists();
            ForEachOtherTab(form, [&](const QString&) { collectLists(); });
        }
        const std::string longRow(8372, 'a');
        for (QAbstractItemView* list : lists) {
            QWidget* other = boxes.empty() ? nullptr : boxes.front();
            const std::string otherText = other ? ControlText(other) : std::string();
            const std::string edited = AnotherValue(other);
            if (other)
                TypeInto(*other, edited);
            auto* tree = qobject_cast<QTreeWidget*>(list);
            auto* plain = qobject_cast<QListWidget*>(list);
            const int rows = tree ? tree->topLevelItemCount() : plain->count();
            if (tree) {
                ListViewRow row{longRow, {}};
                for (int column = 1; column < tree->columnCount(); ++column)
                    row.subItems.push_back(rows > 0 ? ItemText(tree->topLevelItem(0), column) : "x");
                AddListRow(tree, row);
            } else {
                AddListRow(plain, longRow);
            }
            Pump();
            const std::string step = where + ", a row of " + list->objectName().toStdString() + " refused" +
                                     (other ? " beside " + other->objectName().toStdString() : "") + ": ";
            if (!pressRefused(
                    step, presses, presses.save,
                    [](const std::string& said) { return said.find("8,191 bytes") != std::string::npos; }, other,
                    edited))
                return;
            if ((tree ? tree->topLevelItemCount() : plain->count()) != rows + 1)
                faults.push_back(step + "the rows are not as edited");
            if (tree)
                delete tree->topLevelItem(rows);
            else
                delete plain->item(rows);
            if (other)
                TypeInto(*other, otherText);
        }
    };

    std::vector<std::string> walkFaults;
    VisitEveryForm(
        [&](PropertySheetWindow& sheet, QWidget& page, const std::string& where) {
            QPointer<PropertySheetWindow> open(&sheet);
            refuse(page, where,
                   {[&sheet] { sheet.Apply(); }, [open] { return open && open->isVisible(); },
                    [&sheet] { return sheet.IsApplyEnabled(); }});
        },
        [&](SettingsDialog& dialog, const std::string& where) {
            QPushButton* apply = dialog.ApplyButton();
            refuse(dialog, where,
                   {[&dialog, apply] { apply ? apply->click() : dialog.Ok(); },
                    [&dialog] { return dialog.isVisible(); }, [apply] { return !apply || apply->isEnabled(); },
                    apply != nullptr});
        },
        walkFaults);

    EXPECT_GT(refusals, 0);
    ExpectNoFaults(faults, walkFaults);
    std::cout << "[ sweep    ] " << file.file << (corvaleWritten ? " as Corvale writes it" : " as laid out")
              << (byReturn ? ", Return" : "") << ": " << refusals << " refusals" << std::endl;
}

INSTANTIATE_TEST_SUITE_P(Corpus, RefusalSweep,
                         ::testing::Combine(::testing::ValuesIn(ReadCorpusManifest()), ::testing::Bool(),
                                            ::testing::Values(RefusalPress::Apply, RefusalPress::Return)),
                         [](const ::testing::TestParamInfo<std::tuple<CorpusFile, bool, RefusalPress>>& info) {
                             return std::get<0>(info.param).server +
                                    (std::get<1>(info.param) ? "_CorvaleWritten" : "_AsLaidOut") +
                                    (std::get<2>(info.param) == RefusalPress::Return ? "_Return" : "");
                         });

// A page that rewrites the working copy with nothing edited (the directive
// pages write nothing then) changes no directive of any corpus file, and
// what Apache accepted before it still accepts.
TEST_P(CorpusSweep, ARewriteWithNothingEditedChangesNoDirective)
{
    const CorpusFile& file = GetParam();
    AddCorpusServer(file, file.apacheVersion);
    Start();
    const SweepStep step = OkOnTestSheet(RewritingPage::kRewriteName, [] { return new RewritingPage; });
    // The page lays the file out anew, bytes changing where its layout
    // differs from the model's: no directive may.
    EXPECT_TRUE(step.differences.empty() && step.faults.empty()) << step.Report();
    // The write ran; a file already in the model's layout keeps its bytes.
    EXPECT_TRUE(RewritingPage::wrote) << "the page wrote nothing";
    if (file.passesCheck) {
        const std::string output = RunChecker(file.server);
        EXPECT_TRUE(SyntaxCheckPassed(output)) << output;
    }
}

INSTANTIATE_TEST_SUITE_P(Corpus, CorpusSweep, ::testing::ValuesIn(ReadCorpusManifest()), CorpusCaseName);

// The sweep's own checks run on a fixture of their own, so that the corpus
// may change: two lines of the name the lossy page drops, and a section.
constexpr const char* kSelfTestConf = "ServerName www.fixture.example\n"
                                      "ExpiresActive On\n"
                                      "ExpiresByType image/gif \"access plus 1 month\"\n"
                                      "ExpiresByType image/png \"access plus 1 month\"\n"
                                      "<VirtualHost *:80>\n"
                                      "ServerName shop.fixture.example\n"
                                      "</VirtualHost>\n";

// The sweep's comparison is what fails a row: a page that drops a line on
// OK is caught and the line named.
TEST_F(CorpusSweep, ALossyPageFailsTheSweepAndNamesTheLostLine)
{
    AddServer("fixture", kSelfTestConf, "Linux / Unix", "2.0.49");
    Start();
    const SweepStep step = OkOnTestSheet(RewritingPage::kLossyName,
                                         [] { return new RewritingPage(RewritingPage::kDroppedName); });
    EXPECT_EQ(RewritingPage::dropped, "ExpiresByType image/gif \"access plus 1 month\"");
    EXPECT_EQ(step.differences,
              std::vector<std::string>{"server level: lost line: ExpiresByType image/gif \"access plus 1 month\""})
        << step.Report();
}

// What a page writes with nothing edited is caught though no directive
// changed: the model's own layout of a file laid out otherwise.
TEST_F(CorpusSweep, ARewriteWithNothingEditedFailsTheSweepAndNamesTheLine)
{
    AddServer("fixture", kSelfTestConf, "Linux / Unix", "2.0.49");
    Start();
    const SweepStep step = OkOnTestSheet(RewritingPage::kRewriteName, [] { return new RewritingPage; });
    EXPECT_TRUE(RewritingPage::wrote);
    EXPECT_TRUE(step.differences.empty()) << step.Report();
    EXPECT_EQ(step.rewrites, std::vector<std::string>{"bytes changed in line 5: [<VirtualHost *:80>] became [    ]"})
        << step.Report();
    EXPECT_FALSE(step.Clean());
}

// The dialog rows work as a later dialog will use them: the button opens the
// dialog (and that dialog's button the next), each OK is pressed, innermost
// first, and what they lost is named; a button the page or a dialog does not
// have, one that opens nothing, or a dialog of another name fails the row.
TEST_F(CorpusSweep, TheDialogRowsOpenTheDialogPressOkAndCatchALoss)
{
    AddServer("fixture", kSelfTestConf, "Linux / Unix", "2.0.49");
    Start();
    const char* lost = "server level: lost line: ExpiresByType image/gif \"access plus 1 month\"";
    const struct {
        const char* page;
        DialogRow row;
        std::vector<std::string> differences;
        std::vector<std::string> faults;
    } cases[] = {
        {RewritingPage::kRewriteName, {RewritingPage::kRewriteName, "cmdSettings", "tstSettingsDialog"}, {}, {}},
        {RewritingPage::kRewriteName,
         {RewritingPage::kRewriteName, "cmdMissing", "tstSettingsDialog"},
         {},
         {"the page has no button cmdMissing"}},
        {RewritingPage::kRewriteName,
         {RewritingPage::kRewriteName, "cmdSettings", "frmOther"},
         {},
         {"unexpected dialog tstSettingsDialog"}},
        {RewritingPage::kRewriteName,
         {RewritingPage::kRewriteName, "cmdSettings", "tstSettingsDialog", "cmdOk", nullptr, nullptr,
          {{"cmdNested", "tstSettingsDialog"}, {"cmdNested", "tstSettingsDialog"}}},
         {},
         {}},
        {RewritingPage::kRewriteName,
         {RewritingPage::kRewriteName, "cmdSettings", "tstSettingsDialog", "cmdOk", nullptr, nullptr,
          {{"cmdNested", "frmOther"}}},
         {},
         {"unexpected dialog tstSettingsDialog"}},
        {RewritingPage::kRewriteName,
         {RewritingPage::kRewriteName, "cmdSettings", "tstSettingsDialog", "cmdOk", nullptr, nullptr,
          {{"cmdMissing", "frmOther"}}},
         {},
         {"tstSettingsDialog has no button cmdMissing"}},
        {RewritingPage::kRewriteName,
         {RewritingPage::kRewriteName, "cmdSettings", "tstSettingsDialog", "cmdOk", nullptr, nullptr,
          {{"cmdNothing", "frmOther"}}},
         {},
         {"cmdNothing opened no dialog"}},
        // Last: it takes the lines out of the working copy for good. Each
        // of the two dialogs drops the first line left, so both were OK'd.
        {RewritingPage::kLossyName,
         {RewritingPage::kLossyName, "cmdSettings", "tstSettingsDialog", "cmdOk", nullptr, nullptr,
          {{"cmdNested", "tstSettingsDialog"}}},
         {lost, "server level: lost line: ExpiresByType image/png \"access plus 1 month\""},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row.button + std::string(" > ") + c.row.dialog + " on " + c.page);
        const std::string drop = c.page == std::string(RewritingPage::kLossyName) ? RewritingPage::kDroppedName : "";
        PropertySheetWindow* sheet = OpenTestSheet(c.page, [drop] { return new RewritingPage(drop); });
        const SweepStep step = OpenDialogAndPressOk(*sheet, 0, c.row, "dialog");
        EXPECT_EQ(step.differences, c.differences) << step.Report();
        EXPECT_EQ(step.faults, c.faults) << step.Report();
    }
}

// The module questions a button asks are answered, No and Yes (the modules
// dialog then confirmed, the question asked again answered No); a row they
// keep from its dialog is declined only where a gate says the page keeps it
// closed, and fails otherwise, as does a Yes that opens no modules dialog.
TEST_F(CorpusSweep, TheDialogRowsAnswerTheModuleQuestions)
{
    AddServer("fixture", kSelfTestConf, "Linux / Unix", "2.0.49");
    Start();
    const std::string headers = "HEADERS_MODULE is to be loaded, Do you wish to load it now ?";
    const std::string status = "STATUS_MODULE is to be loaded, Do you wish to load it now ?";
    const char* page = RewritingPage::kRewriteName;
    const struct {
        const char* button;
        bool gated;
        ModuleAnswer answer;
        bool modulesDialogOpens;
        std::vector<std::string> questions;
        bool declined;
        std::vector<std::string> faults;
    } cases[] = {
        {"cmdGated", true, ModuleAnswer::No, true, {headers + "\": No"}, true, {}},
        {"cmdGated", true, ModuleAnswer::Yes, true, {headers + "\": Yes, frmModules confirmed, asked again: No"},
         true, {}},
        {"cmdGated", false, ModuleAnswer::No, true, {headers + "\": No"}, false, {"cmdGated opened no dialog"}},
        {"cmdAsking", false, ModuleAnswer::No, true, {status + "\": No"}, false, {}},
        {"cmdAsking", false, ModuleAnswer::Yes, true, {status + "\": Yes, frmModules confirmed, asked again: No"},
         false, {}},
        {"cmdAsking", false, ModuleAnswer::Yes, false, {status + "\": Yes", status + "\": No"}, false,
         {"Yes to \"" + status + "\" opened no frmModules"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.button) + (c.answer == ModuleAnswer::Yes ? " answered Yes" : " answered No"));
        moduleGates.clear();
        if (c.gated)
            moduleGates.push_back({page, "cmdGated", headers.c_str()});
        moduleAnswer = c.answer;
        RewritingPage::modulesDialogOpens = c.modulesDialogOpens;
        PropertySheetWindow* sheet = OpenTestSheet(page, [] { return new RewritingPage; });
        const SweepStep step = OpenDialogAndPressOk(*sheet, 0, {page, c.button, "tstSettingsDialog"}, "dialog");
        EXPECT_EQ(step.questions, c.questions) << step.Report();
        EXPECT_EQ(step.declined, c.declined) << step.Report();
        EXPECT_EQ(step.faults, c.faults) << step.Report();
        EXPECT_TRUE(step.differences.empty()) << step.Report();
    }
    RewritingPage::modulesDialogOpens = true;

    // Asked while the sheet's pages load: the sheet's OK step takes the
    // question, and compares what the modules dialog wrote on opening.
    const struct {
        ModuleAnswer answer;
        const char* modulesDialogDrops;
        std::vector<std::string> questions;
        std::vector<std::string> differences;
    } onLoad[] = {
        {ModuleAnswer::No, "ExpiresByType", {status + "\": No"}, {}},
        {ModuleAnswer::Yes, "", {status + "\": Yes, frmModules confirmed, asked again: No"}, {}},
        {ModuleAnswer::Yes, "ExpiresByType", {status + "\": Yes, frmModules confirmed, asked again: No"},
         {"on opening the sheet: server level: lost line: ExpiresByType image/gif \"access plus 1 month\""}},
    };
    for (const auto& c : onLoad) {
        SCOPED_TRACE(std::string("asked on load, answered ") + (c.answer == ModuleAnswer::Yes ? "Yes" : "No"));
        moduleAnswer = c.answer;
        RewritingPage::modulesDialogDrops = c.modulesDialogDrops;
        const SweepStep step = OkOnTestSheet("tstAskingPage", [] { return new RewritingPage({}, "status_module"); });
        EXPECT_EQ(step.questions, c.questions) << step.Report();
        EXPECT_EQ(step.differences, c.differences) << step.Report();
        EXPECT_TRUE(step.faults.empty()) << step.Report();
    }
    RewritingPage::modulesDialogDrops.clear();
}

// The comparison itself, on small files: each kind of difference it must
// report, and the forms it must not.
TEST(ScopeComparison, ReportsEachKindOfDifference)
{
    const char* base = "LoadModule a_module a.so\n"
                       "Listen 80\n"
                       "AddType text/html .html\n"
                       "AddType text/plain .txt\n"
                       "<VirtualHost *:80>\n"
                       "ServerName one\n"
                       "</VirtualHost>\n"
                       "<VirtualHost *:80>\n"
                       "ServerName two\n"
                       "</VirtualHost>\n";
    const struct {
        const char* what;
        const char* after;
        std::vector<std::string> report;
    } cases[] = {
        {"the same lines, sections written last, CRLF and blanks",
         "  LoadModule   a_module a.so\r\nListen 80\r\nAddType text/html .html\r\n"
         "<VirtualHost *:80>\r\nServerName one\r\n</VirtualHost>\r\nAddType  text/plain \\\r\n .txt\r\n"
         "# a comment\r\n<VirtualHost   *:80>\r\nServerName two\r\n</VirtualHost>\r\n",
         {}},
        {"a value changed",
         "LoadModule a_module a.so\nListen 8080\nAddType text/html .html\nAddType text/plain .txt\n"
         "<VirtualHost *:80>\nServerName one\n</VirtualHost>\n<VirtualHost *:80>\nServerName two\n</VirtualHost>\n",
         {"server level: lost line: Listen 80", "server level: added line: Listen 8080"}},
        {"a line moved into another scope",
         "LoadModule a_module a.so\nAddType text/html .html\nAddType text/plain .txt\n"
         "<VirtualHost *:80>\nServerName one\nListen 80\n</VirtualHost>\n<VirtualHost *:80>\nServerName two\n"
         "</VirtualHost>\n",
         {"server level: lost line: Listen 80", "<VirtualHost *:80>: added line: Listen 80"}},
        {"two lines of a name swapped",
         "LoadModule a_module a.so\nListen 80\nAddType text/plain .txt\nAddType text/html .html\n"
         "<VirtualHost *:80>\nServerName one\n</VirtualHost>\n<VirtualHost *:80>\nServerName two\n</VirtualHost>\n",
         {"server level: order of the addtype lines changed; before:\n      AddType text/html .html\n"
          "      AddType text/plain .txt\n    after:\n      AddType text/plain .txt\n      AddType text/html .html"}},
        {"a module line moved among the others",
         "Listen 80\nLoadModule a_module a.so\nAddType text/html .html\nAddType text/plain .txt\n"
         "<VirtualHost *:80>\nServerName one\n</VirtualHost>\n<VirtualHost *:80>\nServerName two\n</VirtualHost>\n",
         {"server level: module lines moved; before:\n      LoadModule a_module a.so  (after 0 other lines)\n"
          "    after:\n      LoadModule a_module a.so  (after 1 other lines)"}},
        {"quotes added around a value",
         "LoadModule a_module \"a.so\"\nListen 80\nAddType text/html .html\nAddType text/plain .txt\n"
         "<VirtualHost *:80>\nServerName one\n</VirtualHost>\n<VirtualHost *:80>\nServerName two\n</VirtualHost>\n",
         {"server level: added line: LoadModule a_module \"a.so\"",
          "server level: lost line: LoadModule a_module a.so"}},
        {"a section gone",
         "LoadModule a_module a.so\nListen 80\nAddType text/html .html\nAddType text/plain .txt\n"
         "<VirtualHost *:80>\nServerName one\n</VirtualHost>\n",
         {"<VirtualHost *:80> (2): scope gone, with its lines:\n      ServerName two"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CompareScopes(base, c.after), c.report) << c.what;
}

// Continued lines are read as Apache reads them, by the model's own reader:
// the leading blanks of a continued line separate, a backslash with blanks
// after it continues nothing. Each "before" is a file as written by hand,
// each "after" what a rewrite may make of it.
TEST(ScopeComparison, ReadsContinuedLinesAsApacheDoes)
{
    const struct {
        const char* what;
        const char* before;
        const char* after;
        std::vector<std::string> report;
    } cases[] = {
        {"a continued line's leading blanks separate two words", "Alias /icons/\\\n    /srv/icons/\n",
         "Alias /icons/    /srv/icons/\r\n", {}},
        {"a continued line indented by a tab", "Alias /icons/\\\n\t/srv/icons/\n", "Alias /icons/ /srv/icons/\r\n",
         {}},
        {"a quoted value continued keeps its blanks", "LogFormat \"%h %l \\\n    %u\" common\n",
         "LogFormat \"%h %l     %u\" common\r\n", {}},
        {"two words glued by a rewrite are a change", "Alias /icons/\\\n    /srv/icons/\n",
         "Alias /icons//srv/icons/\r\n",
         {"server level: lost line: Alias /icons/ /srv/icons/", "server level: added line: Alias /icons//srv/icons/"}},
        {"a backslash with blanks after it continues nothing", "IndexIgnore a \\  \nRCS\n", "IndexIgnore a RCS\r\n",
         {"server level: added line: IndexIgnore a RCS", "server level: lost line: IndexIgnore a \\",
          "server level: lost line: RCS"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CompareScopes(c.before, c.after), c.report) << c.what;
}

TEST(ScopeComparison, ANamedRuleMakesTwoFormsEqual)
{
    const NormalisationRule unquoted{"LoadModule: quotes around the file", [](DirectiveLine& line) {
                                         if (line.name == "LoadModule" && line.params.size() == 2 &&
                                             line.params[1].size() > 1 && line.params[1].front() == '"')
                                             line.params[1] = line.params[1].substr(1, line.params[1].size() - 2);
                                     }};
    EXPECT_EQ(CompareScopes("LoadModule a_module a.so\n", "LoadModule a_module \"a.so\"\n", {unquoted}),
              std::vector<std::string>{});
    EXPECT_EQ(CompareScopes("Alias /a a.so\n", "Alias /a \"a.so\"\n", {unquoted}).size(), 2u);
}

}  // namespace
}  // namespace corvale::test::sweep_test
