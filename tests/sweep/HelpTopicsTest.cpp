// Every help context id a control of a page or dialog carries has a topic:
// on every configuration of the corpus, every page of every node kind is
// loaded, and every button of a page (and of the dialogs it opens, two
// levels further, on every tab) is clicked; each modal dialog that comes up
// is walked the same way and cancelled. The sheet is cancelled, so nothing is written.
//
// With CORVALE_SCREENSHOT_DIR set (under a real or virtual X server) the
// walk also saves each page and each dialog it met as a PNG there, for the
// contact sheet (scripts/contact-sheet.sh).

#include "Corpus.h"
#include "FormWalk.h"
#include "SheetSweep.h"

#include "console/PropertyPage.h"
#include "console/PropertySheetWindow.h"
#include "frame/ControlTags.h"

#include <QDialog>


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
    VisitEveryPageOnce([&](PropertySheetWindow& sheet, int index, const SweepTarget& target, const std::string& page) {
        if (!shots.empty())
            sheet.grab().save(QString::fromStdString(shots + "/page_" +
                                                     FileNameOf(file.server + "_" + target.kind + "_" + page) + ".png"));
        if (auto* widget = dynamic_cast<QWidget*>(sheet.Page(index)))
            walk.Walk(*widget, target.kind + " " + page, 3);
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

INSTANTIATE_TEST_SUITE_P(Corpus, HelpTopics, ::testing::ValuesIn(ReadCorpusManifest()),
                         [](const ::testing::TestParamInfo<CorpusFile>& info) { return info.param.server; });

}  // namespace
}  // namespace corvale::test
