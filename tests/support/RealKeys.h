#pragma once

// Keys pressed and released, and clicks, through the X server, as a keyboard
// and a mouse give them, for the tests that run in real windows under a
// window manager (tests/support/in_real_windows.sh). Each is given only once
// the window manager, the X server and Qt agree that the window it is meant
// for has the keyboard (the one clicked, for a click), so no activation
// still to come takes back the focus it gives; a key that reaches another
// window all the same is kept from it. Each returns once the program has
// taken what it was given and run what that queued, so the next step meets
// the state the last one left, however loaded the machine. What comes of it
// later (a dialog or a menu that opens) the test waits for.

#include "support/ActiveWindow.h"
#include "support/Pump.h"
#include "support/TestRun.h"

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

#include <xcb/xcb.h>

namespace corvale::test {

inline constexpr const char* kNeedsXdotool = "needs xdotool to press keys (scripts/deps.sh installs it)";

// A test that presses keys begins, in real windows:
//   if (!CanPressKeys())
//       GTEST_SKIP() << kNeedsXdotool;
inline bool CanPressKeys()
{
    return !QStandardPaths::findExecutable("xdotool").isEmpty();
}

// What a test pressing real keys lacks here, or nullptr; it begins:
//   if (const char* missing = MissingForRealKeys())
//       GTEST_SKIP() << missing;
inline const char* MissingForRealKeys()
{
    if (!InRealWindows())
        return kNeedsRealWindows;
    if (!CanPressKeys())
        return kNeedsXdotool;
    return nullptr;
}

// Counts, while it lives, the key releases the X server gives this program,
// whatever window they go to: Qt drops unseen the keys for a window that a
// modal dialog blocks, so its own key events cannot be counted. Until
// `releases` are counted, a key pressed in any window but `window` (and its
// menus), or while Qt would give it to another, is kept from the program and
// counted astray: the window the keys were meant for had the keyboard when
// they were given, but the X server gives a key to whatever window has it
// when the key comes. The keys pressed after those (in a dialog the last
// key opened, whose use runs before the call that opened it returns) are
// their own call's to judge.
class KeysTaken : public QAbstractNativeEventFilter {
public:
    KeysTaken(QWidget& window, int releases) : m_window(window), m_expected(releases)
    {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }

    bool All() const { return m_releases >= m_expected; }
    const QString& Astray() const { return m_astray; }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        // An X event's first byte is its kind (2, a key press; 3, a key
        // release); the top bit marks one another program sent.
        const auto* key = static_cast<const xcb_key_press_event_t*>(message);
        const int kind = key->response_type & 0x7f;
        if (kind == 3)
            ++m_releases;
        if (kind != 2 || All())
            return false;
        QWidget* popup = QApplication::activePopupWidget();
        QWidget* to = OwningWindow(QWidget::find(key->event));
        QWidget* qtGivesTo = popup ? OwningWindow(popup) : QApplication::activeWindow();
        if (to == &m_window && qtGivesTo == &m_window)
            return false;
        m_astray += QString(m_astray.isEmpty() ? "" : ", ") + WindowName(to == &m_window ? qtGivesTo : to);
        return true;
    }

private:
    QWidget& m_window;
    const int m_expected;
    int m_releases = 0;
    QString m_astray;
};

// Presses `keys` as xdotool names them ("Tab", "shift+F10", "alt+d"; several
// separated by blanks) in `window` (a menu or a drop-down list of it takes
// them while it is up), once the window manager, the X server and Qt all
// give it the keyboard, the program taking them as they come; false when
// some key did not reach it, or `window` did not get the keyboard. A key is
// always meant for a window: whichever window has the keyboard may be the
// one about to lose it.
[[nodiscard]] inline bool PressKeys(const QString& keys, QWidget* window)
{
    QWidget* const meant = OwningWindow(window);
    if (!meant) {
        qWarning("\"%s\" not pressed: no window named for it", qPrintable(keys));
        return false;
    }
    if (!WaitFor([&] { return KeysWindow() == meant; }, kWindowPatience)) {
        qWarning("\"%s\" not pressed: %s did not get the keyboard; %s has it", qPrintable(keys),
                 qPrintable(WindowName(meant)), qPrintable(WindowName(KeysWindow())));
        return false;
    }
    const QStringList chords = keys.split(' ', Qt::SkipEmptyParts);
    int releases = 0;
    for (const QString& chord : chords)
        releases += static_cast<int>(chord.count('+')) + 1;
    KeysTaken taken(*meant, releases);
    if (QProcess::execute("xdotool", QStringList{"key", "--clearmodifiers"} + chords) != 0)
        return false;
    const bool all = WaitFor([&] { return taken.All(); }, kWindowPatience);
    Pump();
    if (!taken.Astray().isEmpty())
        qWarning("\"%s\" meant for %s went to %s", qPrintable(keys), qPrintable(WindowName(meant)),
                 qPrintable(taken.Astray()));
    return all && taken.Astray().isEmpty();
}

// Presses each of `keys` in turn in `window` (as PressKeys does), once the
// program has taken the one before and run what it queued: a key that fills
// a list comes before the key that moves in it.
[[nodiscard]] inline bool PressKeysInTurn(const QString& keys, QWidget* window)
{
    for (const QString& key : keys.split(' ', Qt::SkipEmptyParts))
        if (!PressKeys(key, window))
            return false;
    return true;
}

// Clicks with the real mouse at `point` of `widget`, once its window has the
// keyboard (a menu or a drop-down list: once it is up, over the window it
// opened from, which has the keyboard); false when the click did not reach
// it, or the window did not get the keyboard.
[[nodiscard]] inline bool ClickAt(QWidget& widget, QPoint point)
{
    QWidget& window = *widget.window();
    QWidget* const owner = OwningWindow(&window);
    const bool popup = window.windowType() == Qt::Popup;
    const auto ready = [&] {
        return popup ? window.isVisible() && QApplication::activePopupWidget() == &window && KeysWindow() == owner
                     : KeyboardWindow() == &window;
    };
    if (!WaitFor(ready, kWindowPatience)) {
        qWarning("no click on %s: %s did not get the keyboard; %s has it", qPrintable(WindowName(&widget)),
                 qPrintable(WindowName(owner)), qPrintable(WindowName(KeyboardWindow())));
        return false;
    }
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

// Pastes into the text box with the focus in `window` (as PressKeys names
// it) through the box's own menu, opened by the Menu key at the mouse
// pointer, by its Paste ("p"), as a user pastes who does not use Ctrl+V;
// false when the menu did not come and go.
[[nodiscard]] inline bool PasteThroughMenu(QWidget* window)
{
    QWidget* const meant = OwningWindow(window);
    const auto menuUp = [&] {
        QWidget* popup = QApplication::activePopupWidget();
        return popup && OwningWindow(popup) == meant;
    };
    if (!PressKeys("Menu", window) || !WaitFor(menuUp, kWindowPatience))
        return false;
    return PressKeys("p", window) &&
           WaitFor([] { return QApplication::activePopupWidget() == nullptr; }, kWindowPatience);
}

}  // namespace corvale::test
