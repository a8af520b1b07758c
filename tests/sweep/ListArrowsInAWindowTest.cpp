// The arrows that move a list's rows, used from the keyboard as an
// administrator uses them (xdotool, through the X server), in real windows
// under a window manager, in every form with such a list: a row chosen by a
// click, Tab goes round the form in reading order through both arrows where
// they stand; Tab from the list reaches each arrow, and Space, then Return,
// on it moves the row one place each, the focus back in the list as after a
// click. Up and Down in a number box step it as the arrows beside it do.

#include "RealWindowSweep.h"
#include "TabOrders.h"

#include "support/Corpus.h"
#include "support/FramedDialog.h"
#include "support/TabRound.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace corvale::test::list_arrows_in_a_window_test {
namespace {

// A corpus file with lines added at its end, so that each list with arrows
// holds three rows or more.
struct ServerFile {
    const char* corpusFile;
    const char* added;
};

const ServerFile kWindows20{"windows-2.0.conf",
                            "Listen 8080\nListen 8081\nHeader set X-Two \"2\"\nHeader set X-Three \"3\"\n"
                            "Header set X-Seven \"7\"\n"
                            "RequestHeader set X-Four \"4\"\nRequestHeader set X-Five \"5\"\n"
                            "RequestHeader set X-Six \"6\"\n"
                            "ISAPICacheFile \"C:/isapi/one.dll\" \"C:/isapi/two.dll\" \"C:/isapi/three.dll\"\n"};
const ServerFile kUnix13{"unix-1.3.conf", ""};

// A list with arrows and the way to it: the node kind whose sheet holds the
// page, the page, and the buttons that open the dialogs on the way, each
// with the dialog it opens.
struct ArrowList {
    const ServerFile* file;
    const char* kind;
    const char* page;
    std::vector<std::pair<const char*, const char*>> dialogs;
    const char* list;
    const char* up;
    const char* down;
};

void PrintTo(const ArrowList& list, std::ostream* out)
{
    *out << list.list;
}

const ArrowList kArrowLists[] = {
    {&kWindows20, "server", "ppgGlobalProperties_1", {{"cmdModuleEdit", "frmModules"}}, "lstLoadModule", "cmdLDUp",
     "cmdLDDown"},
    {&kUnix13, "server", "ppgGlobalProperties_1", {{"cmdModuleEdit", "frmModules"}}, "lstAddModule", "cmdADUp",
     "cmdAdDown"},
    {&kWindows20, "server", "ppgGlobalProperties", {{"cmdPortConfig", "frmPortConfiguration"}}, "lstListen", "cmdUp",
     "cmdDown"},
    {&kWindows20, "Main Server", "ppgDocuments", {}, "lstvDirectoryIndex", "cmdDocUp", "cmdDocDown"},
    {&kWindows20, "Main Server", "ppgDocuments", {}, "lstvIndx", "cmdIndexUp", "cmdIndexDown"},
    {&kWindows20, "Main Server", "ppgISAPIExtensions", {}, "lstvISAPIFiles", "cmdUp", "cmdDown"},
    {&kWindows20, "Main Server", "ppgHTTPHeaders", {{"cmdEditResponseHeader", "frmHTTPHeaders"}}, "lstvResponse",
     "cmdUp", "cmdDown"},
    {&kWindows20, "Main Server", "ppgHTTPHeaders", {{"cmdEditRequestHeader", "frmHTTPHeaders"}}, "lstvRequest",
     "cmdUp", "cmdDown"},
    {&kWindows20,
     "Main Server",
     "ppgServerSettings",
     {{"cmdAdvanced", "frmOtherSettings"}, {"cmdLanguageSettings", "frmLanguages"}},
     "lstvLanguagePriority",
     "cmdMoveUp",
     "cmdMoveDown"},
};

class ArrowsInAWindow : public RealWindowSweep {
protected:
    PropertySheetWindow* Sheet(const ServerFile& file, const std::string& kind)
    {
        const CorpusFile corpus = CorpusFileNamed(file.corpusFile);
        AddServer(corpus.server, MaterialiseCorpusFile(corpus, folder.PathOf("root")) + file.added, corpus.osType,
                  corpus.apacheVersion);
        Start();
        return SheetOf(kind);
    }

    // The page `name` of `sheet`, shown.
    QWidget* ShowPage(PropertySheetWindow& sheet, const char* name)
    {
        for (int index = 0; index < sheet.PageCount(); ++index)
            if (sheet.PageClass(index) == name) {
                sheet.ShowPage(index);
                auto* page = dynamic_cast<QWidget*>(sheet.Page(index));
                return page && WaitFor([&] { return page->isVisible(); }, kWindowPatience) ? page : nullptr;
            }
        return nullptr;
    }

    // Opens the dialogs of `hops` from `form` one inside the other and uses
    // the last (or `form` itself, when there are none).
    void Through(QWidget& form, const std::vector<std::pair<const char*, const char*>>& hops, std::size_t hop,
                 const std::function<void(QWidget& form)>& use)
    {
        if (hop == hops.size()) {
            use(form);
            return;
        }
        auto* button = form.findChild<QPushButton*>(hops[hop].first);
        if (!button) {
            faults.push_back(std::string("no button ") + hops[hop].first);
            return;
        }
        if (!UseFramedDialog(ClickOn(*button, faults), hops[hop].second,
                             [&](QDialog& dialog) { Through(dialog, hops, hop + 1, use); }))
            faults.push_back(std::string("a click on ") + hops[hop].first + " opened no " + hops[hop].second);
    }

    // Presses Tab from the list until `arrow` has the focus, as many times as
    // its place in reading order says; false when it does not come there.
    bool TabTo(QWidget& window, QWidget& arrow)
    {
        const std::vector<std::string> round = ExpectedTabRound(window, *QApplication::focusWidget(), false);
        const auto at = std::find(round.begin(), round.end(), ControlName(&arrow));
        if (at == round.end())
            return false;
        QString keys;
        for (auto step = round.begin(); step <= at; ++step)
            keys += "Tab ";
        return PressKeys(keys, &window) && QApplication::focusWidget() == &arrow;
    }

    // The row `text` moves to `place` when `key` is pressed on `arrow`.
    void Press(QWidget& window, QTreeWidget& list, QWidget& arrow, const char* key, const QString& text, int place)
    {
        const std::string what = std::string(key) + " on " + ControlName(&arrow);
        if (!TabTo(window, arrow)) {
            faults.push_back("Tab from the list did not reach " + ControlName(&arrow) + ", the focus is on " +
                             ControlName(QApplication::focusWidget()));
            return;
        }
        if (!PressKeys(key, &window))
            faults.push_back(what + " did not reach the window");
        const bool moved = WaitFor(
            [&] {
                return list.topLevelItemCount() > place && list.topLevelItem(place)->text(0) == text &&
                       QApplication::focusWidget() == &list;
            },
            kWindowPatience);
        if (!moved)
            faults.push_back(what + " did not move " + text.toStdString() + " to row " + std::to_string(place) +
                             " and give the list the focus; the focus is on " +
                             ControlName(QApplication::focusWidget()));
    }

    std::vector<std::string> faults;
};

class ListArrowsInAWindow : public ArrowsInAWindow, public ::testing::WithParamInterface<ArrowList> {};

INSTANTIATE_TEST_SUITE_P(Lists, ListArrowsInAWindow, ::testing::ValuesIn(kArrowLists),
                         [](const ::testing::TestParamInfo<ArrowList>& info) { return std::string(info.param.list); });

TEST_P(ListArrowsInAWindow, TabReachesBothArrowsWhereTheyStandAndSpaceAndReturnMoveTheRow)
{
    const ArrowList& way = GetParam();
    PropertySheetWindow* sheet = Sheet(*way.file, way.kind);
    ASSERT_NE(sheet, nullptr) << "no sheet came up framed and active";
    QWidget* page = ShowPage(*sheet, way.page);
    ASSERT_NE(page, nullptr) << way.page;
    Through(*page, way.dialogs, 0, [&](QWidget& form) {
        auto* list = form.findChild<QTreeWidget*>(way.list);
        auto* up = form.findChild<QWidget*>(way.up);
        auto* down = form.findChild<QWidget*>(way.down);
        ASSERT_TRUE(list && up && down);
        if (auto* tabs = form.findChild<QTabWidget*>())
            for (int index = 0; index < tabs->count(); ++index)
                if (tabs->widget(index)->isAncestorOf(list))
                    tabs->setCurrentIndex(index);
        ASSERT_TRUE(WaitFor([&] { return list->isVisible(); }, kWindowPatience));
        ASSERT_GE(list->topLevelItemCount(), 3);
        QWidget& window = *form.window();
        const QString first = list->topLevelItem(0)->text(0);
        ASSERT_TRUE(ClickAt(*list->viewport(), list->visualItemRect(list->topLevelItem(0)).center()));
        ASSERT_TRUE(WaitFor([&] { return QApplication::focusWidget() == list && down->isEnabled(); }, kWindowPatience))
            << "a click on the first row did not choose it";
        const std::vector<std::string> round = ExpectedTabRound(window, *list, false);
        for (const QWidget* arrow : {up, down})
            EXPECT_NE(std::find(round.begin(), round.end(), ControlName(arrow)), round.end())
                << ControlName(arrow) << " is not in the round " << ::testing::PrintToString(round);
        if (const std::string fault = RealTabRoundFault(window, false); !fault.empty())
            faults.push_back(fault);
        Press(window, *list, *down, "space", first, 1);
        Press(window, *list, *down, "Return", first, 2);
        Press(window, *list, *up, "Return", first, 1);
        Press(window, *list, *up, "space", first, 0);
    });
    EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
    sheet->CancelSheet();
    Pump();
}

TEST_F(ArrowsInAWindow, UpAndDownInANumberBoxStepItAsItsArrowsDo)
{
    PropertySheetWindow* sheet = Sheet(kWindows20, "server");
    ASSERT_NE(sheet, nullptr) << "no sheet came up framed and active";
    QWidget* page = ShowPage(*sheet, "ppgGlobalProperties");
    ASSERT_NE(page, nullptr);
    auto* box = page->findChild<QLineEdit*>("txtTimeOut");
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->text(), "300");
    ASSERT_TRUE(ClickAt(*box, box->rect().center()));
    ASSERT_TRUE(WaitFor([&] { return box->hasFocus(); }, kWindowPatience));
    ASSERT_TRUE(PressKeys("Up Up", sheet));
    EXPECT_EQ(box->text(), "320");
    ASSERT_TRUE(PressKeys("Down", sheet));
    EXPECT_EQ(box->text(), "310");
    EXPECT_TRUE(sheet->IsApplyEnabled());
    sheet->CancelSheet();
    Pump();
}

}  // namespace
}  // namespace corvale::test::list_arrows_in_a_window_test
