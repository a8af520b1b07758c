#include "pages/server/ServerDialogs.h"

#include "dialogs/mime_language/MimeConfigDialog.h"
#include "dialogs/server_tuning/EnvironmentVariablesDialog.h"
#include "dialogs/server_tuning/ModulesDialog.h"
#include "dialogs/server_tuning/PerformanceDialog.h"
#include "frame/ModalDialogs.h"

namespace corvale {

const char* FormNameOf(ServerDialog dialog)
{
    switch (dialog) {
    case ServerDialog::Modules:
        return "frmModules";
    case ServerDialog::Performance:
        return "frmPerformance";
    case ServerDialog::ServerAliases:
        return "frmServerAliases";
    case ServerDialog::EnvironmentVariables:
        return "frmEnvironmentVariables";
    case ServerDialog::OtherSettings:
        return "frmOtherSettings";
    case ServerDialog::TransferLog:
        return "frmTransferLog";
    case ServerDialog::ErrorLog:
        return "frmErrorLog";
    case ServerDialog::CookieLog:
        return "frmCookieLog";
    case ServerDialog::CustomLog:
        return "frmCustomLog";
    case ServerDialog::MimeConfig:
        break;
    }
    return "frmMIMEConfig";
}

namespace {

// Modal on the opener's model and scope, as DeclareSettingsButton opens one.
template <typename Dialog>
void ShowServerDialogOn(const DialogHost& host, ConfigFile* model, std::int32_t scopeNo)
{
    Dialog shown(host);
    shown.SetScope(model, scopeNo);
    ExecModal(shown);
}

}  // namespace

void OpenServerDialog(ServerDialog dialog, const DialogHost& host, ConfigFile* model, std::int32_t scopeNo)
{
    if (!model)
        return;
    // A form not wired here yet opens nothing.
    switch (dialog) {
    case ServerDialog::Modules:
        ShowServerDialogOn<ModulesDialog>(host, model, scopeNo);
        return;
    case ServerDialog::Performance:
        ShowServerDialogOn<PerformanceDialog>(host, model, scopeNo);
        return;
    case ServerDialog::EnvironmentVariables:
        ShowServerDialogOn<EnvironmentVariablesDialog>(host, model, scopeNo);
        return;
    case ServerDialog::MimeConfig:
        OpenMimeConfiguration(host, model, scopeNo);
        return;
    default:
        return;
    }
}

}  // namespace corvale
