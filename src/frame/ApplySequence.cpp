#include "frame/ApplySequence.h"

#include "common/ServerPaths.h"
#include "model/ConfigFile.h"
#include "model/ModelErrors.h"
#include "platform/MessageBox.h"
#include "platform/ModelError.h"
#include "platform/TextUtil.h"

namespace corvale {

namespace {

std::string Describe(const std::exception& error)
{
    if (const auto* model = dynamic_cast<const ModelError*>(&error))
        return model->Description();
    return error.what();
}

}  // namespace

ApplyOutcome ApplyConfigChanges(ConfigFile* model, const std::function<bool()>& saveControls,
                                std::string* failure)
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
    try {
        // A save that changed no line leaves the working copy as it is,
        // in whatever layout it has (one Corvale has not written yet keeps
        // its blank lines and indentation).
        if (!model->IsAsLoaded())
            model->WriteFile();
        model->Serialize();
    } catch (const std::exception& error) {
        if (failure)
            *failure = Describe(error);
        return ApplyOutcome::WriteFailed;
    } catch (...) {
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
        ShowMessage((failure.empty() ? std::string("Error while writing to the configuration file") : failure) +
                        " (server \"" + ServerNameFromConfigPath(model->FileName()) + "\").",
                    "Corvale", MsgButtons::Ok, MsgIcon::Error);
        break;
    }
    return outcome;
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
