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
// read column by column, a column of buttons (or arrows) after the list or
// block of boxes it stands beside, on either side. A part that holds
// controls is read whole where it stands, in its own reading order: a frame,
// a tab's page, and the controls laid out together (a row of buttons, a
// column of buttons beside a block of boxes, the block itself), so that a
// column standing beside a block is read after it, not row by row with it.
// `also`, when given, takes its place among them though Tab would not stop
// at it (the control that has the focus, so that Tab knows where it is).
std::vector<QWidget*> TabStopsInReadingOrder(const QWidget& window, const QWidget* also = nullptr);

}  // namespace corvale
