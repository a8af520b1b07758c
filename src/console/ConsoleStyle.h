#pragma once

#include <QProxyStyle>

namespace corvale {

// The desktop's own style with the keyboard focus made plain: the control
// under the focus shows a dotted frame, black or white, whichever stands out
// from what it frames, however the focus came to it (Tab, a click, a dialog
// opening, Ctrl+Tab to another page): round the row under the focus of a
// list (a tree, a report list, a list box), selected or not, while the list
// has the focus; round a tab's caption, a button's, a box's or an option's
// label, and the field of a drop-down list; a text box's outline is drawn in
// that ink. Everything else is drawn as the desktop style draws it.
class ConsoleStyle : public QProxyStyle {
public:
    void polish(QWidget* widget) override;
    using QProxyStyle::polish;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;
};

// Makes ConsoleStyle the application's style, for every window the console
// and its snap-ins show.
void InstallConsoleStyle();

}  // namespace corvale
