#pragma once

// Saves a window as a user sees it, for the pictures in docs/screenshots.
// On X (scripts/screenshots.sh runs a window manager on a virtual screen) the
// picture is cut from the screen, title bar and frame included, once the
// window manager has framed, placed and activated the window and the picture
// has stopped changing; a window it never frames, or one a dialog is left
// open over, is not saved. On the tests' offscreen platform, which has no
// frames, the window's own drawing is saved.

#include "support/Pump.h"

#include <QApplication>
#include <QCursor>
#include <QDeadlineTimer>
#include <QDialog>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace corvale::test {

// How long one step in real windows may take (a window framed, a key taken,
// a dialog up): long enough for a machine loaded far beyond its cores. A
// step waits for what it needs, so only a fault waits this long.
inline constexpr int kWindowPatience = 30000;

// Whether the window manager has framed the shown window: it has a title bar.
// Asked of the native window, which learns its frame from the window
// manager's every move of it; the widget learns it only when it moves.
inline bool Framed(QWidget& window)
{
    QWindow* handle = window.windowHandle();
    return handle && handle->isExposed() && handle->frameMargins().top() > 0;
}

namespace picture_detail {

// The window with its frame as the screen shows it now; null when the
// window is not framed and active, or not whole on the screen.
inline QImage FramedOnScreen(QWidget& window)
{
    if (!window.isVisible() || !Framed(window) || !window.isActiveWindow())
        return {};
    const QRect frame = window.windowHandle()->frameGeometry();
    const QPixmap shot = window.screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
    return shot.size() == frame.size() ? shot.toImage() : QImage();
}

// Whether `dialog` is shown over `window`: its owner, or an owner further
// up, is `window` or in it, and the window manager keeps it above that.
inline bool IsOver(const QWidget& dialog, const QWidget& window)
{
    if (&dialog == &window || !dialog.isVisible() || !qobject_cast<const QDialog*>(&dialog))
        return false;
    for (const QWidget* owner = dialog.parentWidget(); owner; owner = owner->parentWidget())
        if (owner->window() == &window)
            return true;
    return false;
}

// A dialog shown over `window`; null when there is none.
inline QWidget* DialogOver(const QWidget& window)
{
    for (QWidget* top : QApplication::topLevelWidgets())
        if (IsOver(*top, window))
            return top;
    return nullptr;
}

inline QString NameOf(const QWidget& window)
{
    return window.objectName().isEmpty() ? "\"" + window.windowTitle() + "\"" : window.objectName();
}


inline bool Written(const QImage& picture, const QString& file)
{
    if (picture.save(file))
        return true;
    qWarning("%s: not taken: it could not be written", qPrintable(file));
    return false;
}

}  // namespace picture_detail

// False when the picture could not be taken; it then says which, and why,
// on stderr.
inline bool SaveWindowPicture(QWidget& window, const QString& file)
{
    const bool onX = QGuiApplication::platformName() == QLatin1String("xcb");
    if (!onX) {
        window.show();
        WaitFor([&] { return window.windowHandle() && window.windowHandle()->isExposed(); }, kWindowPatience);
        Pump();
        return picture_detail::Written(window.grab().toImage(), file);
    }
    // The pointer rests in a corner, where it raises no balloon tip; a caret
    // that blinks would keep the picture from ever standing still.
    // A dialog left open over the window would be in its picture.
    if (QWidget* over = picture_detail::DialogOver(window)) {
        qWarning("%s: not taken: %s is open over it", qPrintable(file), qPrintable(picture_detail::NameOf(*over)));
        return false;
    }
    QCursor::setPos(window.screen()->geometry().bottomRight());
    QApplication::setCursorFlashTime(0);
    // A busy window manager may frame and activate a window late; once it
    // has, it draws the frame in a program of its own, so the picture is
    // taken once three looks at the screen, each a while after the last,
    // find it the same. A window shown again after it was hidden is not
    // activated again: keep it shown for its next picture.
    window.show();
    window.raise();
    window.activateWindow();
    if (!WaitFor([&] { return Framed(window) && window.isActiveWindow(); }, kWindowPatience)) {
        qWarning("%s: not taken: the window manager did not %s it", qPrintable(file),
                 Framed(window) ? "activate" : "frame");
        return false;
    }
    QImage last;
    int same = 0;
    QDeadlineTimer nextLook(0);
    const bool still = WaitFor(
        [&] {
            if (!nextLook.hasExpired())
                return false;
            nextLook.setRemainingTime(150);
            const QImage shot = picture_detail::FramedOnScreen(window);
            same = !shot.isNull() && shot == last ? same + 1 : 0;
            last = shot;
            return same >= 2;
        },
        kWindowPatience);
    if (!still) {
        qWarning("%s: not taken: the window did not stand framed, active and still", qPrintable(file));
        return false;
    }
    return picture_detail::Written(last, file);
}

}  // namespace corvale::test
