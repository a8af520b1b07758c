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

// The control is such a button while its list has no row selected: the
// gating leaves it disabled.
bool WaitsForSelectedRow(const QWidget* control);

}  // namespace corvale
