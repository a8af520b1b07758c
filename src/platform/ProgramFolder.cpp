/*
 * Finds the program folder anew on each call: CORVALE_HOME when it is set and not empty, otherwise
 * the folder of the executable that /proc/self/exe links to, otherwise the working directory.
 */
#include "platform/ProgramFolder.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace corvale {

std::string ProgramFolder()
{
    // Read each time: tests point CORVALE_HOME at a temporary folder per case.
    if (const char* home = std::getenv("CORVALE_HOME"); home && *home) {
        std::string folder = home;
        // Trailing slashes are removed but a lone "/" stays: "/opt/c//" gives "/opt/c".
        while (folder.size() > 1 && folder.back() == '/')
            folder.pop_back();
        return folder;
    }
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec)
        return std::filesystem::current_path(ec).string();
    return exe.parent_path().string();
}

std::string ProgramPath(const std::string& relative)
{
    return ProgramFolder() + "/" + relative;
}

std::string IniPath()
{
    return ProgramPath("Corvale.ini");
}

}  // namespace corvale
