#include "pages/server/ServerDialogs.h"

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

void OpenServerDialog(ServerDialog dialog, const DialogHost& host, ConfigFile* model, std::int32_t scopeNo)
{
    if (!model)
        return;
    if (dialog == ServerDialog::OtherSettings) {
        AdvancedServerSettingsDialog advanced(host);
        advanced.SetScope(model, scopeNo);
        ExecModal(advanced);
        return;
    }
    // The dialogs are wired here as they land (src/dialogs/server_tuning for
    // modules, performance, environment and other settings;
    // src/dialogs/headers_logs for server aliases and the four logs;
    // src/dialogs/mime_language for the MIME configuration). Until
    // then a button opens nothing.
    (void)dialog;
    (void)host;
    (void)scopeNo;
}

}  // namespace corvale
