#pragma once

// A modal dialog used in a real window under a window manager: `open`
// brings it up (a click, keys), and `use` gets it once the window manager
// has framed it and it has the keyboard, so keys pressed then go to it; what
// `use` leaves open is cancelled, and the window it was over has the
// keyboard again before the test goes on.

#include "support/ActiveWindow.h"
#include "support/Pump.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QPointer>
#include <QTimer>

#include <functional>

namespace corvale::test {

// False when the dialog named `name` did not come up framed and active
// within the patience of real windows; a modal dialog still up then is
// cancelled, so the test fails rather than hangs.
inline bool UseFramedDialog(const std::function<void()>& open, const char* name,
                            const std::function<void(QDialog& dialog)>& use)
{
    bool used = false;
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
        if (used || !dialog || dialog->objectName() != name || !Framed(*dialog) || KeyboardWindow() != dialog)
            return;
        used = true;
        poll.stop();
        Pump();
        const QPointer<QWidget> under = dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
        use(*dialog);
        if (dialog->isVisible())
            dialog->reject();
        // Given back the keyboard in the window manager's time: a click or
        // a key before then would go nowhere, or lose its focus to the
        // activation that comes after it.
        if (under && under->isVisible() && !WaitFor([] { return KeyboardWindow() != nullptr; }, kWindowPatience))
            qWarning("%s closed, and no window got the keyboard back", *name ? name : "a message box");
    });
    poll.start();
    open();
    WaitFor([&] { return used || gaveUp; }, 2 * kWindowPatience);
    Pump();
    return used;
}

}  // namespace corvale::test
