/*
 * Asks the snap-in for its console at each call, so a console attached after this object is built
 * is still found.
 */
#include "snapin/ShellConsole.h"

#include "console/Console.h"
#include "console/SnapIn.h"

namespace corvale {

Console* ShellConsole::Get() const
{
    return m_snapIn.TheConsole();
}

ScopeNode& ShellConsole::Root(Console& console) const
{
    return console.Root(m_snapIn);
}

QWidget* ShellConsole::DialogParent() const
{
    return Get() ? Get()->MainWindow() : nullptr;
}

}  // namespace corvale
