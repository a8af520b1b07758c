#pragma once

#include "console/SnapInModule.h"
#include "console/SnapInRegistry.h"

#include <memory>
#include <string>

namespace corvale {

// Runs a library's DllRegisterServer / DllUnregisterServer; false with
// `error` set when the library cannot be loaded or the call fails.
bool RegisterSnapInLibrary(const std::string& library, std::string& error);
bool UnregisterSnapInLibrary(const std::string& library, std::string& error);

// Loads a registered snap-in's library and makes its object through the
// library's DllGetClassObject. Libraries stay loaded for the life of the
// process, since objects and pages they made may outlive any one console.
std::unique_ptr<SnapIn> CreateRegisteredSnapIn(const SnapInRecord& record, std::string& error);

}  // namespace corvale
