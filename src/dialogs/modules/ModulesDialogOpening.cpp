/*
 * Connects the modules dialog to the module check. Each EnsureModule function here builds a
 * launcher that opens ModulesDialog on the given model and scope, and a Yes/No message-box prompt.
 * It then hands both to the model-side check at ServerLevelNo.
 */
#include "dialogs/modules/ModulesDialogOpening.h"

#include "dialogs/modules/ModulesDialog.h"
#include "frame/DirectiveDialog.h"
#include "frame/ModalDialogs.h"
#include "model/ModulePresence.h"

namespace corvale {

void ModulesDialogLauncher::ShowModulesDialog(ConfigFile& model, std::int32_t scopeNo)
{
    ModulesDialog dialog(m_host, m_parent);
    dialog.SetScope(&model, scopeNo);
    // A parent that is a DirectiveDialog opens the dialog through its OpenModal. Any other parent,
    // or none, goes through ExecModal.
    if (auto* opener = dynamic_cast<DirectiveDialog*>(m_parent))
        opener->OpenModal(dialog);
    else
        ExecModal(dialog);
}

bool EnsureModuleLoaded(const DialogHost& host, QWidget* parent, ConfigFile& model, const std::string& moduleId)
{
    ModulesDialogLauncher launcher(host, parent);
    MessageBoxModulePrompt prompt;
    return EnsureModuleLoaded(model, moduleId, ServerLevelNo, launcher, prompt);
}

bool EnsureModuleFileLoaded(const DialogHost& host, QWidget* parent, ConfigFile& model,
                            const std::string& fileBaseName, const std::string& question)
{
    ModulesDialogLauncher launcher(host, parent);
    MessageBoxModulePrompt prompt;
    return AskUntilLoaded(
        model, [&] { return IsModuleFileLoaded(model, fileBaseName, ServerLevelNo); }, question, ServerLevelNo,
        launcher, prompt);
}

}  // namespace corvale
