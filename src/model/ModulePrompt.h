#pragma once

#include "platform/MessageBox.h"

#include <string>

namespace corvale {

// Asks the user whether to load a missing module. The answer is one of the
// message box results; only Yes goes on to the modules dialog.
class ModulePrompt {
public:
    virtual ~ModulePrompt() = default;
    virtual MsgResult Ask(const std::string& text, const std::string& title) = 0;
};

// The prompt as a Yes/No message box, without an icon, through the message
// box seam.
class MessageBoxModulePrompt final : public ModulePrompt {
public:
    MsgResult Ask(const std::string& text, const std::string& title) override
    {
        return ShowMessage(text, title, MsgButtons::YesNo, MsgIcon::None);
    }
};

}  // namespace corvale
