#pragma once

#include <vector>

class QAbstractButton;
class QAbstractItemView;
class QWidget;

namespace corvale {

// Buttons that act on a list's selected row (Edit, Remove, Up, Down) are
// enabled only while that list has a row selected, and never against the
// version gating: with nothing to act on they would do nothing without a
// word. When the buttons serve several lists (a list per tab), they act on
// the one shown. The rule holds from the call on.
void EnableWithSelectedRow(std::vector<QAbstractButton*> buttons, std::vector<QAbstractItemView*> lists);

// Enables a button while it has something to act on (a row selected, a row
// to save), never against the version gating; the gating, which runs later,
// leaves it disabled while it has nothing.
void EnableWhileActing(QAbstractButton* button, bool acting);

// The control is such a button with nothing to act on now.
bool HasNothingToActOn(const QWidget* control);

}  // namespace corvale
