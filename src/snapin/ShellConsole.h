#pragma once

class QWidget;

namespace corvale {

class Console;
class ScopeNode;
class SnapIn;

// The console the shell was loaded into, as the shell's parts reach it. The
// console is attached to the snap-in only after the shell is built, so it is
// asked for at each use.
class ShellConsole {
public:
    explicit ShellConsole(const SnapIn& snapIn) : m_snapIn(snapIn) {}

    // Null until the console has loaded the shell.
    Console* Get() const;
    // The shell's root node in that console.
    ScopeNode& Root(Console& console) const;
    // The console's main window, which the shell's dialogs stand over; null
    // without a console.
    QWidget* DialogParent() const;

private:
    const SnapIn& m_snapIn;
};

}  // namespace corvale
