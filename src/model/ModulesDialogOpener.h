#pragma once

#include <cstdint>

namespace corvale {

class ConfigFile;

// Opens the modules dialog modally on one scope of the caller's model: the
// dialog edits that model in place (its OK and Apply reload it from the
// snapshot, save the listed modules, write the working copy and the
// snapshot) and returns when it closes, whatever button closed it.
class ModulesDialogOpener {
public:
    virtual ~ModulesDialogOpener() = default;
    virtual void ShowModulesDialog(ConfigFile& model, std::int32_t scopeNo) = 0;
};

}  // namespace corvale
