#pragma once

class QKeyEvent;
class QTabWidget;

namespace corvale {

// Ctrl+Tab and Ctrl+PgDn go to the next page of a window's tabs,
// Ctrl+Shift+Tab and Ctrl+PgUp to the one before, round either end, wherever
// the focus is in the window: the property sheet and every tabbed dialog
// read them here, before any control sees them, so a control that takes Tab
// or PgDn for itself (a list, an editor) never keeps them.

// The step `key` asks: 1 (the next page), -1 (the one before), 0 (none).
int PageTurnStep(const QKeyEvent& key);

// Shows the page `step` away from the current one, round either end, and
// gives the tab row the focus, showing which page came, as any property
// sheet does; Tab goes on into the page. A row of one page stays as it is.
void TurnTabs(QTabWidget& tabs, int step);

}  // namespace corvale
