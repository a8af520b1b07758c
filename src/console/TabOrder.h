#pragma once

#include <vector>

class QWidget;

namespace corvale {

// The order Tab goes through the controls of `form` (a dialog, or a page of
// a property sheet) where the form's design lays one down: each control
// after the one before it, across the form's tabs; a tab widget stands for
// its tab row. Only the controls Tab stops at now take part (shown, enabled,
// the chosen option of a group); one the form leaves out keeps its place in
// reading order. Declared again, the order replaces the one before.
void DeclareTabOrder(QWidget& form, const std::vector<QWidget*>& controls);

// The controls of `window` Tab stops at now, in the order Tab goes: reading
// order (ReadingOrder.h), but in each form shown that declared its order the
// declared controls take the places they hold in reading order, in the
// order declared. `also` as for TabStopsInReadingOrder.
std::vector<QWidget*> TabStops(const QWidget& window, const QWidget* also = nullptr);

// The first control inside `part` that Tab stops at in `window` now, in that
// order; null when there is none.
QWidget* FirstTabStopIn(const QWidget& part, const QWidget& window);

}  // namespace corvale
