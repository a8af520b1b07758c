#pragma once

#include "model/ModulePrompt.h"
#include "model/ModulesDialogOpener.h"

#include <cstdint>
#include <functional>
#include <string>

namespace corvale {

class ConfigFile;

// Whether a model loads an Apache module in one scope (ServerLevelNo for
// the server level). Only live LoadModule directive lines directly in that
// scope count (not comments, not lines of a nested section), and only those
// with a module identifier.

// A directive that changes which modules Apache has: LoadModule, AddModule
// or ClearModuleList (name ignoring case). Apache reads a module's
// directives only after such lines.
bool IsModuleLoadingDirective(const std::string& name);

// A module line of the scope names the identifier (trimmed, ignoring case).
bool IsModuleLoaded(const ConfigFile& model, const std::string& moduleId, std::int32_t scopeNo);

// A module line of the scope loads a file whose base name (the file name
// after its last "/", without what follows its first ".") is the given one
// (trimmed, ignoring case): "mod_logio" matches modules/mod_logio.so and
// /usr/lib/apache2/modules/mod_logio.so alike.
bool IsModuleFileLoaded(const ConfigFile& model, const std::string& fileBaseName, std::int32_t scopeNo);

// True when the module is loaded. Otherwise asks "<ID> is to be loaded, Do
// you wish to load it now ?"; any answer but Yes gives false; Yes opens the
// modules dialog on the model and scope and then tests again, asking again
// while the module is still missing.
bool EnsureModuleLoaded(ConfigFile& model, const std::string& moduleId, std::int32_t scopeNo,
                        ModulesDialogOpener& dialog, ModulePrompt& prompt);

// The loop under both: while `isLoaded` is false, asks `question`; any answer
// but Yes gives false, Yes opens the modules dialog on the scope and tests
// again.
bool AskUntilLoaded(ConfigFile& model, const std::function<bool()>& isLoaded, const std::string& question,
                    std::int32_t scopeNo, ModulesDialogOpener& dialog, ModulePrompt& prompt);

}  // namespace corvale
