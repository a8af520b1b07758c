#pragma once

#include <functional>

class QWidget;

namespace corvale {

// Calls `open` when the user asks `widget`, which has the focus, for its
// context menu from the keyboard: with the Menu key (which the platform
// turns into a keyboard context-menu event) or with Shift+F10 (for which X
// sends no such event). The widget's own handling of either is left out.
void OnMenuKeys(QWidget& widget, std::function<void()> open);

}  // namespace corvale
