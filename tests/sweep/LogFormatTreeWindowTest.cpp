// The Custom Log dialog's specifier tree in real windows under a window
// manager (skipped on the offscreen platform, where the test main runs it
// again in real windows), on the path an administrator takes: Main Server,
// Server Settings, Logs "Custom Log", Properties, Log Format tab. The tree
// opens at its top, whatever item was current before its tab was first
// shown; nothing the dialog does to it (ticks from a format row, a Save, an
// Apply, the tabs shown in turn) scrolls it, and after a day's work (a format
// saved and applied) it opens again at its top.

#include "SheetSweep.h"

#include "console/PropertyPage.h"
#include "console/PropertySheetWindow.h"
#include "support/ActiveWindow.h"
#include "support/FocusFrame.h"
#include "support/FramedDialog.h"
#include "support/ModalPages.h"
#include "support/Pump.h"
#include "support/TestRun.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include <string>

namespace corvale::test::log_format_tree_window_test {
namespace {

// Where the tree stands: its scroll bar's value, and whether its first node
// shows whole at the top.
struct TreePlace {
    int scrolled = -1;
    bool firstRowWhole = false;

    bool operator==(const TreePlace&) const = default;
};

TreePlace PlaceOf(const QTreeWidget& tree)
{
    const QModelIndex first = tree.model()->index(0, 0);
    return {tree.verticalScrollBar()->value() - tree.verticalScrollBar()->minimum(),
            tree.visualRect(first).top() >= 0 && tree.indexAt(QPoint(1, 1)) == first};
}

void PrintTo(const TreePlace& place, std::ostream* out)
{
    *out << "scrolled " << place.scrolled << (place.firstRowWhole ? ", first row whole" : ", first row not shown whole");
}

void ClickRow(QTreeWidget& list, int row)
{
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(list.topLevelItem(row)).center());
    Pump();
}

void ClickButton(QDialog& dialog, const char* name)
{
    QTest::mouseClick(dialog.findChild<QPushButton*>(name), Qt::LeftButton);
    Pump();
}

class LogFormatTreeInAWindow : public SheetSweep {
protected:
    // Opens the dialog from the Main Server's Server Settings page, as a
    // user does, and hands it to `use` framed and shown; `use` closes it.
    void InCustomLogDialog(const std::function<void(QDialog& dialog)>& use)
    {
        std::string fault;
        ASSERT_TRUE(Select(mainServer, fault)) << fault;
        PropertySheetWindow* sheet = OpenSheet();
        ASSERT_NE(sheet, nullptr);
        int index = -1;
        for (int i = 0; i < sheet->PageCount(); ++i)
            if (sheet->PageClass(i) == "ppgServerSettings")
                index = i;
        ASSERT_GE(index, 0);
        sheet->ShowPage(index);
        auto* page = dynamic_cast<QWidget*>(sheet->Page(index));
        ASSERT_NE(page, nullptr);
        auto* logs = page->findChild<QComboBox*>("cmbLogs");
        logs->setCurrentIndex(logs->findText("Custom Log"));
        auto* properties = page->findChild<QPushButton*>("cmdLogProperties");
        EXPECT_TRUE(UseFramedDialog([&] { QTest::mouseClick(properties, Qt::LeftButton); }, "frmCustomLog", use));
        sheet->Ok();
        Pump();
    }

    static QTreeWidget& Tree(QDialog& dialog) { return *dialog.findChild<QTreeWidget*>("tvLoggingOptions"); }

    static void ShowTab(QDialog& dialog, int tab)
    {
        QTabBar* tabs = dialog.findChild<QTabWidget*>("SSTab1")->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(tab).center());
        Pump();
    }

    SweepTarget mainServer;
};

TEST_F(LogFormatTreeInAWindow, NothingTheDialogDoesScrollsItAndItOpensAtItsTopAfterADaysWork)
{
    if (!InRealWindows())
        GTEST_SKIP() << kNeedsRealWindows;
    StartOnCorpusFile("unix-2.0.conf");
    for (const SweepTarget& target : TargetsOf(server))
        if (target.kind == "Main Server") {
            mainServer = target;
            break;
        }
    const TreePlace atTop{0, true};

    InCustomLogDialog([&](QDialog& dialog) {
        // Qt shows a view scrolled to an item made current while it was
        // hidden: the tree opens at its top all the same.
        QTreeWidget& tree = Tree(dialog);
        tree.setCurrentItem(tree.findItems("%s Status", Qt::MatchExactly | Qt::MatchRecursive).value(0));
        ASSERT_NE(tree.currentItem(), nullptr);
        ShowTab(dialog, 1);
        EXPECT_EQ(PlaceOf(tree), atTop);
        // The user scrolls the tree; what the dialog does next leaves it there.
        ASSERT_TRUE(GiveFocusTo(tree, Qt::OtherFocusReason));
        QTest::keyClick(&tree, Qt::Key_PageDown);
        Pump();
        const TreePlace left = PlaceOf(tree);
        ASSERT_GT(left.scrolled, 0);
        auto* formats = dialog.findChild<QTreeWidget*>("lstvLogFormats");
        ClickRow(*formats, 0);
        EXPECT_EQ(PlaceOf(tree), left) << "ticked from a format row";
        auto* name = dialog.findChild<QLineEdit*>("txtFormatName");
        QTest::mouseClick(name, Qt::LeftButton);
        QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(name, "mine");
        ClickButton(dialog, "CmdSaveFormat");
        EXPECT_EQ(PlaceOf(tree), left) << "cleared by Save";
        ClickButton(dialog, "cmdApply");
        EXPECT_EQ(PlaceOf(tree), left) << "applied";
        ShowTab(dialog, 0);
        ShowTab(dialog, 1);
        EXPECT_EQ(PlaceOf(tree), left) << "the tabs shown in turn";
        ClickButton(dialog, "cmdOk");
    });
    ASSERT_NE(WorkingCopyText().find(" mine\r\n"), std::string::npos);

    InCustomLogDialog([&](QDialog& dialog) {
        ShowTab(dialog, 1);
        EXPECT_EQ(PlaceOf(Tree(dialog)), atTop) << "after a format was saved and applied";
        // Ticks from the format saved do not scroll it either.
        ClickRow(*dialog.findChild<QTreeWidget*>("lstvLogFormats"), 4);
        EXPECT_EQ(PlaceOf(Tree(dialog)), atTop) << "ticked from the format saved";
        ClickButton(dialog, "CmdCancel");
    });
}

}  // namespace
}  // namespace corvale::test::log_format_tree_window_test
