#pragma once

// A modal dialog used in a real window under a window manager: `open`
// brings it up (a click, keys), and `use` gets it once the window manager
// has framed it and it is active; what `use` leaves open is cancelled.

#include "support/ModalPages.h"
#include "support/Pump.h"
#include "support/WindowPicture.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QTimer>

#include <functional>

namespace corvale::test {

// False when the dialog named `name` never came up framed and active; a
// modal dialog still up then is cancelled, so the test fails rather than
// waits.
inline bool UseFramedDialog(const std::function<void()>& open, const char* name,
                            const std::function<void(QDialog& dialog)>& use)
{
    bool used = false;
    bool gaveUp = false;
    QDeadlineTimer deadline(8000);
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (deadline.hasExpired()) {
            poll.stop();
            gaveUp = true;
            if (dialog)
                dialog->reject();
            return;
        }
        if (used || !dialog || dialog->objectName() != name || !Framed(*dialog) || !dialog->isActiveWindow())
            return;
        used = true;
        poll.stop();
        LetEventsRun(300);
        use(*dialog);
        if (dialog->isVisible())
            dialog->reject();
    });
    poll.start();
    open();
    WaitFor([&] { return used || gaveUp; }, 10000);
    Pump();
    return used;
}

}  // namespace corvale::test
