#include "console/ConsoleDialog.h"

#include <QApplication>
#include <QButtonGroup>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>

#include <algorithm>

namespace corvale {

namespace {

// The options chosen among with `option`, it included; none when it stands
// alone.
QList<QAbstractButton*> OptionGroup(const QRadioButton& option)
{
    if (const QButtonGroup* group = option.group())
        return group->exclusive() ? group->buttons() : QList<QAbstractButton*>{};
    if (!option.autoExclusive() || !option.parentWidget())
        return {};
    QList<QAbstractButton*> members;
    for (QAbstractButton* member :
         option.parentWidget()->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly))
        if (member->autoExclusive() && !member->group())
            members.push_back(member);
    return members;
}

// A group of options is one stop for Tab, its chosen option (arrows choose
// among them), whichever of them had the focus last; with none chosen, each
// option is one.
bool TakesTabAsOption(const QRadioButton& option)
{
    if (option.isChecked())
        return true;
    const QList<QAbstractButton*> group = OptionGroup(option);
    return std::none_of(group.begin(), group.end(), [](const QAbstractButton* member) { return member->isChecked(); });
}

// A control Tab gives the focus to: it takes the focus by Tab (an option, see
// above), is shown and enabled, and hands its focus to no other widget (a
// tab widget hands it to its tab row, a list's viewport to the list, a combo
// box's text box to the combo box).
bool TakesTab(const QWidget& control, const QWidget& window)
{
    if (control.window() != &window || control.focusProxy() || !control.isVisibleTo(&window) ||
        !control.isEnabled())
        return false;
    // Qt takes Tab from the other options of a group as one of them gets the
    // focus, until another does.
    if (const auto* option = qobject_cast<const QRadioButton*>(&control); option && !OptionGroup(*option).isEmpty())
        return control.focusPolicy() != Qt::NoFocus && TakesTabAsOption(*option);
    return (control.focusPolicy() & Qt::TabFocus) == Qt::TabFocus;
}

bool IsReturn(const QKeyEvent& event)
{
    return (event.key() == Qt::Key_Return && event.modifiers() == Qt::NoModifier) ||
           (event.key() == Qt::Key_Enter && (event.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier);
}

}  // namespace

ConsoleDialog::ConsoleDialog(QWidget* parent) : QDialog(parent)
{
    // A tab shown by a click takes the focus into its page when it held the
    // page before; a page with no control that takes it (its list empty,
    // its buttons disabled) keeps it on the page itself, where no key acts:
    // the tab row takes it, as after Ctrl+Tab.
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
    // taken the key already; one that does not leaves it here.
    if (IsReturn(*event))
        if (auto* button = qobject_cast<QPushButton*>(focusWidget()); button && button->isEnabled()) {
            button->click();
            return;
        }
    if (!m_defaultKeys && (IsReturn(*event) || event->key() == Qt::Key_Escape)) {
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool ConsoleDialog::focusNextPrevChild(bool next)
{
    // Qt's own round also stops where a widget that hands its focus on
    // stands in the focus chain, and setTabOrder leaves such widgets behind
    // as it moves their controls: a tab widget left at the chain's start
    // sends Tab to its tab row midway round (the controls after the row are
    // then never reached), a list's viewport left behind sends Shift+Tab to
    // the list. Here each control counts once, where it stands itself.
    QWidget* from = focusWidget() ? focusWidget() : this;
    const auto steps = findChildren<QWidget*>().size() + 1;
    QWidget* at = from;
    for (qsizetype step = 0; step < steps; ++step) {
        at = next ? at->nextInFocusChain() : at->previousInFocusChain();
        if (at == from)
            break;
        if (TakesTab(*at, *this)) {
            at->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    return false;
}

}  // namespace corvale
