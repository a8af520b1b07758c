#include "console/ConsoleMessageBox.h"
#include "console/ConsoleStyle.h"
#include "console/ConsoleWindow.h"
#include "console/HelpWindow.h"
#include "console/SnapInLoader.h"
#include "console/SnapInRegistry.h"
#include "snapin/CorvaleClassId.h"

#include <QApplication>

#include <cstdlib>
#include <filesystem>
#include <iostream>

namespace {

// Corvale's library sits beside the executable, wherever the program folder
// (CORVALE_HOME) is.
std::string LibraryBesideProgram()
{
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return (exe.parent_path() / corvale::kCorvaleLibraryName).string();
}

// Registers Corvale's snap-in on first start, and again when its record
// names a library that is gone (the program was moved).
void EnsureCorvaleRegistered()
{
    const auto record = corvale::FindSnapInRecord(corvale::kCorvaleClassId);
    std::error_code ec;
    if (record && std::filesystem::is_regular_file(record->library, ec))
        return;
    std::string error;
    if (!corvale::RegisterSnapInLibrary(LibraryBesideProgram(), error))
        corvale::ShowMessage("Corvale could not be registered: " + error, "Corvale", corvale::MsgButtons::Ok,
                             corvale::MsgIcon::Error);
}

bool IsSet(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value;
}

// Without a display server and without a platform chosen for Qt, the
// application object would abort with Qt's own complaint; say plainly what
// is needed instead.
bool HasDesktopSession()
{
    return IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY") || IsSet("QT_QPA_PLATFORM");
}

}  // namespace

int main(int argc, char** argv)
{
    if (!HasDesktopSession()) {
        std::cerr << "Corvale needs a graphical desktop session: neither DISPLAY nor WAYLAND_DISPLAY is set.\n";
        return 1;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName("Corvale");
    corvale::InstallConsoleStyle();
    corvale::InstallMessageDialog();
    corvale::InstallHelpWindow();
    EnsureCorvaleRegistered();
    corvale::ConsoleWindow window;
    window.LoadRegisteredSnapIns();
    window.show();
    return QApplication::exec();
}
