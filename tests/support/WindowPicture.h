#pragma once

// Saves a window as a user sees it, for the pictures in docs/screenshots.
// On X (scripts/screenshots.sh runs a window manager on a virtual screen) the
// picture is cut from the screen, title bar and frame included, once the
// window manager has framed, placed and activated the window and the picture
// has stopped changing; a window it never frames, or one a dialog is left
// open over, is not saved. On the tests' offscreen platform, which has no
// frames, the window's own drawing is saved. Each waits for the state it
// needs as long as the pictures may take in all, however loaded the machine.

#include "support/ActiveWindow.h"
#include "support/Pump.h"

#include <QApplication>
#include <QCursor>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDialog>
#include <QEventLoop>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <functional>

namespace corvale::test {

// When the picture programs give up waiting for a window's state: at the
// time scripts/screenshots.sh gives all its pictures together
// (CORVALE_PICTURES_DEADLINE, seconds since the epoch), else an hour after
// the program started. A loaded machine takes longer to reach each state
// but reaches it; only a fault waits until then.
inline int PicturePatience()
{
    static const QDeadlineTimer deadline = [] {
        bool given = false;
        const qint64 until = qEnvironmentVariable("CORVALE_PICTURES_DEADLINE").toLongLong(&given);
        return QDeadlineTimer(given ? until * 1000 - QDateTime::currentMSecsSinceEpoch() : 3600 * 1000);
    }();
    return static_cast<int>(qMax<qint64>(0, deadline.remainingTime()));
}

namespace picture_detail {

// The window with its frame as the screen shows it now; null when the
// window is not framed and active, or not whole on the screen. Active for
// the window manager too: openbox names the window in the screen's
// _NET_ACTIVE_WINDOW only once it has drawn its frame as the active
// window's.
inline QImage FramedOnScreen(QWidget& window)
{
    if (!Framed(window) || !ActiveForBoth(window))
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

// Looks until `look` finds what it waits for, every 150 ms, or until the
// patience is spent; false then. Between looks the program sleeps, leaving
// the processors to the X server and the window manager it waits for.
inline bool LookUntil(const std::function<bool()>& look, int patience)
{
    bool found = look();
    if (found)
        return true;
    QEventLoop loop;
    QTimer next;
    QObject::connect(&next, &QTimer::timeout, &loop, [&] {
        if (!found && look()) {
            found = true;
            loop.quit();
        }
    });
    QTimer::singleShot(patience, &loop, &QEventLoop::quit);
    next.start(150);
    loop.exec();
    return found;
}

// Whether three looks, each a while after the last, find the picture `shoot`
// takes the same (a null one is none) within the pictures' patience; `last`
// holds the last look's.
inline bool StandsStill(const std::function<QImage()>& shoot, QImage& last)
{
    int same = 0;
    return LookUntil(
        [&] {
            const QImage shot = shoot();
            same = !shot.isNull() && shot == last ? same + 1 : 0;
            last = shot;
            return same >= 2;
        },
        PicturePatience());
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
        WaitFor([&] { return window.windowHandle() && window.windowHandle()->isExposed(); }, PicturePatience());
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
    QImage last;
    if (!picture_detail::StandsStill([&] { return picture_detail::FramedOnScreen(window); }, last)) {
        qWarning("%s: not taken: %s", qPrintable(file),
                 !Framed(window)          ? "the window manager did not frame it"
                 : !ActiveForBoth(window) ? "the window manager did not activate it"
                 : last.isNull()          ? "the window is not whole on the screen"
                                          : "the window did not stand still");
        return false;
    }
    return picture_detail::Written(last, file);
}

// The whole screen of a virtual X server without a window manager (the
// console's pictures): saved once `ready` holds and three looks, each a
// while after the last, find the screen the same. False when it could not
// be taken; it then says so on stderr.
inline bool SaveScreenPicture(const QString& file, const std::function<bool()>& ready)
{
    QApplication::setCursorFlashTime(0);
    const auto shoot = [&] { return ready() ? QGuiApplication::primaryScreen()->grabWindow(0).toImage() : QImage(); };
    QImage last;
    if (!picture_detail::StandsStill(shoot, last)) {
        qWarning("%s: not taken: %s", qPrintable(file),
                 last.isNull() ? "its windows did not come up" : "the screen did not stand still");
        return false;
    }
    return picture_detail::Written(last, file);
}

// Whether the window stands on the screen.
inline bool Shown(const QWidget& window)
{
    return window.isVisible() && window.windowHandle() && window.windowHandle()->isExposed();
}

}  // namespace corvale::test
