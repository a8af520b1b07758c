#pragma once

// The console's application style (as the program's main installs it) for
// as long as the object lives; the style before it afterwards.

#include "console/ConsoleStyle.h"

#include <QApplication>
#include <QString>
#include <QStyle>

namespace corvale::test {

class WithConsoleStyle {
public:
    WithConsoleStyle() : m_before(QApplication::style()->name()) { InstallConsoleStyle(); }
    ~WithConsoleStyle() { QApplication::setStyle(m_before); }
    WithConsoleStyle(const WithConsoleStyle&) = delete;
    WithConsoleStyle& operator=(const WithConsoleStyle&) = delete;

private:
    QString m_before;
};

}  // namespace corvale::test
