#pragma once

// Controls as tests name them, and what a round of Tab (or Shift+Tab) from
// one of them should visit, given the order they go in: each of them once,
// in that order, back to where it began.

#include "console/ReadingOrder.h"
#include "console/TabOrder.h"

#include <QAbstractButton>
#include <QTabBar>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <string>
#include <vector>

namespace corvale::test {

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

// "" when, from the first control of `order` (by ControlName, written by
// hand as a reader reads `window`), a round of Tab and one of Shift+Tab each
// go through the controls of `window` in that order, on the offscreen
// platform; else where they went.
inline std::string ReadingRoundFault(QWidget& window, const std::vector<std::string>& order)
{
    if (order.empty())
        return "no order is written";
    QWidget* first = nullptr;
    for (QWidget* control : window.findChildren<QWidget*>())
        if (ControlName(control) == order.front())
            first = control;
    if (!first)
        return "there is no " + order.front();
    std::string fault;
    for (const bool backwards : {false, true}) {
        first->setFocus(Qt::OtherFocusReason);
        const std::vector<std::string> expected = ExpectedRound(order, order.front(), backwards);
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
