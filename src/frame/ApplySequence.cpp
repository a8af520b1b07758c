#include "frame/ApplySequence.h"

#include "common/ApacheVersions.h"
#include "common/ServerPaths.h"
#include "frame/FrameServices.h"
#include "model/ConfigFile.h"
#include "model/ModelErrors.h"
#include "model/WriteGate.h"
#include "platform/MessageBox.h"
#include "platform/ModelError.h"
#include "platform/TextUtil.h"

#include <optional>

namespace corvale {

namespace {

// Back to what the files hold, so that what the model shows meanwhile is
// what they hold.
void ReloadAfterFailure(ConfigFile& model)
{
    try {
        model.ReloadLatest();
    } catch (...) {
    }
}

// The form's save. A value refused is kept in `refused`; any other failure,
// answered by the save or thrown by the model or anything else, comes back
// as a failed result.
SaveResult RunSave(const std::function<SaveResult()>& saveControls, std::optional<std::string>& refused)
{
    if (!saveControls)
        return SaveResult::Saved();
    try {
        return saveControls();
    } catch (const ModelError& error) {
        if (error.Number() == ErrValueRefused) {
            refused = error.Description();
            return SaveResult::Saved();
        }
        return SaveResult::Failed(ErrorNumberText(error.Number(), error.Description()));
    } catch (const UnwritableValue& error) {
        refused = error.what();
        return SaveResult::Saved();
    } catch (const std::exception& error) {
        return SaveResult::Failed(error.what());
    } catch (...) {
        return SaveResult::Failed("An unknown failure");
    }
}

}  // namespace

ApplyOutcome ApplyConfigChanges(ConfigFile* model, const std::function<SaveResult()>& saveControls,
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
    std::optional<std::string> refused;
    const SaveResult saved = RunSave(saveControls, refused);
    // A save is whole or writes nothing: what it did before a refused value
    // or a failed step is not written either.
    if (refused || !saved.IsSaved()) {
        ReloadAfterFailure(*model);
        if (failure) {
            if (refused)
                *failure = *refused;
            else if (saved.IsSaid())
                failure->clear();
            else
                *failure = saved.What().empty() ? std::string("A step of the save failed") : saved.What();
        }
        return refused ? ApplyOutcome::SaveRefused : ApplyOutcome::SaveFailed;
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
        ReloadAfterFailure(*model);
        return ApplyOutcome::WriteFailed;
    }
    return ApplyOutcome::Written;
}

ApplyOutcome ApplyAndNotify(ConfigFile* model, const std::function<SaveResult()>& saveControls,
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
    case ApplyOutcome::SaveFailed:
        // Said once: a form that said its failure has nothing left to say.
        if (!failure.empty())
            ShowMessage(SaveFailedText(*model, failure), "Corvale", MsgButtons::Ok, MsgIcon::Error);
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

std::string SaveFailedText(const ConfigFile& model, const std::string& failed)
{
    return failed + ": your changes were not saved (server \"" + ServerNameFromConfigPath(model.FileName()) + "\").";
}

SaveResult WriteSayingFailure(const ConfigFile& model, const std::string& key, const std::function<bool()>& write)
{
    try {
        return write() ? SaveResult::Saved() : SaveResult::LineNotWritten(key);
    } catch (const ModelError& error) {
        if (error.Number() == ErrValueRefused)
            throw;
        ShowMessage(SaveFailedText(model, error.Description()), "Corvale", MsgButtons::Ok, MsgIcon::None);
        return SaveResult::FailureSaid();
    }
}

}  // namespace corvale
