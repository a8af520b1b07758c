#pragma once

// Keys pressed and released, and clicks, through the X server, as a keyboard
// and a mouse give them, for the tests that run in real windows under a
// window manager (tests/support/in_real_windows.sh). Each is given only once
// the window manager and Qt agree on the window that has the keyboard (the
// one clicked, for a click), so no activation still to come takes back the
// focus it gives; and each returns once the program has taken what it was
// given and run what that queued, so the next step meets the state the last
// one left, however loaded the machine. What comes of it later (a dialog or
// a menu that opens) the test waits for.

#include "support/ActiveWindow.h"
#include "support/Pump.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QByteArray>
#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QObject>
#include <QPoint>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace corvale::test {

inline constexpr const char* kNeedsXdotool = "needs xdotool to press keys (scripts/deps.sh installs it)";

// A test that presses keys begins, in real windows:
//   if (!CanPressKeys())
//       GTEST_SKIP() << kNeedsXdotool;
inline bool CanPressKeys()
{
    return !QStandardPaths::findExecutable("xdotool").isEmpty();
}

// Counts, while it lives, the key releases the X server gives this program,
// whatever window they go to: Qt drops unseen the keys for a window that a
// modal dialog blocks, so its own key events cannot be counted.
class KeyReleasesTaken : public QAbstractNativeEventFilter {
public:
    KeyReleasesTaken() { QCoreApplication::instance()->installNativeEventFilter(this); }

    int Count() const { return m_count; }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        // An X event's first byte is its kind (3, a key release); the top
        // bit marks one another program sent.
        if (type == "xcb_generic_event_t" && (static_cast<const unsigned char*>(message)[0] & 0x7f) == 3)
            ++m_count;
        return false;
    }

private:
    int m_count = 0;
};

// Presses `keys` as xdotool names them ("Tab", "shift+F10", "alt+d"; several
// separated by blanks), the program taking them as they come; false when
// some key did not reach it, or no window of it got the keyboard.
[[nodiscard]] inline bool PressKeys(const QString& keys)
{
    if (!WaitFor([] { return KeyboardWindow() != nullptr; }, kWindowPatience))
        return false;
    const QStringList chords = keys.split(' ', Qt::SkipEmptyParts);
    int releases = 0;
    for (const QString& chord : chords)
        releases += static_cast<int>(chord.count('+')) + 1;
    KeyReleasesTaken taken;
    if (QProcess::execute("xdotool", QStringList{"key", "--clearmodifiers"} + chords) != 0)
        return false;
    const bool all = WaitFor([&] { return taken.Count() >= releases; }, kWindowPatience);
    Pump();
    return all;
}

// Presses each of `keys` in turn, once the program has taken the one before
// and run what it queued: a key that fills a list comes before the key that
// moves in it.
[[nodiscard]] inline bool PressKeysInTurn(const QString& keys)
{
    for (const QString& key : keys.split(' ', Qt::SkipEmptyParts))
        if (!PressKeys(key))
            return false;
    return true;
}

// Clicks with the real mouse at `point` of `widget`, once its window has the
// keyboard (a menu or a drop-down list: once it is up); false when the click
// did not reach it.
[[nodiscard]] inline bool ClickAt(QWidget& widget, QPoint point)
{
    QWidget& window = *widget.window();
    const bool popup = window.windowType() == Qt::Popup;
    if (!WaitFor([&] { return popup ? window.isVisible() : KeyboardWindow() == &window; }, kWindowPatience))
        return false;
    struct ReleaseSeen : QObject {
        bool seen = false;
        bool eventFilter(QObject*, QEvent* event) override
        {
            seen = seen || event->type() == QEvent::MouseButtonRelease;
            return false;
        }
    } release;
    widget.installEventFilter(&release);
    const QPoint at = widget.mapToGlobal(point);
    // xdotool's --sync waits for the pointer to leave where it stands, and
    // gives up only after 15 seconds when it stands at `at` already: a
    // second click on the same spot clicks without a move.
    const QStringList move{"mousemove", "--sync", QString::number(at.x()), QString::number(at.y())};
    const bool clicked =
        QProcess::execute("xdotool", (QCursor::pos() == at ? QStringList{} : move) + QStringList{"click", "1"}) == 0 &&
        WaitFor([&] { return release.seen; }, kWindowPatience);
    widget.removeEventFilter(&release);
    Pump();
    return clicked;
}

// Pastes into the text box with the focus through its own menu, opened by
// the Menu key at the mouse pointer, by its Paste ("p"), as a user pastes
// who does not use Ctrl+V; false when the menu did not come and go.
[[nodiscard]] inline bool PasteThroughMenu()
{
    if (!PressKeys("Menu") || !WaitFor([] { return QApplication::activePopupWidget() != nullptr; }, kWindowPatience))
        return false;
    return PressKeys("p") && WaitFor([] { return QApplication::activePopupWidget() == nullptr; }, kWindowPatience);
}

}  // namespace corvale::test
