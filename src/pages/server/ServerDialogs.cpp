#include "pages/server/ServerDialogs.h"

#include "dialogs/headers_logs/LogDialogs.h"
#include "dialogs/headers_logs/ServerAliasesDialog.h"
#include "console/PropertyPage.h"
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
    // A form that is not wired yet opens nothing.
    switch (dialog) {
    case ServerDialog::ServerAliases:
        ShowOnScope<ServerAliasesDialog>(host, model, scopeNo);
        break;
    case ServerDialog::TransferLog:
        ShowOnScope<TransferLogDialog>(host, model, scopeNo);
        break;
    case ServerDialog::ErrorLog:
        ShowOnScope<ErrorLogDialog>(host, model, scopeNo);
        break;
    case ServerDialog::CookieLog:
        ShowOnScope<CookieLogDialog>(host, model, scopeNo);
        break;
    default:
        break;
    }
}

}  // namespace corvale
