#pragma once

#include <vector>

class QWidget;

namespace corvale {

// Whether Tab may stop at `control` of `window` now: it takes the focus by
// Tab, is shown and enabled, and hands its focus to no other widget (a tab
// widget hands it to its tab row, a list's viewport to the list); a combo
// box's or a spin box's own text box is the box. A group of options is one
// stop, its chosen option; each option while none is chosen.
bool IsTabStop(const QWidget& control, const QWidget& window);

// The controls of `window` Tab stops at now, in reading order: rows from the
// top, each row left to right, parts standing beside each other in columns
// read column by column; a part that holds controls (a frame, a tab's page,
// a row of buttons) is read whole where it stands, in its own reading order.
// `also`, when given, takes its place among them though Tab would not stop
// at it (the control that has the focus, so that Tab knows where it is).
std::vector<QWidget*> TabStopsInReadingOrder(const QWidget& window, const QWidget* also = nullptr);

// The first control inside `part` that Tab stops at in `window` now, in
// reading order; null when there is none.
QWidget* FirstTabStopIn(const QWidget& part, const QWidget& window);

}  // namespace corvale
