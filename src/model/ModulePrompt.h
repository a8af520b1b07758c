#pragma once

#include "platform/MessageBox.h"

#include <string>

namespace corvale {

// Asks the user whether to load a missing module. The answer is one of the
// message box results; only Yes goes on to the modules dialog. The model
// asks through it and never shows a message box of its own: the dialogs
// hand it one (MessageBoxModulePrompt, dialogs/modules/ModulesDialogOpening.h).
class ModulePrompt {
public:
    virtual ~ModulePrompt() = default;
    virtual MsgResult Ask(const std::string& text, const std::string& title) = 0;
};

}  // namespace corvale
