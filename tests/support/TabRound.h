#pragma once

// The controls Tab stops at in a window now, the order a reader meets them
// in, and what a round of Tab (or Shift+Tab) from one of them should visit:
// each of them once, in that order, back to where it began.

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QButtonGroup>
#include <QComboBox>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <string>
#include <vector>

namespace corvale::test {

namespace tab_round_detail {

// The options chosen among with `option`, it included.
inline QList<QAbstractButton*> OptionGroup(const QRadioButton& option)
{
    if (const QButtonGroup* group = option.group())
        return group->exclusive() ? group->buttons() : QList<QAbstractButton*>{};
    QList<QAbstractButton*> members;
    if (option.autoExclusive() && option.parentWidget())
        for (QAbstractButton* member :
             option.parentWidget()->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly))
            if (member->autoExclusive() && !member->group())
                members.push_back(member);
    return members;
}

}  // namespace tab_round_detail

// Whether Tab may stop at `control` of `window` now: it takes the focus by
// Tab, is shown and enabled, and stands for no other (a combo box's or a spin
// box's own text box is the box; a tab widget gives its focus to its row).
// A group of options is one stop, its chosen option; each option while none
// is chosen.
inline bool IsTabStop(const QWidget& control, const QWidget& window)
{
    const QWidget* parent = control.parentWidget();
    if (control.window() != &window || control.focusPolicy() == Qt::NoFocus || !control.isVisibleTo(&window) ||
        !control.isEnabled() || control.focusProxy() || qobject_cast<const QComboBox*>(parent) ||
        qobject_cast<const QAbstractSpinBox*>(parent))
        return false;
    if (const auto* option = qobject_cast<const QRadioButton*>(&control)) {
        const QList<QAbstractButton*> group = tab_round_detail::OptionGroup(*option);
        return option->isChecked() ||
               std::none_of(group.begin(), group.end(), [](const QAbstractButton* member) { return member->isChecked(); });
    }
    return (control.focusPolicy() & Qt::TabFocus) == Qt::TabFocus;
}

// A control as a test names it: by its object name; a button without one by
// its caption; a tab row as "tab row".
inline std::string ControlName(const QWidget* control)
{
    if (!control)
        return "nothing";
    if (qobject_cast<const QTabBar*>(control))
        return "tab row";
    if (control->objectName().isEmpty())
        if (auto* button = qobject_cast<const QAbstractButton*>(control))
            return button->text().remove('&').trimmed().toStdString();
    if (control->objectName().isEmpty())
        return control->metaObject()->className();
    return control->objectName().toStdString();
}

inline std::vector<std::string> ControlNames(const std::vector<QWidget*>& controls)
{
    std::vector<std::string> names;
    for (const QWidget* control : controls)
        names.push_back(ControlName(control));
    return names;
}

namespace tab_round_detail {

inline bool HoldsTabStop(const QWidget& part, const QWidget& window)
{
    if (qobject_cast<const QComboBox*>(&part) || qobject_cast<const QAbstractSpinBox*>(&part) ||
        qobject_cast<const QAbstractItemView*>(&part))
        return false;
    const QList<QWidget*> inside = part.findChildren<QWidget*>();
    return std::any_of(inside.begin(), inside.end(), [&](const QWidget* w) { return IsTabStop(*w, window); });
}

// The parts of `container` read as a page: rows from the top, a row being
// the parts beside each other (their heights overlap), each row left to
// right; a part that holds controls (a frame, a tab's page) is read whole
// where it stands.
inline void Read(const QWidget& container, const QWidget& window, std::vector<QWidget*>& order)
{
    std::vector<QWidget*> parts;
    for (QObject* child : container.children()) {
        auto* part = qobject_cast<QWidget*>(child);
        if (part && !part->isWindow() && part->isVisibleTo(&window) &&
            (IsTabStop(*part, window) || HoldsTabStop(*part, window)))
            parts.push_back(part);
    }
    std::stable_sort(parts.begin(), parts.end(),
                     [](const QWidget* a, const QWidget* b) { return a->geometry().top() < b->geometry().top(); });
    // Parts overlapping by more than a frame's width stand in one row: a box
    // and its button, a list and the buttons beside it.
    constexpr int kOverlap = 3;
    for (std::size_t first = 0; first < parts.size();) {
        std::size_t end = first + 1;
        int bottom = parts[first]->geometry().bottom();
        while (end < parts.size() && parts[end]->geometry().top() + kOverlap <= bottom) {
            bottom = std::max(bottom, parts[end]->geometry().bottom());
            ++end;
        }
        std::stable_sort(parts.begin() + static_cast<std::ptrdiff_t>(first),
                         parts.begin() + static_cast<std::ptrdiff_t>(end), [](const QWidget* a, const QWidget* b) {
                             return a->geometry().left() < b->geometry().left();
                         });
        first = end;
    }
    for (QWidget* part : parts) {
        if (IsTabStop(*part, window))
            order.push_back(part);
        Read(*part, window, order);
    }
}

}  // namespace tab_round_detail

// Every control of `window` Tab may stop at now, in reading order.
inline std::vector<QWidget*> ReadingOrder(const QWidget& window)
{
    std::vector<QWidget*> order;
    tab_round_detail::Read(window, window, order);
    return order;
}

// What a round of Tab (of Shift+Tab, `backwards`) from `first` visits, given
// the order of the window's controls: each of the others once, in that order
// (backwards, in reverse), then `first` again. Nothing when `first` is not
// in the order.
inline std::vector<std::string> ExpectedRound(const std::vector<std::string>& order, const std::string& first,
                                              bool backwards)
{
    const auto at = std::find(order.begin(), order.end(), first);
    if (at == order.end())
        return {};
    const auto start = static_cast<std::size_t>(at - order.begin());
    std::vector<std::string> round;
    for (std::size_t step = 1; step <= order.size(); ++step)
        round.push_back(order[backwards ? (start + order.size() - step % order.size()) % order.size()
                                        : (start + step) % order.size()]);
    return round;
}

// Presses Tab (Shift+Tab) `presses` times in `window`, on the offscreen
// platform, each press at the control that has the focus then: where each
// took the focus.
inline std::vector<std::string> PressedRound(QWidget& window, std::size_t presses, bool backwards)
{
    std::vector<std::string> round;
    for (std::size_t i = 0; i < presses; ++i) {
        QWidget* at = window.focusWidget() ? window.focusWidget() : &window;
        QTest::keyClick(at, backwards ? Qt::Key_Backtab : Qt::Key_Tab,
                        backwards ? Qt::ShiftModifier : Qt::NoModifier);
        round.push_back(ControlName(window.focusWidget()));
    }
    return round;
}

// "" when, from the first control of `window` in reading order, a round of
// Tab and one of Shift+Tab each go through its controls in reading order,
// on the offscreen platform; else where they went.
inline std::string ReadingRoundFault(QWidget& window)
{
    const std::vector<QWidget*> order = ReadingOrder(window);
    if (order.empty())
        return "Tab stops at nothing";
    const std::vector<std::string> names = ControlNames(order);
    std::string fault;
    for (const bool backwards : {false, true}) {
        order.front()->setFocus(Qt::OtherFocusReason);
        const std::vector<std::string> expected = ExpectedRound(names, names.front(), backwards);
        const std::vector<std::string> went = PressedRound(window, expected.size(), backwards);
        if (went != expected) {
            fault += std::string(backwards ? "Shift+Tab" : "Tab") + " went";
            for (const std::string& name : went)
                fault += " " + name;
            fault += ", not";
            for (const std::string& name : expected)
                fault += " " + name;
            fault += ". ";
        }
    }
    return fault;
}

}  // namespace corvale::test
