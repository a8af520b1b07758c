#pragma once

// Saves a window as a user sees it, for the pictures in docs/screenshots.
// On X (scripts/screenshots.sh runs a window manager on a virtual screen) the
// picture is cut from the screen, title bar and frame included, once the
// window manager has framed and placed the window; on the tests' offscreen
// platform, which has no frames, the window's own drawing is saved.

#include <QApplication>
#include <QCursor>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace corvale::test {

inline void LetEventsRun(int milliseconds)
{
    QDeadlineTimer deadline(milliseconds);
    while (!deadline.hasExpired())
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Whether the window manager has framed the shown window: it has a title bar.
inline bool Framed(QWidget& window)
{
    return window.windowHandle() && window.windowHandle()->isExposed() &&
           window.frameGeometry().top() < window.geometry().top();
}

inline bool SaveWindowPicture(QWidget& window, const QString& file)
{
    const bool onX = QGuiApplication::platformName() == QLatin1String("xcb");
    // The pointer rests in a corner, where it raises no balloon tip.
    if (onX)
        QCursor::setPos(window.screen()->geometry().bottomRight());
    // A window manager may pass over a window that is shown while another
    // settles: it is shown again then.
    for (int attempt = 0; attempt < 3; ++attempt) {
        window.show();
        window.raise();
        window.activateWindow();
        QDeadlineTimer ready(5000);
        while (!(onX ? Framed(window) : window.windowHandle() && window.windowHandle()->isExposed()) &&
               !ready.hasExpired())
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        if (!onX || Framed(window) || attempt == 2)
            break;
        window.hide();
        LetEventsRun(200);
    }
    if (!onX) {
        LetEventsRun(50);
        return window.grab().save(file);
    }
    // Drawn anew in its frame.
    LetEventsRun(300);
    const QRect frame = window.frameGeometry();
    return window.screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height()).save(file);
}

}  // namespace corvale::test
