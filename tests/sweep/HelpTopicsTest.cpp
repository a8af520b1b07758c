// Every help context id a control of a page or dialog carries has a topic:
// on every configuration of the corpus, every page of every node kind is
// loaded, and every button of a page (and of the dialogs it opens, two
// levels further, on every tab) is clicked; each modal dialog that comes up
// is walked the same way and cancelled. The sheet is cancelled, so nothing is written.
// On the same walk, F1 pressed in every control of every page and dialog
// opens the form's topic, or the control's own.
//
// With CORVALE_SCREENSHOT_DIR set (under a real or virtual X server) the
// walk also saves each page and each dialog it met as a PNG there, for the
// contact sheet (scripts/contact-sheet.sh).

#include "support/Corpus.h"
#include "FormWalk.h"
#include "SheetSweep.h"

#include "console/PropertyPage.h"
#include "console/PropertySheetWindow.h"
#include "frame/ControlTags.h"
#include "support/WindowPicture.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTest>


#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace corvale::test::help_topics_test {
namespace {

namespace fs = std::filesystem;

// Where each id was met: "page > button > dialog: control".
using IdsSeen = std::map<std::uint32_t, std::set<std::string>>;

// The [Map] section of the delivered help map: id -> topic file.
std::map<std::uint32_t, std::string> HelpMap()
{
    std::map<std::uint32_t, std::string> map;
    std::ifstream in(SourceDir() + "/data/help/Map.ini");
    bool inMap = false;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == ';')
            continue;
        if (line[0] == '[') {
            inMap = line == "[Map]";
            continue;
        }
        const auto equals = line.find('=');
        if (inMap && equals != std::string::npos)
            map[static_cast<std::uint32_t>(std::stoul(line.substr(0, equals)))] = line.substr(equals + 1);
    }
    return map;
}

std::string ScreenshotFolder()
{
    const char* folder = std::getenv("CORVALE_SCREENSHOT_DIR");
    return folder ? folder : "";
}

std::string FileNameOf(std::string text)
{
    for (char& c : text)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_')
            c = '_';
    return text;
}

// Records the help ids of a form and its controls, and saves each dialog
// once as a screenshot when asked to.
class HelpIds {
public:
    explicit HelpIds(IdsSeen& ids) : m_ids(ids) {}

    void Record(QWidget& form, const std::string& where)
    {
        QList<QWidget*> controls = form.findChildren<QWidget*>();
        controls.push_back(&form);
        for (QWidget* control : controls)
            if (const std::uint32_t id = HelpContextId(control))
                m_ids[id].insert(where + ": " + control->objectName().toStdString());
        if (qobject_cast<QDialog*>(&form))
            Save(form, form.objectName().toStdString());
    }

private:
    void Save(QWidget& window, const std::string& name)
    {
        const std::string folder = ScreenshotFolder();
        if (folder.empty() || name.empty() || !m_saved.insert(name).second)
            return;
        // As a user sees it once it has come to the front (the Modules
        // dialog then chooses its first row), however long that takes.
        WaitFor([&] { return window.isActiveWindow(); }, PicturePatience());
        Pump();
        window.grab().save(QString::fromStdString(folder + "/dialog_" + FileNameOf(name) + ".png"));
    }

    IdsSeen& m_ids;
    std::set<std::string> m_saved;
};

class HelpTopics : public SheetSweep, public ::testing::WithParamInterface<CorpusFile> {};

TEST_P(HelpTopics, EveryHelpIdOfEveryPageAndDialogHasATopic)
{
    const CorpusFile& file = GetParam();
    AddServer(file.server, MaterialiseCorpusFile(file, folder.PathOf("root")), file.osType, file.apacheVersion);
    Start();
    IdsSeen ids;
    std::vector<std::string> faults;
    HelpIds recorder(ids);
    FormWalk walk([&](QWidget& form, const std::string& where) { recorder.Record(form, where); }, faults);
    const std::string shots = ScreenshotFolder();
    // Every page of a sheet is pictured before any is walked: the walk's
    // clicks may enable the sheet's Apply, which a sheet just opened shows
    // disabled.
    std::vector<std::pair<int, std::string>> toWalk;
    const PropertySheetWindow* pictured = nullptr;
    VisitEveryPageOnce(
        [&](PropertySheetWindow& sheet, int index, const SweepTarget& target, const std::string& page) {
            // A sheet a walk closed before its end left its pages behind.
            if (&sheet != pictured)
                toWalk.clear();
            pictured = &sheet;
            if (!shots.empty())
                sheet.grab().save(QString::fromStdString(
                    shots + "/page_" + FileNameOf(file.server + "_" + target.kind + "_" + page) + ".png"));
            toWalk.emplace_back(index, target.kind + " " + page);
        },
        [&](PropertySheetWindow& sheet, const SweepTarget&, const std::vector<std::string>&) {
            const QPointer<PropertySheetWindow> open(&sheet);
            for (const auto& [index, where] : toWalk) {
                if (!open)
                    break;
                open->ShowPage(index);
                Pump();
                if (auto* widget = dynamic_cast<QWidget*>(open->Page(index)))
                    walk.Walk(*widget, where, 3);
            }
            toWalk.clear();
        });
    EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
    EXPECT_FALSE(ids.empty());

    const std::map<std::uint32_t, std::string> map = HelpMap();
    for (const auto& [id, where] : ids) {
        const auto topic = map.find(id);
        if (topic == map.end()) {
            ADD_FAILURE() << "help id " << id << " has no topic in data/help/Map.ini; used by "
                          << ::testing::PrintToString(where);
            continue;
        }
        EXPECT_TRUE(fs::exists(SourceDir() + "/data/help/" + topic->second))
            << "help id " << id << ": " << topic->second << " does not exist";
    }
}

// Each page's and dialog's topic, where F1 goes on a control without a topic
// of its own (an entry dialog's is its opener's). "" for a form without F1
// help.
const std::map<std::string, std::string> kFormTopics = {
    {"ppgGlobalProperties", "Server/GlobalPropertiesBasic.htm"},
    {"frmPortConfiguration", "Server/GlobalPropertiesBasic.htm"},
    {"ppgGlobalProperties_1", "Server/GlobalPropertiesAdvanced.htm"},
    {"ppgConnections", ""},
    {"ppgUnSupportedDirectives", ""},
    {"ppgServerSettings", "Server/ServerSettings.htm"},
    {"ppgDocuments", "Pages/Documents.htm"},
    {"frmAddDefaultDoc", "Pages/Documents.htm"},
    {"frmIndexOptions", "Pages/IndexOptions.htm"},
    {"frmAddIndexOption", "Pages/IndexOptions.htm"},
    {"ppgDirectorySecurity", "Directory/DirectorySecurity.htm"},
    {"FrmPermissionWizard", ""},
    {"FrmAddIp", ""},
    {"frmDirOptions", "Directory/DirectoryOptions.htm"},
    {"frmAddDirOption", "Directory/DirectoryOptions.htm"},
    {"ppgCustomErrors", "Directory/CustomErrors.htm"},
    {"frmAddErrorDoc", "Directory/CustomErrors.htm"},
    {"ppgHomeDirectory", "Directory/HomeDirectory.htm"},
    {"ppgISAPIExtensions", "Directory/IsapiExtensions.htm"},
    {"frmISAPIExt", "Directory/IsapiExtensions.htm"},
    {"ppgHTTPHeaders", "Headers/HttpHeaders.htm"},
    {"frmHTTPHeaders", "Headers/HeaderRules.htm"},
    {"frmAddHTTPHeader", "Headers/HeaderRules.htm"},
    {"frmExpireByType", "Headers/ExpireByType.htm"},
    {"frmExpirationTime", "Headers/ExpireByType.htm"},
    {"frmServerAliases", "Headers/ServerAliases.htm"},
    {"frmAddServerAlias", "Headers/ServerAliases.htm"},
    {"frmTransferLog", "Headers/LogFiles.htm"},
    {"frmCookieLog", "Headers/LogFiles.htm"},
    {"frmErrorLog", "Headers/ErrorLog.htm"},
    {"frmCustomLog", "Headers/CustomLog.htm"},
    {"frmAliases", "Headers/Aliases.htm"},
    {"frmAddAlias", "Headers/Aliases.htm"},
    {"frmMIMEConfig", "Mime/MimeConfiguration.htm"},
    {"frmMIMETypes", "Mime/MimeConfiguration.htm"},
    {"frmAddHandler", "Mime/MimeConfiguration.htm"},
    {"frmFilters", "Mime/MimeConfiguration.htm"},
    {"frmAddEncoding", "Mime/MimeConfiguration.htm"},
    {"frmLanguages", "Mime/LanguageSettings.htm"},
    {"frmAddLanguage", "Mime/LanguageSettings.htm"},
    {"frmAddCharSet", "Mime/LanguageSettings.htm"},
    {"frmSelectLanguage", "Mime/LanguageSettings.htm"},
    {"frmIcons", "Mime/IconSettings.htm"},
    {"frmAddIcon", "Mime/IconSettings.htm"},
    {"frmOtherSettings", "Dialogs/AdvancedServerSettings.htm"},
    {"frmActions", "Dialogs/AdvancedServerSettings.htm"},
    {"frmScripts", "Dialogs/AdvancedServerSettings.htm"},
    {"frmEnvironmentVariables", "Dialogs/EnvironmentVariables.htm"},
    {"frmAddEnvVariables", "Dialogs/EnvironmentVariables.htm"},
    {"frmPerformance", "Dialogs/Performance.htm"},
    {"frmModules", "Dialogs/Modules.htm"},
    {"frmAddModule", "Dialogs/Modules.htm"},
};

// Presses F1 in every control of a form that takes the focus (on every tab)
// and holds the topic opened to the form's: every control of a form with
// help opens a topic that exists, and one without a help id of its own (nor
// a group around it) opens the form's topic.
class F1Check {
public:
    F1Check(std::vector<HelpRequest>& help, std::vector<std::string>& faults) : m_help(help), m_faults(faults) {}

    void Check(QWidget& form, const std::string& where)
    {
        const std::string name = form.objectName().toStdString();
        const auto topic = kFormTopics.find(name);
        if (topic == kFormTopics.end()) {
            m_faults.push_back(where + ": " + name + " has no topic listed");
            return;
        }
        QWidget* window = form.window();
        if (!window->isActiveWindow()) {
            window->activateWindow();
            (void)QTest::qWaitForWindowActive(window);
        }
        CheckShown(form, topic->second, where);
        ForEachOtherTab(form, [&](const QString& tab) {
            CheckShown(form, topic->second, where + " [" + tab.toStdString() + "]");
        });
    }

private:
    // The topic file F1 opened, "" for none.
    std::string Opened() const
    {
        if (m_help.size() != 1)
            return {};
        const std::map<std::uint32_t, std::string>& map = Map();
        const auto mapped = map.find(m_help.front().contextId);
        const std::string file = mapped == map.end() ? "index.htm" : mapped->second;
        return fs::exists(SourceDir() + "/data/help/" + file) ? file : "missing " + file;
    }

    static const std::map<std::uint32_t, std::string>& Map()
    {
        static const std::map<std::uint32_t, std::string> map = HelpMap();
        return map;
    }

    // A help id on the control or a widget between it and the form.
    static bool HasOwnHelp(const QWidget* control, const QWidget& form)
    {
        for (const QWidget* at = control; at && at != &form; at = at->parentWidget())
            if (HelpContextId(at))
                return true;
        return false;
    }

    void CheckShown(QWidget& form, const std::string& topic, const std::string& where)
    {
        for (QWidget* control : form.findChildren<QWidget*>()) {
            if (!control->isVisible() || !control->isEnabled() || control->focusProxy() ||
                control->window() != form.window() || !(control->focusPolicy() & Qt::TabFocus))
                continue;
            control->setFocus(Qt::TabFocusReason);
            if (QApplication::focusWidget() != control)
                continue;
            m_help.clear();
            QTest::keyRelease(control, Qt::Key_F1);
            const std::string opened = Opened();
            const std::string at = where + ": F1 on " + control->objectName().toStdString() + " (" +
                                   control->metaObject()->className() + ") ";
            if (topic.empty()) {
                if (!m_help.empty())
                    m_faults.push_back(at + "opens help");
            } else if (opened.empty() || opened.rfind("missing ", 0) == 0) {
                m_faults.push_back(at + "opens " + (opened.empty() ? "nothing" : opened));
            } else if (opened == "index.htm" && topic != "index.htm") {
                m_faults.push_back(at + "opens no topic (id " + std::to_string(m_help.front().contextId) + ")");
            } else if (opened != topic && !HasOwnHelp(control, form)) {
                m_faults.push_back(at + "opens " + opened + ", not " + topic);
            }
        }
    }

    std::vector<HelpRequest>& m_help;
    std::vector<std::string>& m_faults;
};

TEST_P(HelpTopics, F1OnEveryControlOfEveryPageAndDialogOpensItsTopic)
{
    const CorpusFile& file = GetParam();
    AddServer(file.server, MaterialiseCorpusFile(file, folder.PathOf("root")), file.osType, file.apacheVersion);
    Start();
    std::vector<std::string> faults;
    std::set<std::string> checked;
    F1Check check(help, faults);
    FormWalk walk(
        [&](QWidget& form, const std::string& where) {
            // A dialog is checked once, wherever it opens.
            const bool first = checked.insert(form.objectName().toStdString()).second;
            if (first || !qobject_cast<QDialog*>(&form))
                check.Check(form, where);
        },
        faults);
    VisitEveryPageOnce([&](PropertySheetWindow& sheet, int index, const SweepTarget& target, const std::string& page) {
        if (auto* widget = dynamic_cast<QWidget*>(sheet.Page(index)))
            walk.Walk(*widget, target.kind + " " + page, 3);
    });
    EXPECT_GT(checked.size(), 20u);
    for (const std::string& fault : faults)
        ADD_FAILURE() << fault;
}

INSTANTIATE_TEST_SUITE_P(Corpus, HelpTopics, ::testing::ValuesIn(ReadCorpusManifest()), CorpusCaseName);

}  // namespace
}  // namespace corvale::test::help_topics_test
