#include "support/SettingsDialogFixture.h"
#include "support/LoadModuleScript.h"
#include "support/WorkingCopyLines.h"
#include "support/Corpus.h"
#include "support/RealKeys.h"
#include "support/TestRun.h"
#include "support/ActiveWindow.h"

#include "dialogs/modules/ModuleEntryDialog.h"
#include "dialogs/modules/ModulesDialog.h"
#include "dialogs/server_tuning/PerformanceDialog.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QComboBox>
#include <QLabel>
#include <QTest>
#include <QToolButton>

namespace corvale::test::performance_dialog_test {
namespace {

const std::vector<std::string> kNumberKeys = {"CacheMaxExpire", "CacheSize",  "MaxRequestsPerChild",
                                              "ThreadsPerChild", "StartServers", "MaxClients",
                                              "MinSpareServers", "MaxSpareServers"};

// The eight numeric directives at one value each, skipping `missing`.
std::string Numbers(const std::vector<std::string>& values, const std::string& missing = "")
{
    std::string text;
    for (std::size_t i = 0; i < kNumberKeys.size(); ++i)
        if (kNumberKeys[i] != missing)
            text += kNumberKeys[i] + " " + values[i] + "\r\n";
    return text;
}

std::vector<std::string> All(const std::string& value)
{
    return std::vector<std::string>(kNumberKeys.size(), value);
}

QLineEdit* Box(PerformanceDialog& dialog, const std::string& key)
{
    return ControlOf<QLineEdit>(dialog, QString::fromStdString("txt" + key));
}

std::vector<std::string> BoxTexts(PerformanceDialog& dialog)
{
    std::vector<std::string> texts;
    for (const std::string& key : kNumberKeys)
        texts.push_back(Box(dialog, key)->text().toStdString());
    return texts;
}

// A choice the user makes in a list.
void Choose(QComboBox* combo, int index)
{
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

class PerformanceDialogTest : public SettingsDialogFixture {};

struct LoadCase {
    const char* what;
    std::string conf;
    const char* level;
    bool clearShown;
    bool clearTicked;
    std::vector<std::string> boxes;
};

TEST_F(PerformanceDialogTest, TheLevelShownMatchesTheEightNumbersLoaded)
{
    std::vector<std::string> medium = All("50");
    medium[5] = "150";
    std::vector<std::string> padded = All("50");
    padded[2] = "050";
    std::vector<std::string> sevenZeros = All("0");
    sevenZeros[5] = "";
    std::vector<std::string> only150 = All("");
    only150[5] = "150";
    const std::vector<LoadCase> cases = {
        {"nothing", Crlf({"ServerName x"}), "Custom...", true, true, All("")},
        {"MaxClients alone", "MaxClients 150\r\n", "Custom...", true, false, only150},
        {"all eight at 0", Numbers(All("0")), "Low", false, false, All("0")},
        {"seven at 0, one missing", Numbers(All("0"), "MaxClients"), "Custom...", true, false, sevenZeros},
        {"seven at 50 and 150", Numbers(medium), "Custom...", true, false, medium},
        {"050 among 50s is Medium, shown as 50", Numbers(padded), "Medium", false, false, All("50")},
        {"all at 100", Numbers(All("100")), "High", false, false, All("100")},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.what);
        Install(c.conf);
        auto dialog = Open<PerformanceDialog>();
        EXPECT_EQ(ControlOf<QComboBox>(dialog, "CmbPerformance")->currentText().toStdString(), c.level);
        EXPECT_EQ(ControlOf<QCheckBox>(dialog, "ChkClearAll")->isVisible(), c.clearShown);
        EXPECT_EQ(ControlOf<QCheckBox>(dialog, "ChkClearAll")->isChecked(), c.clearTicked);
        EXPECT_EQ(BoxTexts(*dialog), c.boxes);
        EXPECT_EQ(ControlOf<QComboBox>(dialog, "cmbExtendedStatus")->currentIndex(), -1);
        EXPECT_FALSE(ControlOf<QPushButton>(dialog, "cmdApply")->isEnabled());
        // A load is no edit: OK leaves the file as it was ("050" too).
        Click(*dialog, "cmdOk");
        EXPECT_EQ(WorkingCopy(), c.conf);
    }
}

TEST_F(PerformanceDialogTest, PresetsClearValuesAndTypingFollowEachOther)
{
    std::vector<std::string> seven = All("7");
    const std::string conf = Crlf({"ServerName x", "CacheRoot /var/cache"}) + Numbers(seven) + "MaxClients 9\r\n";
    Install(conf, "1.3.29");
    auto dialog = Open<PerformanceDialog>();

    Choose(ControlOf<QComboBox>(dialog, "CmbPerformance"), 2);
    EXPECT_EQ(BoxTexts(*dialog), All("100"));
    EXPECT_FALSE(ControlOf<QCheckBox>(dialog, "ChkClearAll")->isVisible());
    EXPECT_TRUE(ControlOf<QPushButton>(dialog, "cmdApply")->isEnabled());
    EXPECT_EQ(ControlOf<QLineEdit>(dialog, "txtCacheRoot")->text(), "/var/cache");

    // Typing over one number leaves the preset.
    QLineEdit* maxClients = Box(*dialog, "MaxClients");
    maxClients->selectAll();
    QTest::keyClicks(maxClients, "15");
    EXPECT_EQ(ControlOf<QComboBox>(dialog, "CmbPerformance")->currentText(), "Custom...");
    EXPECT_TRUE(ControlOf<QCheckBox>(dialog, "ChkClearAll")->isVisible());
    EXPECT_FALSE(ControlOf<QCheckBox>(dialog, "ChkClearAll")->isChecked());
    maxClients->selectAll();
    QTest::keyClicks(maxClients, "100");
    EXPECT_EQ(ControlOf<QComboBox>(dialog, "CmbPerformance")->currentText(), "High");
    Click(*dialog, "cmdApply");
    // Only the first MaxClients of the scope is the dialog's.
    EXPECT_EQ(WorkingCopy(), Crlf({"ServerName x", "CacheRoot /var/cache"}) + Numbers(All("100")) + "MaxClients 9\r\n");

    // Clear Values empties the eight; OK deletes them.
    Choose(ControlOf<QComboBox>(dialog, "CmbPerformance"), 3);
    ControlOf<QCheckBox>(dialog, "ChkClearAll")->setChecked(true);
    EXPECT_EQ(BoxTexts(*dialog), All(""));
    // A digit typed into a blank box unticks it again, and back.
    QTest::keyClicks(Box(*dialog, "CacheSize"), "1");
    EXPECT_FALSE(ControlOf<QCheckBox>(dialog, "ChkClearAll")->isChecked());
    Box(*dialog, "CacheSize")->clear();
    ControlOf<QCheckBox>(dialog, "ChkClearAll")->setChecked(true);
    ControlOf<QCheckBox>(dialog, "ChkClearAll")->setChecked(false);
    EXPECT_EQ(BoxTexts(*dialog), All(""));
    Click(*dialog, "cmdOk");
    EXPECT_EQ(WorkingCopy(), Crlf({"ServerName x", "CacheRoot /var/cache", "MaxClients 9"}));
}

// A number box takes digit keys only, but a text pasted into it through its
// menu comes in whole: what is no number is refused, as in Time Out, in one
// message naming the server, however the edit ends or the form is pressed.
// When the edit ends (Tab) the box shows its value again, and that is no
// edit: Apply is disabled again and nothing is written. A press of Apply or
// OK (a click, Return) refuses the whole save instead: nothing written, the
// box keeping what was pasted, Apply enabled and the dialog open; each press
// refuses it again.
TEST_F(PerformanceDialogTest, ANumberBoxRefusesWhatIsNoNumberAndPutsItsValueBack)
{
    const std::string custom = Crlf({"MaxClients 20", "StartServers 5"});
    // Each box at a level, which typing leaves for a while: a letter is no
    // number of the low level.
    const std::string medium = Numbers(All("50"));
    const std::string low = Numbers(All("0"));
    const std::string message = "MaxClients must be a number from 0 to 2147483647 (server \"Alpha\").";
    enum class Press { Tab, ApplyClick, Return };
    const struct {
        const char* typed;
        Press press;
        const std::string& conf;
        const char* held;
    } cases[] = {{"-5", Press::Tab, custom, "20"},         {"abc", Press::Tab, custom, "20"},
                 {"1a-.2 ", Press::Tab, custom, "20"},     {"-5", Press::ApplyClick, custom, "20"},
                 {"x", Press::ApplyClick, custom, "20"},   {"abc", Press::Tab, medium, "50"},
                 {"-50", Press::ApplyClick, medium, "50"}, {"abc", Press::Tab, low, "0"},
                 {"0x", Press::ApplyClick, low, "0"},      {"abc", Press::Return, custom, "20"},
                 {"-50", Press::Return, medium, "50"}};
    for (const auto& c : cases) {
        const bool tab = c.press == Press::Tab;
        SCOPED_TRACE(std::string("\"") + c.typed +
                     (tab ? "\", Tab" : c.press == Press::Return ? "\", Return" : "\", Apply") + " over " + c.held);
        const std::string& conf = c.conf;
        Install(conf, "1.3.29");
        auto dialog = Open<PerformanceDialog>();
        dialog->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
        QLineEdit* box = Box(*dialog, "MaxClients");
        QTest::mouseClick(box, Qt::LeftButton);
        QGuiApplication::clipboard()->setText(c.typed);
        // The menu's Select All and Paste.
        box->selectAll();
        box->paste();
        EXPECT_EQ(box->text().toStdString(), c.typed);
        auto* apply = ControlOf<QPushButton>(dialog, "cmdApply");
        EXPECT_TRUE(apply->isEnabled());
        if (tab)
            QTest::keyClick(box, Qt::Key_Tab);
        else if (c.press == Press::Return)
            QTest::keyClick(box, Qt::Key_Return);
        else
            QTest::mouseClick(apply, Qt::LeftButton);
        EXPECT_EQ(messages.Count(message), 1);
        EXPECT_EQ(messages.asked.back().icon, MsgIcon::Error);
        EXPECT_EQ(messages.asked.size(), 1u);
        EXPECT_EQ(box->text().toStdString(), tab ? c.held : c.typed);
        EXPECT_EQ(apply->isEnabled(), !tab);
        EXPECT_TRUE(dialog->isVisible());
        QTest::mouseClick(ControlOf<QPushButton>(dialog, "cmdOk"), Qt::LeftButton);
        EXPECT_EQ(messages.asked.size(), tab ? 1u : 2u);
        EXPECT_EQ(dialog->isVisible(), !tab);
        EXPECT_EQ(WorkingCopy(), conf);
        messages.asked.clear();
    }
}

// Keys pressed as an administrator presses them, through the X server: a
// letter, a minus sign, a point, a blank or a control character (Ctrl+V,
// Ctrl+A, Ctrl+X, Ctrl+Z) typed into any number box changes nothing (nothing
// said, no edit, the level as it was); digits, backspace and the editing
// keys work; a text pasted through the box's menu comes in whole, and
// Return refuses it until it is mended. Cache Root takes any text.
TEST_F(PerformanceDialogTest, TypingALetterAMinusSignOrAPointIntoANumberBoxChangesNothing)
{
    if (const char* missing = MissingForRealKeys())
        GTEST_SKIP() << missing;
    Install(Numbers(All("50")), "1.3.29");
    auto dialog = Open<PerformanceDialog>();
    dialog->activateWindow();
    ASSERT_TRUE(WaitFor([&] { return Framed(*dialog) && KeyboardWindow() == dialog.get(); }, kWindowPatience));
    auto* apply = ControlOf<QPushButton>(dialog, "cmdApply");
    auto* level = ControlOf<QComboBox>(dialog, "CmbPerformance");
    QGuiApplication::clipboard()->setText("ab1");
    for (const std::string& key : kNumberKeys) {
        SCOPED_TRACE(key);
        QLineEdit* box = Box(*dialog, key);
        ASSERT_TRUE(ClickAt(*box, box->rect().center()));
        ASSERT_TRUE(PressKeysInTurn("End a minus period space plus shift+x ctrl+v ctrl+a ctrl+x ctrl+z Home minus",
                                    dialog.get()));
        EXPECT_EQ(box->text(), "50");
    }
    EXPECT_EQ(level->currentText(), "Medium");
    EXPECT_FALSE(apply->isEnabled());
    EXPECT_TRUE(messages.asked.empty());

    QLineEdit* cacheRoot = ControlOf<QLineEdit>(dialog, "txtCacheRoot");
    ASSERT_TRUE(ClickAt(*cacheRoot, cacheRoot->rect().center()));
    ASSERT_TRUE(PressKeysInTurn("a minus period b", dialog.get()));
    EXPECT_EQ(cacheRoot->text(), "a-.b");

    QLineEdit* maxClients = Box(*dialog, "MaxClients");
    ASSERT_TRUE(ClickAt(*maxClients, maxClients->rect().center()));
    ASSERT_TRUE(PressKeysInTurn("End BackSpace 1 a 5 Home Delete", dialog.get()));
    EXPECT_EQ(maxClients->text(), "15");
    EXPECT_EQ(level->currentText(), "Custom...");
    EXPECT_TRUE(apply->isEnabled());

    QGuiApplication::clipboard()->setText("-15");
    ASSERT_TRUE(PressKeysInTurn("End shift+Home", dialog.get()));
    ASSERT_TRUE(PasteThroughMenu(dialog.get()));
    EXPECT_EQ(maxClients->text(), "-15");
    ASSERT_TRUE(PressKeys("Return", dialog.get()));
    EXPECT_EQ(messages.Count("MaxClients must be a number from 0 to 2147483647 (server \"Alpha\")."), 1);
    EXPECT_EQ(messages.asked.size(), 1u);
    EXPECT_EQ(maxClients->text(), "-15");
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(WorkingCopy(), Numbers(All("50")));

    ASSERT_TRUE(WaitFor([&] { return maxClients->hasFocus(); }, kWindowPatience));
    ASSERT_TRUE(PressKeysInTurn("End shift+Home 1 5 Return", dialog.get()));
    ASSERT_TRUE(WaitFor([&] { return !dialog->isVisible(); }, kWindowPatience));
    EXPECT_EQ(messages.asked.size(), 1u);
    std::vector<std::string> written = All("50");
    written[5] = "15";
    EXPECT_EQ(WorkingCopy(), Numbers(written) + "CacheRoot \"a-.b\"\r\n");
}

TEST_F(PerformanceDialogTest, NumericBoxesSpinWithinRange)
{
    Install(Crlf({"MaxClients 20", "StartServers 20000"}), "1.3.29");
    auto dialog = Open<PerformanceDialog>();

    struct SpinCase {
        const char* key;
        bool up;
        int presses;
        const char* shown;
    };
    const SpinCase cases[] = {
        {"MaxClients", true, 1, "21"},  {"MaxClients", false, 2, "19"}, {"MaxSpareServers", false, 1, "0"},
        {"MaxSpareServers", true, 1, "1"}, {"StartServers", true, 1, "20000"}, {"StartServers", false, 1, "19999"},
    };
    for (const SpinCase& c : cases) {
        SCOPED_TRACE(std::string(c.key) + (c.up ? " up" : " down"));
        auto* spinner = ControlOf<StepButtons>(dialog, QString("spn") + c.key);
        for (int i = 0; i < c.presses; ++i)
            (c.up ? spinner->up : spinner->down)->click();
        EXPECT_EQ(Box(*dialog, c.key)->text().toStdString(), c.shown);
    }
    EXPECT_EQ(ControlOf<QComboBox>(dialog, "CmbPerformance")->currentText(), "Custom...");
}

TEST_F(PerformanceDialogTest, ABoxTheServerLacksFollowsThePresetsButIsNotWritten)
{
    home.InstallCatalogue(CatalogueXml({{"CacheSize", "1.3.29", "Disk cache size."},
                                        {"ExtendedStatus", "1.3.29", "Status details."}}));
    const std::string conf = Numbers(All("7"));
    Install(conf);
    auto dialog = Open<PerformanceDialog>();
    QLineEdit* cacheSize = Box(*dialog, "CacheSize");
    EXPECT_FALSE(cacheSize->isEnabled());
    EXPECT_FALSE(Enabled(*dialog, "lblCacheSize"));
    EXPECT_FALSE(Enabled(*dialog, "spnCacheSize"));
    EXPECT_TRUE(Box(*dialog, "MaxClients")->isEnabled());
    // The level list goes with ExtendedStatus.
    EXPECT_FALSE(ControlOf<QComboBox>(dialog, "cmbExtendedStatus")->isEnabled());
    EXPECT_FALSE(ControlOf<QComboBox>(dialog, "CmbPerformance")->isEnabled());
    EXPECT_FALSE(ControlOf<QLabel>(dialog, "lblPerformance")->isEnabled());

    ControlOf<QCheckBox>(dialog, "ChkClearAll")->setChecked(true);
    ControlOf<QComboBox>(dialog, "CmbPerformance")->setEnabled(true);
    Choose(ControlOf<QComboBox>(dialog, "CmbPerformance"), 1);
    EXPECT_EQ(cacheSize->text(), "50");
    Click(*dialog, "cmdOk");
    std::vector<std::string> expected = All("50");
    expected[1] = "7";
    EXPECT_EQ(WorkingCopy(), Numbers(expected));
}

// The numbers of the server's processes are where Apache takes them from:
// the <IfModule> block of the server's multi-processing module when one sets
// them, not a server-level line those blocks override.
TEST_F(PerformanceDialogTest, ProcessNumbersAreThoseOfTheServersModuleBlock)
{
    const std::string prefork = Crlf({"<IfModule prefork.c>", "StartServers 5", "MinSpareServers 5",
                                      "MaxSpareServers 10", "MaxClients 150", "MaxRequestsPerChild 0", "</IfModule>"});
    const std::string worker = Crlf({"<IfModule worker.c>", "StartServers 2", "MaxClients 150", "ThreadsPerChild 25",
                                     "MaxRequestsPerChild 0", "</IfModule>"});
    const std::string perchild = Crlf({"<IfModule perchild.c>", "NumServers 5", "MaxRequestsPerChild 0", "</IfModule>"});
    // The six in preset order: MaxRequestsPerChild, ThreadsPerChild,
    // StartServers, MaxClients, MinSpareServers, MaxSpareServers.
    struct Case {
        const char* what;
        std::string conf;
        std::vector<std::string> shown;
        bool startServersEnabled;
        // The file once MaxClients is set to 200.
        std::string saved;
    };
    auto with200 = [](std::string text, const std::vector<std::string>& lines) {
        for (const std::string& line : lines) {
            const std::size_t at = text.find(line);
            text.replace(at, line.size(), "MaxClients 200");
        }
        return text;
    };
    const std::string stock = Crlf({"Timeout 300"}) + prefork + worker + perchild + Crlf({"Listen 80"});
    const std::string workerLoaded = Crlf({"LoadModule mpm_worker_module modules/mod_mpm_worker.so", "MaxClients 9"}) +
                                     prefork + worker;
    const std::string negated = Crlf({"LoadModule mpm_prefork_module /usr/lib/apache2/modules/mod_mpm_prefork.so",
                                      "<IfModule !mpm_prefork_module>", "MaxClients 7", "</IfModule>",
                                      "<IfModule mpm_prefork_module>", "StartServers 3", "MaxClients 40",
                                      "</IfModule>"});
    const std::string fileLoaded =
        Crlf({"LoadModule mpm_event_module modules/mod_mpm_event.so", "MaxClients 90"}) + prefork;
    const Case cases[] = {
        {"no module loaded: blocks that agree are shown and written together, StartServers (5 and 2) is blank",
         stock, {"0", "25", "", "150", "5", "10"}, true, with200(stock, {"MaxClients 150", "MaxClients 150"})},
        {"a loaded module: its block alone counts, the other numbers are the server level's", workerLoaded,
         {"0", "25", "2", "150", "", ""}, true,
         Crlf({"LoadModule mpm_worker_module modules/mod_mpm_worker.so", "MaxClients 9"}) + prefork +
             with200(worker, {"MaxClients 150"})},
        {"a negated block is no block of the module", negated, {"", "", "3", "40", "", ""}, true,
         with200(negated, {"MaxClients 40"})},
        {"a loaded module without a block: the server level", fileLoaded, {"", "", "", "90", "", ""}, true,
         with200(fileLoaded, {"MaxClients 90"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Install(c.conf);
        auto dialog = Open<PerformanceDialog>();
        std::vector<std::string> shown = BoxTexts(*dialog);
        EXPECT_EQ(std::vector<std::string>(shown.begin() + 2, shown.end()), c.shown);
        EXPECT_EQ(Box(*dialog, "StartServers")->isEnabled(), c.startServersEnabled);
        EXPECT_TRUE(Box(*dialog, "MaxClients")->isEnabled());
        // A load is no edit, and an untouched box writes nothing.
        Click(*dialog, "cmdApply");
        EXPECT_EQ(WorkingCopy(), c.conf);
        QLineEdit* maxClients = Box(*dialog, "MaxClients");
        maxClients->selectAll();
        QTest::keyClicks(maxClients, "200");
        Click(*dialog, "cmdOk");
        EXPECT_EQ(FilledLines(WorkingCopy()), FilledLines(c.saved));
        // Opened again, the dialog shows what it wrote.
        auto again = Open<PerformanceDialog>();
        EXPECT_EQ(Box(*again, "MaxClients")->text(), "200");
    }
}

// Where a number goes, by the modules the server may run: the one its file
// loads, else the one Apache 2 builds in on its system (mpm_winnt on
// Windows; prefork, worker or perchild elsewhere); Apache 1.3 has none. A
// number none of them takes is disabled and never written; one whose blocks
// disagree is blank, and what is typed goes into each of those blocks.
TEST_F(PerformanceDialogTest, ProcessNumbersGoOnlyWhereTheServersModuleTakesThem)
{
    // The server-pool blocks of Apache 2.0's own Unix default.
    const std::string unixPools = Crlf({
        "<IfModule prefork.c>", "StartServers 5", "MinSpareServers 5", "MaxSpareServers 10", "MaxClients 150",
        "MaxRequestsPerChild 0", "</IfModule>", "<IfModule worker.c>", "StartServers 2", "MaxClients 150",
        "MinSpareThreads 25", "MaxSpareThreads 75", "ThreadsPerChild 25", "MaxRequestsPerChild 0", "</IfModule>",
        "<IfModule perchild.c>", "NumServers 5", "StartThreads 5", "MaxThreadsPerChild 20", "MaxRequestsPerChild 0",
        "</IfModule>", "<IfModule mpm_winnt.c>", "ThreadsPerChild 250", "MaxRequestsPerChild 0", "</IfModule>",
        "<IfModule beos.c>", "StartThreads 10", "MaxClients 50", "MaxRequestsPerThread 10000", "</IfModule>",
        "<IfModule mpm_netware.c>", "StartThreads 250", "MaxThreads 1000", "MaxRequestsPerChild 0", "</IfModule>",
        "<IfModule mpmt_os2.c>", "StartServers 2", "MinSpareThreads 5", "MaxRequestsPerChild 0", "</IfModule>"});
    // Its Windows default, whose only block is mpm_winnt's.
    const std::string windows = MaterialiseCorpusFile(CorpusFileNamed("windows-2.0.conf"), home.PathOf("root"));
    const std::vector<std::string> six = {"MaxRequestsPerChild", "ThreadsPerChild", "StartServers",
                                          "MaxClients",          "MinSpareServers", "MaxSpareServers"};
    struct Case {
        const char* what;
        const char* os;
        const char* version;
        std::string conf;
        // The six in the order above.
        std::vector<std::string> shown;
        std::vector<bool> enabled;
        // Once "High" is chosen: where each of the six stands, and its value.
        std::vector<std::vector<std::string>> saved;
    };
    const Case cases[] = {
        {"Windows, no module loaded: mpm_winnt's two numbers, in its block", "Windows", "2.0.49", windows,
         {"0", "250", "", "", "", ""}, {true, true, false, false, false, false},
         {{"<IfModule mpm_winnt.c> 100"}, {"<IfModule mpm_winnt.c> 100"}, {}, {}, {}, {}}},
        {"Unix, no module loaded: prefork, worker and perchild count, the other blocks stay", "Linux / Unix",
         "2.0.49", unixPools, {"0", "25", "", "150", "5", "10"}, {true, true, true, true, true, true},
         {{"<IfModule prefork.c> 100", "<IfModule worker.c> 100", "<IfModule perchild.c> 100",
           "<IfModule mpm_winnt.c> 0", "<IfModule mpm_netware.c> 0", "<IfModule mpmt_os2.c> 0"},
          {"<IfModule worker.c> 100", "<IfModule mpm_winnt.c> 250"},
          {"<IfModule prefork.c> 100", "<IfModule worker.c> 100", "<IfModule mpmt_os2.c> 2"},
          {"<IfModule prefork.c> 100", "<IfModule worker.c> 100", "<IfModule beos.c> 50"},
          {"<IfModule prefork.c> 100"},
          {"<IfModule prefork.c> 100"}}},
        {"LoadModule mpm_worker_module: worker's numbers, in its block", "Linux / Unix", "2.0.49",
         Crlf({"LoadModule mpm_worker_module /usr/lib/apache2/modules/mod_mpm_worker.so"}) + unixPools,
         {"0", "25", "2", "150", "", ""}, {true, true, true, true, false, false},
         {{"<IfModule prefork.c> 0", "<IfModule worker.c> 100", "<IfModule perchild.c> 0",
           "<IfModule mpm_winnt.c> 0", "<IfModule mpm_netware.c> 0", "<IfModule mpmt_os2.c> 0"},
          {"<IfModule worker.c> 100", "<IfModule mpm_winnt.c> 250"},
          {"<IfModule prefork.c> 5", "<IfModule worker.c> 100", "<IfModule mpmt_os2.c> 2"},
          {"<IfModule prefork.c> 150", "<IfModule worker.c> 100", "<IfModule beos.c> 50"},
          {"<IfModule prefork.c> 5"},
          {"<IfModule prefork.c> 10"}}},
        {"Apache 1.3 on Windows: no modules, every number the server's", "Windows", "1.3.29",
         Crlf({"StartServers 5", "ThreadsPerChild 50"}), {"", "50", "5", "", "", ""},
         {true, true, true, true, true, true},
         {{"server 100"}, {"server 100"}, {"server 100"}, {"server 100"}, {"server 100"}, {"server 100"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Install(c.conf, c.version);
        home.AddServer(kServer, c.version, false, c.os);
        auto dialog = Open<PerformanceDialog>();
        for (std::size_t i = 0; i < six.size(); ++i) {
            SCOPED_TRACE(six[i]);
            EXPECT_EQ(Box(*dialog, six[i])->text().toStdString(), c.shown[i]);
            EXPECT_EQ(Box(*dialog, six[i])->isEnabled(), c.enabled[i]);
        }
        Choose(ControlOf<QComboBox>(dialog, "CmbPerformance"), 2);
        Click(*dialog, "cmdOk");
        for (std::size_t i = 0; i < six.size(); ++i) {
            std::vector<std::string> where;
            for (int n = 1; n <= model.GetDirectiveCount(); ++n) {
                const Directive* line = model.GetDirective(static_cast<std::int16_t>(n));
                if (!line || line->GetType() != DirTypeDirective || line->GetDirectiveName() != six[i])
                    continue;
                const Directive* scope = line->ParentDirective();
                where.push_back((scope->DirectiveNo() == ServerLevelNo ? std::string("server")
                                                                        : scope->DirectiveString()) +
                                " " + line->GetParamList());
            }
            EXPECT_EQ(where, c.saved[i]) << six[i] << "\n" << WorkingCopy();
        }
    }
}

// ExtendedStatus needs status_module at the server level: "On" or "Off"
// asks for it. A No keeps the value the file has (the module may be built
// into the server, with no LoadModule line).
TEST_F(PerformanceDialogTest, TheStatusModuleQuestion)
{
    const std::string question = "STATUS_MODULE is to be loaded, Do you wish to load it now ?";
    const std::string conf = Crlf({"ServerRoot /etc/apache2", "LoadModule mime_module modules/mod_mime.so",
                                   "ExtendedStatus Off", "MaxClients 150"});
    {
        SCOPED_TRACE("No at the opening, No to a choice: the file keeps its value");
        Install(conf);
        ScriptedMessageBoxes answers({MsgResult::No, MsgResult::No});
        auto dialog = Open<PerformanceDialog>();
        EXPECT_EQ(answers.Count(question), 1);
        EXPECT_EQ(ControlOf<QComboBox>(dialog, "cmbExtendedStatus")->currentText(), "Off");
        EXPECT_FALSE(ControlOf<QPushButton>(dialog, "cmdApply")->isEnabled());
        Choose(ControlOf<QComboBox>(dialog, "cmbExtendedStatus"), 0);
        EXPECT_EQ(answers.Count(question), 2);
        EXPECT_EQ(ControlOf<QComboBox>(dialog, "cmbExtendedStatus")->currentText(), "Off");
        // Put back, the choice is no edit.
        EXPECT_FALSE(ControlOf<QPushButton>(dialog, "cmdApply")->isEnabled());
        QTest::keyClicks(Box(*dialog, "MaxClients"), "0");
        Click(*dialog, "cmdOk");
        EXPECT_EQ(WorkingCopy(), Crlf({"ServerRoot /etc/apache2", "LoadModule mime_module modules/mod_mime.so",
                                       "ExtendedStatus Off", "MaxClients 1500"}));
    }
    {
        SCOPED_TRACE("the blank item asks nothing and deletes the directive");
        Install(conf);
        ScriptedMessageBoxes answers({MsgResult::No});
        auto dialog = Open<PerformanceDialog>();
        Choose(ControlOf<QComboBox>(dialog, "cmbExtendedStatus"), 2);
        EXPECT_EQ(answers.Count(question), 1);
        Click(*dialog, "cmdOk");
        EXPECT_EQ(WorkingCopy(), Crlf({"ServerRoot /etc/apache2", "LoadModule mime_module modules/mod_mime.so",
                                       "MaxClients 150"}));
    }
    {
        SCOPED_TRACE("Yes: the module is loaded in the modules dialog, then On is saved");
        Install(conf);
        ScriptedMessageBoxes answers({MsgResult::No, MsgResult::Yes});
        auto dialog = Open<PerformanceDialog>();
        modals.Then(LoadModuleInDialog(modals, "status_module", "modules/mod_status.so"));
        Choose(ControlOf<QComboBox>(dialog, "cmbExtendedStatus"), 0);
        EXPECT_EQ(answers.Count(question), 2);
        EXPECT_EQ(ControlOf<QComboBox>(dialog, "cmbExtendedStatus")->currentText(), "On");
        Click(*dialog, "cmdOk");
        EXPECT_EQ(WorkingCopy(), Crlf({"ServerRoot /etc/apache2", "LoadModule mime_module modules/mod_mime.so",
                                       "LoadModule status_module modules/mod_status.so", "ExtendedStatus On",
                                       "MaxClients 150"}));
        // Loaded now: nothing is asked.
        auto again = Open<PerformanceDialog>();
        Choose(ControlOf<QComboBox>(again, "cmbExtendedStatus"), 1);
        EXPECT_EQ(answers.Count(question), 2);
    }
}

// The numbers the presets write pass the check of this machine's Apache
// 2.4 (prefork when the file loads no MPM). Its Apache has no CacheSize
// (an Apache 2.0 disk cache directive) and prefork no ThreadsPerChild: the
// catalogue says so, and those boxes are not written.
TEST_F(PerformanceDialogTest, AFileSavedWithEachPresetPassesTheSyntaxCheck)
{
    home.InstallCatalogue(CatalogueXml({{"CacheSize", "1.3.29", "Disk cache size."},
                                        {"ThreadsPerChild", "1.3.29", "Threads per child."}}));
    for (int level : {0, 1, 2}) {
        SCOPED_TRACE(level);
        const std::string root = home.PathOf("");
        Install("ServerRoot \"" + root + "\"\r\n" +
                Crlf({"ServerName localhost", "Listen 127.0.0.1:8080",
                      "LoadModule cache_module /usr/lib/apache2/modules/mod_cache.so"}) +
                "ErrorLog \"" + root + "/error.log\"\r\n");
        auto dialog = Open<PerformanceDialog>();
        Choose(ControlOf<QComboBox>(dialog, "CmbPerformance"), level);
        Choose(ControlOf<QComboBox>(dialog, "cmbExtendedStatus"), 0);
        Click(*dialog, "cmdOk");
        const std::string text = WorkingCopy();
        EXPECT_NE(text.find("MaxClients " + std::string(level == 0 ? "0" : level == 1 ? "50" : "100")),
                  std::string::npos);
        const std::string output = SyntaxCheck();
        EXPECT_TRUE(SyntaxCheckPassed(output)) << output << "\n" << text;
    }
}

}  // namespace
}  // namespace corvale::test::performance_dialog_test
