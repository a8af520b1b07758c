/*
 * Maps each server dialog to its form name and opens it modally on a model and scope. Every dialog
 * but one is shown through ShowSettingsDialog, with the host's page as the last argument.
 */
#include "pages/server/ServerDialogs.h"

#include "console/PropertyPage.h"
#include "dialogs/headers_logs/CustomLogDialog.h"
#include "dialogs/headers_logs/LogDialogs.h"
#include "dialogs/headers_logs/ServerAliasesDialog.h"
#include "dialogs/mime_language/MimeConfigDialog.h"
#include "dialogs/modules/ModulesDialog.h"
#include "dialogs/server_tuning/AdvancedServerSettingsDialog.h"
#include "dialogs/server_tuning/EnvironmentVariablesDialog.h"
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
        // MimeConfig breaks out of the switch, so the one return after it serves MimeConfig and
        // also any value outside the enumerators.
        break;
    }
    return "frmMIMEConfig";
}

void OpenServerDialog(ServerDialog dialog, const DialogHost& host, ConfigFile* model, std::int32_t scopeNo)
{
    // With no model, nothing is shown, so no dialog is built on a null model.
    if (!model)
        return;
    switch (dialog) {
    case ServerDialog::Modules:
        ShowSettingsDialog<ModulesDialog>(host, model, scopeNo, host.page.data());
        return;
    case ServerDialog::Performance:
        ShowSettingsDialog<PerformanceDialog>(host, model, scopeNo, host.page.data());
        return;
    case ServerDialog::EnvironmentVariables:
        ShowSettingsDialog<EnvironmentVariablesDialog>(host, model, scopeNo, host.page.data());
        return;
    case ServerDialog::MimeConfig:
        // MimeConfig is opened through its own function rather than ShowSettingsDialog and is
        // passed no page argument.
        OpenMimeConfiguration(host, model, scopeNo);
        return;
    case ServerDialog::ServerAliases:
        ShowSettingsDialog<ServerAliasesDialog>(host, model, scopeNo, host.page.data());
        return;
    case ServerDialog::TransferLog:
        ShowSettingsDialog<TransferLogDialog>(host, model, scopeNo, host.page.data());
        return;
    case ServerDialog::ErrorLog:
        ShowSettingsDialog<ErrorLogDialog>(host, model, scopeNo, host.page.data());
        return;
    case ServerDialog::CookieLog:
        ShowSettingsDialog<CookieLogDialog>(host, model, scopeNo, host.page.data());
        return;
    case ServerDialog::CustomLog:
        ShowSettingsDialog<CustomLogDialog>(host, model, scopeNo, host.page.data());
        return;
    case ServerDialog::OtherSettings:
        ShowSettingsDialog<AdvancedServerSettingsDialog>(host, model, scopeNo, host.page.data());
        return;
    }
}

}  // namespace corvale
