#pragma once

#include <QProxyStyle>

namespace corvale {

// The desktop's own style with the keyboard focus made plain on lists: the
// row under the focus of a list (a tree, a report list, a list box) shows a
// dotted frame that stands out from the row, selected or not, while the list
// has the focus. Everything else is drawn as the desktop style draws it.
class ConsoleStyle : public QProxyStyle {
public:
    void polish(QWidget* widget) override;
    using QProxyStyle::polish;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
};

// Makes ConsoleStyle the application's style, for every window the console
// and its snap-ins show.
void InstallConsoleStyle();

}  // namespace corvale
