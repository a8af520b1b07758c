#pragma once

// A modal dialog used in a real window under a window manager: `open`
// brings it up (a click, keys), and `use` gets it once the window manager
// has framed it and it has the keyboard, so keys pressed then go to it; what
// `use` leaves open is cancelled, and the window it was over (the top modal
// dialog left, when one is) has the keyboard again before the test goes on.

#include "support/ActiveWindow.h"
#include "support/Pump.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QPointer>
#include <QTimer>

#include <functional>

namespace corvale::test {

// False when the dialog named `name` (a message box: "") did not come up
// framed and active within the patience of real windows, or the window it
// was over did not get the keyboard back; a modal dialog still up then is
// cancelled, so the test fails rather than hangs. The dialog used is one
// `open` brought up, not the modal dialog up before.
inline bool UseFramedDialog(const std::function<void()>& open, const char* name,
                            const std::function<void(QDialog& dialog)>& use)
{
    const QPointer<QWidget> before = QApplication::activeModalWidget();
    bool used = false;
    bool givenBack = true;
    bool gaveUp = false;
    QDeadlineTimer deadline(kWindowPatience);
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (deadline.hasExpired()) {
            poll.stop();
            gaveUp = true;
            QWidget* active = QApplication::activeWindow();
            qWarning("%s did not come up framed and active; the modal dialog up: %s%s%s; the active window: %s", name,
                     dialog ? qPrintable(dialog->objectName()) : "none",
                     dialog && !Framed(*dialog) ? ", not framed" : "",
                     dialog && !dialog->isActiveWindow()  ? ", not active"
                     : dialog && !ActiveForBoth(*dialog) ? ", not active for the window manager"
                                                          : "",
                     active ? qPrintable(active->objectName()) : "none");
            if (dialog)
                dialog->reject();
            return;
        }
        if (used || !dialog || dialog == before || dialog->objectName() != name || !Framed(*dialog) ||
            KeyboardWindow() != dialog)
            return;
        used = true;
        poll.stop();
        Pump();
        const QPointer<QWidget> under = dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
        use(*dialog);
        if (dialog->isVisible())
            dialog->reject();
        // Given back the keyboard in the window manager's time: a click or
        // a key before then would go nowhere, or to another window, or lose
        // its focus to the activation that comes after it.
        const QPointer<QWidget> back =
            QApplication::activeModalWidget() ? QApplication::activeModalWidget() : under.data();
        if (back && back->isVisible() && !WaitFor([&] { return back && KeyboardWindow() == back; }, kWindowPatience)) {
            givenBack = false;
            qWarning("%s closed, and %s did not get the keyboard back; %s has it", *name ? name : "a message box",
                     qPrintable(WindowName(back)), qPrintable(WindowName(KeyboardWindow())));
        }
    });
    poll.start();
    open();
    WaitFor([&] { return used || gaveUp; }, 2 * kWindowPatience);
    Pump();
    return used && givenBack;
}

}  // namespace corvale::test
