#pragma once

// The modules dialog as a user answers a module question with it: a module
// added with its file, then OK.

#include "dialogs/modules/ModulesDialog.h"
#include "support/EntryAnswer.h"
#include "support/PageDriver.h"

#include <QPushButton>

#include <string>

namespace corvale::test {

inline ModalScript::Action LoadModuleInDialog(ModalScript& modals, std::string moduleId, std::string file)
{
    return [&modals, moduleId = std::move(moduleId), file = std::move(file)](QDialog& shown) {
        auto& modules = dynamic_cast<ModulesDialog&>(shown);
        modals.Then(FillAndOk({{"txtModuleName", moduleId}, {"txtFilePath", file}}));
        ControlOf<QPushButton>(modules, "cmdLDAddModule")->click();
        ControlOf<QPushButton>(modules, "cmdOk")->click();
    };
}

}  // namespace corvale::test
