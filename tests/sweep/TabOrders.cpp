#include "TabOrders.h"

#include "support/RealKeys.h"
#include "support/TabRound.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>

namespace corvale::test {

namespace {

// The dialogs whose tab row, reached by Tab, hands the focus on to the list
// of the tab shown when that list has rows.
const char* const kTabRowHandsOn[] = {"frmModules"};

bool TabRowHandsOn(const QWidget& window)
{
    // Only an active window's controls are told they got the focus.
    if (std::find(std::begin(kTabRowHandsOn), std::end(kTabRowHandsOn), window.objectName()) ==
            std::end(kTabRowHandsOn) ||
        !window.isActiveWindow())
        return false;
    const auto* tabs = window.findChild<QTabWidget*>();
    const auto* list = tabs && tabs->currentWidget() ? tabs->currentWidget()->findChild<QTreeWidget*>() : nullptr;
    return list && list->isEnabled() && list->topLevelItemCount() > 0;
}

// The control that has the focus as each Tab (or Shift+Tab) is let go,
// while it lives: where that press took the focus.
class FocusAtEachTab : public QObject {
public:
    FocusAtEachTab() { qApp->installEventFilter(this); }
    ~FocusAtEachTab() override { qApp->removeEventFilter(this); }

    std::vector<std::string> seen;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A key goes to the control with the focus first, then to those
        // around it that leave it: counted once.
        if (event->type() == QEvent::KeyRelease && watched == QApplication::focusWidget()) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Tab || key == Qt::Key_Backtab)
                seen.push_back(ControlName(QApplication::focusWidget()));
        }
        return false;
    }
};

}  // namespace

std::string RealTabRoundFault(QWidget& window, bool backwards)
{
    QWidget* from = QApplication::focusWidget();
    if (!from || from->window() != &window)
        return "the focus is not in the window but on " + ControlName(from);
    const std::vector<std::string> expected = ExpectedTabRound(window, *from, backwards);
    if (expected.empty())
        return "the focus is on " + ControlName(from) + ", where Tab does not stop";
    QString keys;
    for (std::size_t i = 0; i < expected.size(); ++i)
        keys += backwards ? "shift+Tab " : "Tab ";
    FocusAtEachTab focus;
    if (!PressKeys(keys))
        return "the keys did not reach the window";
    if (focus.seen != expected)
        return std::string(backwards ? "Shift+Tab" : "Tab") + " from " + ControlName(from) + " went " +
               ::testing::PrintToString(focus.seen) + ", not " + ::testing::PrintToString(expected);
    return "";
}

std::vector<std::string> ExpectedTabRound(const QWidget& window, const QWidget& from, bool backwards)
{
    std::vector<std::string> order = ControlNames(TabStopsInReadingOrder(window));
    if (!backwards && TabRowHandsOn(window))
        order.erase(std::remove(order.begin(), order.end(), "tab row"), order.end());
    return ExpectedRound(order, ControlName(&from), backwards);
}

QWidget* LastTabStopIn(const QWidget& part, const QWidget& window)
{
    QWidget* last = nullptr;
    for (QWidget* control : TabStopsInReadingOrder(window))
        if (part.isAncestorOf(control))
            last = control;
    return last;
}

std::string TabChosenFocusFault(const QTabWidget& tabs)
{
    const QWidget* focus = tabs.window()->focusWidget();
    if (focus == tabs.tabBar())
        return "";
    const QWidget* page = tabs.currentWidget();
    if (focus && page && focus == FirstTabStopIn(*page, *tabs.window()))
        return "";
    return "the focus is on " + ControlName(focus) + ", not on the tab row or the page's first control";
}

}  // namespace corvale::test
