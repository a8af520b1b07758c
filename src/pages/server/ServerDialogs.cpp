#include "pages/server/ServerDialogs.h"

#include "dialogs/mime_language/MimeConfigDialog.h"
#include "dialogs/server_tuning/EnvironmentVariablesDialog.h"
#include "dialogs/server_tuning/ModulesDialog.h"
#include "dialogs/server_tuning/PerformanceDialog.h"
#include "dialogs/headers_logs/LogDialogs.h"
#include "dialogs/headers_logs/ServerAliasesDialog.h"
#include "console/PropertyPage.h"
#include "dialogs/server_tuning/AdvancedServerSettingsDialog.h"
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
template <class Dialog>
void ShowOnScope(const DialogHost& host, ConfigFile* model, std::int32_t scopeNo)
{
    Dialog dialog(host, host.page.data());
    dialog.SetScope(model, scopeNo);
    ExecModal(dialog);
}

}  // namespace

void OpenServerDialog(ServerDialog dialog, const DialogHost& host, ConfigFile* model, std::int32_t scopeNo)
{
    if (!model)
        return;
    // A form not wired here yet opens nothing.
    switch (dialog) {
    case ServerDialog::Modules:
        ShowOnScope<ModulesDialog>(host, model, scopeNo);
        return;
    case ServerDialog::Performance:
        ShowOnScope<PerformanceDialog>(host, model, scopeNo);
        return;
    case ServerDialog::EnvironmentVariables:
        ShowOnScope<EnvironmentVariablesDialog>(host, model, scopeNo);
        return;
    case ServerDialog::MimeConfig:
        OpenMimeConfiguration(host, model, scopeNo);
        return;
    case ServerDialog::ServerAliases:
        ShowOnScope<ServerAliasesDialog>(host, model, scopeNo);
        return;
    case ServerDialog::TransferLog:
        ShowOnScope<TransferLogDialog>(host, model, scopeNo);
        return;
    case ServerDialog::ErrorLog:
        ShowOnScope<ErrorLogDialog>(host, model, scopeNo);
        return;
    case ServerDialog::CookieLog:
        ShowOnScope<CookieLogDialog>(host, model, scopeNo);
        return;
    case ServerDialog::OtherSettings:
        ShowOnScope<AdvancedServerSettingsDialog>(host, model, scopeNo);
        return;
    default:
        return;
    }
}

}  // namespace corvale
