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
    if (!onX) {
        window.show();
        QDeadlineTimer exposed(5000);
        while (!(window.windowHandle() && window.windowHandle()->isExposed()) && !exposed.hasExpired())
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        LetEventsRun(50);
        return window.grab().save(file);
    }
    // The pointer rests in a corner, where it raises no balloon tip.
    QCursor::setPos(window.screen()->geometry().bottomRight());
    // A busy window manager may pass over a window, or frame it late: the
    // window is shown again until it stands framed and drawn.
    for (int attempt = 0; attempt < 4; ++attempt) {
        window.show();
        window.raise();
        window.activateWindow();
        QDeadlineTimer ready(5000);
        while (!Framed(window) && !ready.hasExpired())
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        LetEventsRun(800);
        const QRect frame = window.frameGeometry();
        if (Framed(window) && window.isVisible()) {
            const QPixmap shot = window.screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
            if (shot.size() == frame.size())
                return shot.save(file);
        }
        window.hide();
        LetEventsRun(500);
    }
    qWarning("%s: taken without a window manager's frame", qPrintable(file));
    window.show();
    LetEventsRun(300);
    return window.grab().save(file);
}

}  // namespace corvale::test
