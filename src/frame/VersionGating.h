#pragma once

#include <string>

namespace corvale {

// Runs the catalogue's checksum test on `cataloguePath`; when it fails, says
// so once in a message box and answers false.
bool VerifyCatalogueOrWarn(const std::string& cataloguePath);

}  // namespace corvale
