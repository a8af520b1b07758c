#pragma once

#include "frame/FrameServices.h"

#include <cstdint>

namespace corvale {

class ConfigFile;

// The settings dialogs the server pages open on their own scope. Each is
// named by its form.
enum class ServerDialog {
    Modules,               // frmModules
    Performance,           // frmPerformance (its scope is the server level)
    ServerAliases,         // frmServerAliases
    EnvironmentVariables,  // frmEnvironmentVariables
    OtherSettings,         // frmOtherSettings
    TransferLog,           // frmTransferLog
    ErrorLog,              // frmErrorLog
    CookieLog,             // frmCookieLog
    CustomLog,             // frmCustomLog
    MimeConfig,            // frmMIMEConfig
};

const char* FormNameOf(ServerDialog dialog);

// Shows the dialog modally on the opener's model and scope; the dialog saves,
// writes and notifies on its own OK and Apply, so nothing is read back.
void OpenServerDialog(ServerDialog dialog, const DialogHost& host, ConfigFile* model, std::int32_t scopeNo);

}  // namespace corvale
