#pragma once

#include <QDialog>

class QKeyEvent;

namespace corvale {

// What every dialog and property sheet of the console does with its keys:
// - Tab and Shift+Tab go round the window's controls in the order a form
//   declared for its own (TabOrder.h), else in reading order, from where
//   they stand (ReadingOrder.h): the tab row, then the page shown, then the
//   buttons; each control that takes the focus by Tab, shown and enabled,
//   once a round, round either end, however the focus came where it is; a
//   group of options is one stop, its chosen option (each option while none
//   is chosen);
// - as it opens, the first control in that order has the focus, unless the
//   form put it elsewhere;
// - a tab chosen by a click on its row leaves the focus on the row, as the
//   keys that turn the page do (PageTurnKeys); a tab whose page has no
//   control to take the focus leaves it on the row too;
// - Return and Enter press the push or tool button that has the focus, as
//   Space does; with the focus elsewhere they press the default button, and
//   Esc cancels, unless the dialog has neither (WithoutDefaultKeys).
class ConsoleDialog : public QDialog {
public:
    explicit ConsoleDialog(QWidget* parent = nullptr);
    ~ConsoleDialog() override;

    void setVisible(bool visible) override;

protected:
    // A dialog with no default or cancel button: Return and Esc do nothing
    // special, but for a push button that has the focus.
    void WithoutDefaultKeys() { m_defaultKeys = false; }

    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    QMetaObject::Connection m_focusWatch;
    bool m_defaultKeys = true;
};

}  // namespace corvale
