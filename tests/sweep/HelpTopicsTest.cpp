// Every help context id a control of a page or dialog carries has a topic:
// on every configuration of the corpus, every page of every node kind is
// loaded, and every button of a page (and of the dialogs it opens, two
// levels further) is clicked; each modal dialog that comes up is walked the same
// way and cancelled. The sheet is cancelled, so nothing is written.
//
// With CORVALE_SCREENSHOT_DIR set (under a real or virtual X server) the
// walk also saves each page and each dialog it met as a PNG there, for the
// contact sheet (scripts/contact-sheet.sh).

#include "Corpus.h"
#include "SheetSweep.h"

#include "console/PropertyPage.h"
#include "console/PropertySheetWindow.h"
#include "frame/ControlTags.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

namespace corvale::test {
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

// Buttons that open what a combo box of their form names: clicked once per
// item of the combo.
const std::map<std::string, std::string> kComboButtons = {{"cmdLogProperties", "cmbLogs"}};

// Buttons that close their dialog or sheet open nothing further.
bool ClosesItsWindow(const QAbstractButton& button)
{
    const QString name = button.objectName().toLower();
    for (const char* word : {"ok", "cancel", "apply", "close"})
        if (name == QString("cmd") + word || name == word)
            return true;
    return false;
}

class HelpWalk {
public:
    HelpWalk(IdsSeen& ids, std::vector<std::string>& faults) : m_ids(ids), m_faults(faults) {}

    // Records the ids of `root` and its controls, then clicks its buttons
    // down to `depth` levels of dialogs.
    void Walk(QWidget& root, const std::string& where, int depth)
    {
        QList<QWidget*> controls = root.findChildren<QWidget*>();
        controls.push_back(&root);
        for (QWidget* control : controls)
            if (const std::uint32_t id = HelpContextId(control))
                m_ids[id].insert(where + ": " + control->objectName().toStdString());
        if (depth <= 0)
            return;
        // Buttons on a tab not shown are clicked once their tab is.
        std::set<QAbstractButton*> clicked;
        ClickShownButtons(root, where, depth, clicked);
        for (QTabWidget* tabs : root.findChildren<QTabWidget*>())
            for (int tab = 0; tab < tabs->count(); ++tab) {
                tabs->setCurrentIndex(tab);
                ClickShownButtons(root, where, depth, clicked);
            }
    }

    std::set<std::string> saved;

private:
    void ClickShownButtons(QWidget& root, const std::string& where, int depth, std::set<QAbstractButton*>& clicked)
    {
        for (QAbstractButton* button : root.findChildren<QAbstractButton*>()) {
            if (qobject_cast<QRadioButton*>(button) || qobject_cast<QCheckBox*>(button) || ClosesItsWindow(*button))
                continue;
            if (!button->isVisibleTo(&root) || !button->isEnabled() || button->objectName().isEmpty() ||
                !clicked.insert(button).second)
                continue;
            const std::string name = button->objectName().toStdString();
            const auto named = kComboButtons.find(name);
            auto* combo = named == kComboButtons.end()
                              ? nullptr
                              : root.findChild<QComboBox*>(QString::fromStdString(named->second));
            if (!combo) {
                Click(*button, where + " > " + name, depth);
                continue;
            }
            for (int item = 0; item < combo->count(); ++item) {
                combo->setCurrentIndex(item);
                Click(*button, where + " > " + name + " (" + combo->itemText(item).toStdString() + ")", depth);
            }
        }
    }

    void Click(QAbstractButton& button, const std::string& where, int depth)
    {
        QPointer<QWidget> before = QApplication::activeModalWidget();
        QTimer poll;
        poll.setInterval(5);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog || dialog == before)
                return;
            poll.stop();
            const std::string name = dialog->objectName().toStdString();
            if (!qobject_cast<QFileDialog*>(dialog) && !qobject_cast<QMessageBox*>(dialog)) {
                Save(*dialog, name);
                Walk(*dialog, where + " > " + name, depth - 1);
            }
            dialog->reject();
            if (dialog->isVisible()) {
                m_faults.push_back(where + ": " + name + " stayed open on Cancel");
                dialog->QDialog::done(QDialog::Rejected);
            }
        });
        poll.start();
        button.click();
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    void Save(QWidget& window, const std::string& name)
    {
        const std::string folder = ScreenshotFolder();
        if (folder.empty() || name.empty() || !saved.insert(name).second)
            return;
        window.grab().save(QString::fromStdString(folder + "/dialog_" + FileNameOf(name) + ".png"));
    }

    IdsSeen& m_ids;
    std::vector<std::string>& m_faults;
};

// Pages open dialogs that open dialogs that open entry dialogs (Server
// Settings > Advanced > Language Settings > Add Language).
constexpr int kDepth = 3;

class HelpTopics : public SheetSweep, public ::testing::WithParamInterface<CorpusFile> {};

TEST_P(HelpTopics, EveryHelpIdOfEveryPageAndDialogHasATopic)
{
    const CorpusFile& file = GetParam();
    AddServer(file.server, MaterialiseCorpusFile(file, folder.PathOf("root")), file.osType, file.apacheVersion);
    Start();
    IdsSeen ids;
    std::vector<std::string> faults;
    HelpWalk walk(ids, faults);
    const std::string shots = ScreenshotFolder();
    // Each page once per node kind: the first node of the kind.
    std::set<std::pair<std::string, std::string>> walked;
    for (const SweepTarget& target : TargetsOf(file.server)) {
        std::string fault;
        if (!Select(target, fault))
            continue;
        PropertySheetWindow* sheet = OpenSheet();
        if (!sheet)
            continue;
        const std::vector<std::string> pages = LoadAllPages(*sheet);
        for (int index = 0; index < static_cast<int>(pages.size()); ++index) {
            const std::string& page = pages[static_cast<std::size_t>(index)];
            if (page.empty() || !walked.insert({target.kind, page}).second)
                continue;
            sheet->ShowPage(index);
            Pump();
            if (!shots.empty())
                sheet->grab().save(QString::fromStdString(shots + "/page_" + FileNameOf(file.server + "_" +
                                                          target.kind + "_" + page) + ".png"));
            if (auto* widget = dynamic_cast<QWidget*>(sheet->Page(index)))
                walk.Walk(*widget, target.kind + " " + page, kDepth);
        }
        if (QPointer<PropertySheetWindow> open(sheet); open) {
            open->CancelSheet();
            Pump();
        }
    }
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

INSTANTIATE_TEST_SUITE_P(Corpus, HelpTopics, ::testing::ValuesIn(ReadCorpusManifest()),
                         [](const ::testing::TestParamInfo<CorpusFile>& info) { return info.param.server; });

}  // namespace
}  // namespace corvale::test
