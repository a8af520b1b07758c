#include "console/ConsoleDialog.h"

#include "console/TabOrder.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

#include <algorithm>
#include <vector>

namespace corvale {

namespace {

bool IsReturn(const QKeyEvent& event)
{
    return (event.key() == Qt::Key_Return && event.modifiers() == Qt::NoModifier) ||
           (event.key() == Qt::Key_Enter && (event.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier);
}

}  // namespace

ConsoleDialog::ConsoleDialog(QWidget* parent) : QDialog(parent)
{
    // A page the program brings forward while the focus was in the page
    // before takes the focus in; a page with no control that takes it (its
    // list empty, its buttons disabled) keeps it on the page itself, where no
    // key acts: the tab row takes it, as after Ctrl+Tab.
    m_focusWatch = connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (!now || now == this || now->window() != this || now->focusPolicy() != Qt::NoFocus)
            return;
        for (QWidget* up = now->parentWidget(); up && up != this; up = up->parentWidget())
            if (auto* tabs = qobject_cast<QTabWidget*>(up)) {
                tabs->tabBar()->setFocus(Qt::OtherFocusReason);
                return;
            }
    });
}

// Not told of the focus its controls lose as the window goes.
ConsoleDialog::~ConsoleDialog()
{
    disconnect(m_focusWatch);
}

void ConsoleDialog::keyPressEvent(QKeyEvent* event)
{
    // A focused button that presses itself on Return (the default one) has
    // taken the key already; one that does not leaves it here. A tool button
    // (a list's arrow) takes Return as a push button does.
    if (IsReturn(*event))
        if (auto* button = qobject_cast<QAbstractButton*>(focusWidget());
            button && button->isEnabled() &&
            (qobject_cast<QPushButton*>(button) || qobject_cast<QToolButton*>(button))) {
            button->click();
            return;
        }
    if (!m_defaultKeys && (IsReturn(*event) || event->key() == Qt::Key_Escape)) {
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}

void ConsoleDialog::setVisible(bool visible)
{
    const QWidget* placed = focusWidget();
    QDialog::setVisible(visible);
    if (!visible)
        return;
    // A click (or the wheel) on a tab row gives it the focus, as the keys
    // that turn the page do: a tab chosen leaves the focus on the row, never
    // where the page last had it. The arrows that scroll a row too long for
    // the window are no stops of their own: the arrow keys on the row scroll
    // it.
    for (QTabBar* row : findChildren<QTabBar*>()) {
        if (row->window() != this)
            continue;
        row->setFocusPolicy(Qt::WheelFocus);
        for (QToolButton* scroll : row->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly))
            scroll->setFocusPolicy(Qt::NoFocus);
    }
    // As it opens, the first control in Tab order has the focus, unless
    // the form put it elsewhere (Qt puts it on the default button when the
    // first control it made is a button). Placed once shown: a focus placed
    // while it is being shown is announced as one reached by Tab, which
    // selects a field's whole text.
    const auto* button = qobject_cast<const QPushButton*>(focusWidget());
    if (!placed && (!focusWidget() || (button && button->isDefault())))
        if (QWidget* first = FirstTabStopIn(*this, *this))
            first->setFocus(Qt::OtherFocusReason);
}

bool ConsoleDialog::focusNextPrevChild(bool next)
{
    // The forms' own orders, else reading order, whatever order the controls
    // were made in; Qt's own round follows the focus chain, where a control
    // made late (a page made as its tab first shows, a button added to a row)
    // stands at the end.
    QWidget* from = focusWidget();
    const std::vector<QWidget*> order = TabStops(*this, from);
    if (order.empty())
        return false;
    const std::size_t count = order.size();
    const auto at = std::find(order.begin(), order.end(), from);
    std::size_t index = next ? 0 : count - 1;
    if (at != order.end()) {
        const auto place = static_cast<std::size_t>(at - order.begin());
        index = next ? (place + 1) % count : (place + count - 1) % count;
    }
    order[index]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

}  // namespace corvale
