#pragma once

// Keys pressed and released through the X server, as a keyboard does, for
// the tests that run in real windows under a window manager
// (tests/support/in_real_windows.sh). `keys` as xdotool names them
// ("Tab", "shift+F10", "alt+d"), several separated by blanks.

#include "support/WindowPicture.h"

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

namespace corvale::test {

inline bool CanPressKeys()
{
    return !QStandardPaths::findExecutable("xdotool").isEmpty();
}

inline void PressKeys(const QString& keys)
{
    QStringList arguments{"key", "--clearmodifiers"};
    arguments << keys.split(' ', Qt::SkipEmptyParts);
    QProcess::execute("xdotool", arguments);
}

// Presses each of `keys` in turn, letting the program take each before the
// next.
inline void PressKeysInTurn(const QString& keys, int milliseconds = 200)
{
    for (const QString& key : keys.split(' ', Qt::SkipEmptyParts)) {
        PressKeys(key);
        LetEventsRun(milliseconds);
    }
}

}  // namespace corvale::test
