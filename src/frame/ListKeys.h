#pragma once

class QWidget;

namespace corvale {

// In every list of `form` (those of its own window) that chooses one row at
// a time and has none chosen, Down and Home choose the first row and make it
// current, Up and End the last, as a click on it would, so the buttons that
// act on a chosen row come on. Left to itself, a list moves from the row it
// made current, unchosen, when it took the focus: Down would pass over the
// first row, and in a list of one choose nothing. Lists added to the form
// later are taken when this is called again.
void SelectRowsByKeys(QWidget* form);

}  // namespace corvale
