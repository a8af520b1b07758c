// Tab through every form, offscreen: each node kind's property sheet, each
// page shown, and every dialog the pages open, three deep, each on every
// tab, the last row of each list chosen (as End chooses it) and Apply
// enabled (as an edit enables it).
// From where the focus is, a round of Tab goes through every control Tab may
// stop at (shown, enabled, taking the focus by Tab; a group of options once)
// exactly once, in the order written by hand for the form (TabOrders.cpp:
// the order its design lays down, else as a reader reads it; a sheet's tab
// row, then the page, then the buttons), back to where it began; a round of
// Shift+Tab the same way back; and no list's chosen row changes, but the
// one a tab row hands the focus to, which has its first row chosen. Then the
// same after Ctrl+Tab to the next tab and Ctrl+Shift+Tab back, and a tab
// chosen by either key or by a click on it leaves the focus on the tab row
// or on its page's first control.

#include "FormWalk.h"
#include "SheetSweep.h"
#include "TabOrders.h"

#include "console/PropertyPage.h"
#include "console/PropertySheetWindow.h"
#include "support/TabRound.h"

#include <QApplication>
#include <QDialog>
#include <QTabBar>
#include <QTabWidget>

#include <set>
#include <string>
#include <vector>

namespace corvale::test::tab_round_test {
namespace {

class TabRound : public SheetSweep {
protected:
    // Both rounds from where the focus is in `window` now.
    void CheckRounds(QWidget& window, const std::string& where)
    {
        ++checked;
        const LastRowsChosen chosen(window);
        const ApplyEnabled applyOn(window);
        const ExpectedOrder expected = ExpectedTabOrder(window);
        if (!expected.fault.empty()) {
            faults.push_back(where + ": " + expected.fault);
            return;
        }
        const std::vector<QWidget*> stops = WrittenStopsIn(window, window);
        if (stops.empty())
            return;
        QWidget* start = window.focusWidget();
        if (!start || !IsTabStop(*start, window))
            start = stops.front();
        const std::string first = ControlName(start);
        for (const bool backwards : {false, true}) {
            start->setFocus(Qt::OtherFocusReason);
            const std::vector<std::string> round = ExpectedTabRound(window, *start, backwards);
            const std::vector<std::string> went = PressedRound(window, round.size(), backwards);
            if (went != round)
                faults.push_back(where + ": " + (backwards ? "Shift+Tab" : "Tab") + " from " + first + " went " +
                                 ::testing::PrintToString(went) + ", not " + ::testing::PrintToString(round));
        }
        if (const std::string fault = chosen.ChangedFault(); !fault.empty())
            faults.push_back(where + ": Tab changed the chosen rows: " + fault);
    }

    void CheckTabChosen(const QTabWidget& tabs, const std::string& where, const std::string& how)
    {
        if (const std::string fault = TabChosenFocusFault(tabs); !fault.empty())
            faults.push_back(where + " [" + tabs.tabText(tabs.currentIndex()).toStdString() + "] after " + how +
                             ": " + fault);
    }

    // The rounds on the tab shown, then again after Ctrl+Tab away and back;
    // a click on the next tab and one back, from the page's last control.
    void CheckTab(QWidget& window, const std::string& where)
    {
        CheckRounds(window, where);
        auto* tabs = window.findChild<QTabWidget*>();
        if (!tabs || tabs->count() < 2)
            return;
        QWidget* at = window.focusWidget() ? window.focusWidget() : &window;
        QTest::keyClick(at, Qt::Key_Tab, Qt::ControlModifier);
        CheckTabChosen(*tabs, where, "Ctrl+Tab");
        at = window.focusWidget() ? window.focusWidget() : &window;
        QTest::keyClick(at, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        CheckTabChosen(*tabs, where, "Ctrl+Shift+Tab");
        CheckRounds(window, where + " after Ctrl+Tab away and back");
        const int shown = tabs->currentIndex();
        for (const int index : {(shown + 1) % tabs->count(), shown}) {
            if (QWidget* last = LastTabStopIn(*tabs->currentWidget(), window))
                last->setFocus(Qt::OtherFocusReason);
            // A tab scrolled out of its row takes no click.
            QTabBar& row = *tabs->tabBar();
            if (!row.rect().contains(row.tabRect(index).center()))
                continue;
            QTest::mouseClick(&row, Qt::LeftButton, {}, row.tabRect(index).center());
            CheckTabChosen(*tabs, where, "a click on its tab");
        }
    }

    void CheckEveryTab(QWidget& window, const std::string& where)
    {
        CheckTab(window, where);
        ForEachOtherTab(window, [&](const QString& tab) { CheckTab(window, where + " [" + tab.toStdString() + "]"); });
    }

    std::vector<std::string> faults;
    int checked = 0;
};

TEST_F(TabRound, TabGoesThroughEveryControlOfEveryFormOnceARoundInItsWrittenOrder)
{
    std::vector<std::string> walkFaults;
    for (const char* file : {"windows-2.0.conf", "unix-1.3.conf"}) {
        StartOnCorpusFile(file);
        std::set<std::string> dialogs;
        FormWalk walk(
            [&](QWidget& form, const std::string& where) {
                if (qobject_cast<QDialog*>(&form) && dialogs.insert(form.objectName().toStdString()).second)
                    CheckEveryTab(form, std::string(file) + " " + where);
            },
            walkFaults);
        VisitEveryPageOnce([&](PropertySheetWindow& sheet, int index, const SweepTarget& target, const std::string& page) {
            CheckTab(sheet, std::string(file) + " " + target.kind + " " + page);
            if (auto* widget = dynamic_cast<QWidget*>(sheet.Page(index)))
                walk.Walk(*widget, target.kind + " " + page, 3);
        });
    }
    ExpectNoFaults(faults, walkFaults);
    // Some hundred and fifty windows and tabs.
    EXPECT_GE(checked, 150) << "windows and tabs checked";
}

}  // namespace
}  // namespace corvale::test::tab_round_test
