#pragma once

#include <string>

namespace corvale {

// The folder that holds Corvale.ini, the catalogue, the server folders and help:
// the executable's folder, or CORVALE_HOME when that is set. Never ends in "/".
std::string ProgramFolder();

// ProgramFolder() + "/" + relative.
std::string ProgramPath(const std::string& relative);

// The INI path every caller passes: ProgramFolder() + "/Corvale.ini".
std::string IniPath();

}  // namespace corvale
