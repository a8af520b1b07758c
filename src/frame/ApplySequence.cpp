#include "frame/ApplySequence.h"

#include "common/ApacheVersions.h"
#include "common/ServerPaths.h"
#include "model/ConfigFile.h"
#include "model/ModelErrors.h"
#include "model/WriteGate.h"
#include "platform/MessageBox.h"
#include "platform/ModelError.h"
#include "platform/TextUtil.h"

namespace corvale {

ApplyOutcome ApplyConfigChanges(ConfigFile* model, const std::function<bool()>& saveControls,
                                std::string* failure, const std::string& apacheVersion)
{
    if (!model)
        return ApplyOutcome::NoScope;
    try {
        // The model loads only a whole snapshot; a working copy edited
        // outside Corvale since is what the user's edits go onto.
        if (!model->ReloadLatest())
            return ApplyOutcome::ReloadFailed;
    } catch (...) {
        return ApplyOutcome::ReloadFailed;
    }
    std::string refused;
    try {
        if (saveControls)
            saveControls();
    } catch (const ModelError& error) {
        // A save that stops part-way on any other failure still leaves a
        // whole model to write.
        if (error.Number() == ErrValueRefused)
            refused = error.Description();
    } catch (const UnwritableValue& error) {
        refused = error.what();
    } catch (...) {
    }
    if (!refused.empty()) {
        // A value that could not be written as typed is said, and nothing
        // of the save is written: the model goes back to what the files
        // hold, so that what it shows meanwhile is what they hold.
        try {
            model->ReloadLatest();
        } catch (...) {
        }
        if (failure)
            *failure = refused;
        return ApplyOutcome::SaveRefused;
    }
    // Whatever the save wrote, and however, the gate judges it by what it
    // finds changed in the model.
    const GateResult written =
        WriteThroughGate(*model, apacheVersion.empty() ? DeclaredApache(*model) : LineOfVersion(apacheVersion));
    if (failure)
        *failure = written.said;
    switch (written.outcome) {
    case GateOutcome::Written:
        break;
    case GateOutcome::Refused:
        return ApplyOutcome::SaveRefused;
    case GateOutcome::WriteFailed:
        return ApplyOutcome::WriteFailed;
    }
    return ApplyOutcome::Written;
}

ApplyOutcome ApplyAndNotify(ConfigFile* model, const std::function<bool()>& saveControls,
                            const DialogHost& host)
{
    std::string failure;
    const ApplyOutcome outcome = ApplyConfigChanges(model, saveControls, &failure);
    switch (outcome) {
    case ApplyOutcome::Written:
        NotifyRefresh(host);
        break;
    case ApplyOutcome::NoScope:
        break;
    case ApplyOutcome::ReloadFailed:
        ShowMessage("The saved state of server \"" + ServerNameFromConfigPath(model->FileName()) +
                        "\" could not be read back, so your changes were not saved and the configuration file was "
                        "left as it was. Close these properties and open them again.",
                    "Corvale", MsgButtons::Ok, MsgIcon::Error);
        break;
    case ApplyOutcome::SaveRefused:
    case ApplyOutcome::WriteFailed:
        SayNotWritten(*model, failure);
        break;
    }
    return outcome;
}

void SayNotWritten(const ConfigFile& model, const std::string& failure)
{
    ShowMessage((failure.empty() ? std::string("Error while writing to the configuration file") : failure) +
                    " (server \"" + ServerNameFromConfigPath(model.FileName()) + "\").",
                "Corvale", MsgButtons::Ok, MsgIcon::Error);
}

bool WriteSayingFailure(const std::function<bool()>& write)
{
    try {
        return write();
    } catch (const ModelError& error) {
        if (error.Number() == ErrValueRefused)
            throw;
        ShowMessage(error.Description(), "", MsgButtons::Ok, MsgIcon::None);
        return false;
    }
}

}  // namespace corvale
