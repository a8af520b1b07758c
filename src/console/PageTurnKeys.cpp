#include "console/PageTurnKeys.h"

#include <QKeyEvent>
#include <QTabBar>
#include <QTabWidget>

namespace corvale {

int PageTurnStep(const QKeyEvent& key)
{
    if (!(key.modifiers() & Qt::ControlModifier) || (key.modifiers() & (Qt::AltModifier | Qt::MetaModifier)))
        return 0;
    switch (key.key()) {
    case Qt::Key_Tab:
        return (key.modifiers() & Qt::ShiftModifier) ? -1 : 1;
    case Qt::Key_Backtab:
    case Qt::Key_PageUp:
        return -1;
    case Qt::Key_PageDown:
        return 1;
    default:
        return 0;
    }
}

void TurnTabs(QTabWidget& tabs, int step)
{
    const int count = tabs.count();
    if (count < 2)
        return;
    // Qt gives the page that comes the focus the page before held, on the
    // control that page last had it on: let go first, it goes to the row.
    if (QWidget* focus = tabs.window()->focusWidget(); focus && tabs.currentWidget() &&
                                                        tabs.currentWidget()->isAncestorOf(focus))
        focus->clearFocus();
    tabs.setCurrentIndex(((tabs.currentIndex() + step) % count + count) % count);
    tabs.tabBar()->setFocus(Qt::OtherFocusReason);
}

}  // namespace corvale
