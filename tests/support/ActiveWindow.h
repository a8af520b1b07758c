#pragma once

// Which window has the keyboard, in real windows under a window manager
// (tests/support/in_real_windows.sh). The window manager, the X server and
// Qt each learn it in their own time: on a loaded machine a dialog a
// message box closed over is active again for one a long while before the
// others, and the activation that comes last gives the focus back to the
// control the window last had it on, over what a click or a key did in
// between. A test's click or key waits until all agree on the window it is
// about to use.

#include "support/Pump.h"

#include <QApplication>
#include <QGuiApplication>
#include <QString>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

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

// This program's connection to the X server; null off X.
inline xcb_connection_t* XConnection()
{
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

using XReply = std::unique_ptr<void, decltype(&std::free)>;

// The window the window manager holds active (the screen's
// _NET_ACTIVE_WINDOW); XCB_WINDOW_NONE when it holds none, or off X. The X
// server answers only after it has done what the window manager asked
// before.
inline xcb_window_t WindowManagersActiveWindow()
{
    xcb_connection_t* connection = XConnection();
    if (!connection)
        return XCB_WINDOW_NONE;
    static const xcb_atom_t activeWindow = [connection] {
        constexpr char name[] = "_NET_ACTIVE_WINDOW";
        const XReply reply(
            xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, sizeof name - 1, name), nullptr),
            &std::free);
        return reply ? static_cast<xcb_intern_atom_reply_t*>(reply.get())->atom : xcb_atom_t(XCB_ATOM_NONE);
    }();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const XReply reply(
        xcb_get_property_reply(connection, xcb_get_property(connection, 0, root, activeWindow, XCB_ATOM_WINDOW, 0, 1),
                               nullptr),
        &std::free);
    auto* property = static_cast<xcb_get_property_reply_t*>(reply.get());
    if (!property || xcb_get_property_value_length(property) != int(sizeof(xcb_window_t)))
        return XCB_WINDOW_NONE;
    return *static_cast<const xcb_window_t*>(xcb_get_property_value(property));
}

// The window the X server gives the keyboard's keys to now (its input
// focus); XCB_WINDOW_NONE when none, or off X. Qt learns it only from the
// events still on their way to it.
inline xcb_window_t XInputFocus()
{
    xcb_connection_t* connection = XConnection();
    if (!connection)
        return XCB_WINDOW_NONE;
    const XReply reply(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr), &std::free);
    return reply ? static_cast<xcb_get_input_focus_reply_t*>(reply.get())->focus : xcb_window_t(XCB_WINDOW_NONE);
}

// Whether the window manager and Qt both hold the shown `window` active
// (offscreen, where Qt alone activates windows, whether Qt does).
inline bool ActiveForBoth(const QWidget& window)
{
    if (!window.isVisible() || QApplication::activeWindow() != &window)
        return false;
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return true;
    return window.internalWinId() != 0 && WindowManagersActiveWindow() == window.internalWinId();
}

// The window a key pressed now goes to, once the window manager, the X
// server and Qt agree on it: the one all hold active, which is the top modal
// dialog when one is up. Null while they do not agree.
inline QWidget* KeyboardWindow()
{
    QWidget* active = QApplication::activeWindow();
    if (!active || !ActiveForBoth(*active))
        return nullptr;
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != active)
        return nullptr;
    if (QGuiApplication::platformName() == QLatin1String("xcb") && XInputFocus() != active->internalWinId())
        return nullptr;
    return active;
}

// The window `widget` is used in: its own window, or for a menu or a
// drop-down list, the window it opened from, which keeps the keyboard while
// the popup takes its keys.
inline QWidget* OwningWindow(QWidget* widget)
{
    QWidget* window = widget ? widget->window() : nullptr;
    while (window && window->windowType() == Qt::Popup && window->parentWidget())
        window = window->parentWidget()->window();
    return window;
}

// A window as the messages of the window tests name it.
inline QString WindowName(const QWidget* window)
{
    return !window                          ? QString("no window of this program")
           : window->objectName().isEmpty() ? QString(window->metaObject()->className())
                                            : window->objectName();
}

// The window of this program a key pressed now goes to (to its menu or
// drop-down list, when one is up), once all agree on it; null while they do
// not.
inline QWidget* KeysWindow()
{
    QWidget* window = KeyboardWindow();
    QWidget* popup = QApplication::activePopupWidget();
    return window && (!popup || OwningWindow(popup) == window) ? window : nullptr;
}

}  // namespace corvale::test
