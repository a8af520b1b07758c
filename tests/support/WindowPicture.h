#pragma once

// Saves a window as a user sees it, for the pictures in docs/screenshots.
// On X (scripts/screenshots.sh runs a window manager on a virtual screen) the
// picture is cut from the screen, title bar and frame included, once the
// window manager has framed, placed and activated the window and the picture
// has stopped changing; a window it never frames, or one a dialog is left
// open over, is not saved. On the tests' offscreen platform, which has no
// frames, the window's own drawing is saved. Each waits for the state it
// needs as long as the pictures may take in all, however loaded the machine.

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

#include <xcb/xcb.h>

#include <cstdlib>
#include <functional>
#include <memory>

namespace corvale::test {

// How long one step in real windows may take (a window framed, a key taken,
// a dialog up): long enough for a machine loaded far beyond its cores. A
// step waits for what it needs, so only a fault waits this long.
inline constexpr int kWindowPatience = 30000;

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

// Whether the window manager has framed the shown window: it has a title bar.
// Asked of the native window, which learns its frame from the window
// manager's every move of it; the widget learns it only when it moves.
inline bool Framed(QWidget& window)
{
    QWindow* handle = window.windowHandle();
    return handle && handle->isExposed() && handle->frameMargins().top() > 0;
}

namespace picture_detail {

// Whether the window manager has drawn the window's frame as the active
// window's: openbox names the window in the screen's _NET_ACTIVE_WINDOW only
// once it has drawn that frame, and the X server answers this program only
// after it has done what openbox asked before. Qt may find the window active
// a long while before that on a loaded machine.
inline bool FrameDrawnActive(const QWidget& window)
{
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return false;
    using Reply = std::unique_ptr<void, decltype(&std::free)>;
    static const xcb_atom_t activeWindow = [connection] {
        constexpr char name[] = "_NET_ACTIVE_WINDOW";
        const Reply reply(xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, sizeof name - 1, name), nullptr),
                          &std::free);
        return reply ? static_cast<xcb_intern_atom_reply_t*>(reply.get())->atom : xcb_atom_t(XCB_ATOM_NONE);
    }();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const Reply reply(
        xcb_get_property_reply(connection, xcb_get_property(connection, 0, root, activeWindow, XCB_ATOM_WINDOW, 0, 1),
                               nullptr),
        &std::free);
    auto* property = static_cast<xcb_get_property_reply_t*>(reply.get());
    return property && xcb_get_property_value_length(property) == int(sizeof(xcb_window_t)) &&
           *static_cast<const xcb_window_t*>(xcb_get_property_value(property)) == window.winId();
}

// The window with its frame as the screen shows it now; null when the
// window is not framed and active, or not whole on the screen.
inline QImage FramedOnScreen(QWidget& window)
{
    if (!window.isVisible() || !Framed(window) || !window.isActiveWindow() || !FrameDrawnActive(window))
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
                 !Framed(window) ? "the window manager did not frame it"
                 : !window.isActiveWindow() || !picture_detail::FrameDrawnActive(window)
                     ? "the window manager did not activate it"
                 : last.isNull()            ? "the window is not whole on the screen"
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
