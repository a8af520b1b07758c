#pragma once

#include "frame/FrameServices.h"
#include "model/ModulePrompt.h"
#include "model/ModulesDialogOpener.h"
#include "platform/MessageBox.h"

#include <cstdint>
#include <string>

class QWidget;

namespace corvale {

class ConfigFile;

// The modules dialog as EnsureModuleLoaded opens it: modally over `parent`
// (a directive dialog is activated again when it closes), on the model and
// scope it is handed.
class ModulesDialogLauncher final : public ModulesDialogOpener {
public:
    ModulesDialogLauncher(DialogHost host, QWidget* parent) : m_host(std::move(host)), m_parent(parent) {}
    void ShowModulesDialog(ConfigFile& model, std::int32_t scopeNo) override;

private:
    DialogHost m_host;
    QWidget* m_parent;
};

// The question of EnsureModuleLoaded as a Yes/No message box without an
// icon.
class MessageBoxModulePrompt final : public ModulePrompt {
public:
    MsgResult Ask(const std::string& text, const std::string& title) override
    {
        return ShowMessage(text, title, MsgButtons::YesNo, MsgIcon::None);
    }
};

// What a page or dialog calls when a setting needs a module: true when the
// server level of `model` loads it, possibly after the user said Yes to the
// question and loaded it in the modules dialog; false when the user declined.
bool EnsureModuleLoaded(const DialogHost& host, QWidget* parent, ConfigFile& model, const std::string& moduleId);

// The same for a module known by its file ("mod_logio"), with the caller's
// own question.
bool EnsureModuleFileLoaded(const DialogHost& host, QWidget* parent, ConfigFile& model,
                            const std::string& fileBaseName, const std::string& question);

}  // namespace corvale
