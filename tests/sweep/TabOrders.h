#pragma once

#include <string>
#include <vector>

class QTabWidget;
class QWidget;

namespace corvale::test {

// What a round of Tab (of Shift+Tab, `backwards`) from `from` should visit
// in `window` now, by ControlName: each control Tab stops at once, in
// reading order, back to `from`; nothing when Tab does not stop at `from`.
// In the Modules dialog the tab row, reached by Tab, hands the focus on to
// the list of the tab shown when it has rows: a round of Tab meets the list
// there, not the row; Shift+Tab stops on the row.
std::vector<std::string> ExpectedTabRound(const QWidget& window, const QWidget& from, bool backwards);

// "" when a round of Tab (of Shift+Tab, `backwards`) pressed with real keys
// from where the focus is in `window` goes as ExpectedTabRound says; else
// what it did.
std::string RealTabRoundFault(QWidget& window, bool backwards);

// The last control inside `part` Tab stops at in `window` now, in reading
// order; null when there is none.
QWidget* LastTabStopIn(const QWidget& part, const QWidget& window);

// "" when the focus is where a tab of `tabs` chosen by a click, Ctrl+Tab or
// Ctrl+PgDn leaves it: on the tab row, or on the first control of the page
// in reading order; else where it is.
std::string TabChosenFocusFault(const QTabWidget& tabs);

}  // namespace corvale::test
