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

// The form's save: what it throws (a value refused, the model's failure or
// any other) becomes its result here, for every form alike.
Result RunSave(const std::function<Result()>& saveControls)
{
    if (!saveControls)
        return Result::Done();
    try {
        return saveControls();
    } catch (...) {
        return ResultOfCurrentException();
    }
}

// The model's words for a reload that failed, where they tell more than
// that the files could not be read back: its generic texts say no more.
std::string ReasonOf(const ModelError& error)
{
    const std::string& described = error.Description();
    return described == kTextDeSerialize || described == kTextConfigRead ? std::string() : described;
}

}  // namespace

Result ResultOfCurrentException(MisquotedSaid misquoted)
{
    try {
        throw;
    } catch (const MisquotedValue& refused) {
        return Result::Refused(misquoted == MisquotedSaid::InAnEntry ? refused.InAnEntry()
                                                                     : std::string(refused.what()));
    } catch (const UnwritableValue& refused) {
        return Result::Refused(refused.what());
    } catch (const ModelError& error) {
        if (error.Number() == ErrValueRefused)
            return Result::Refused(error.Description());
        return Result::Failed(error.Description());
    } catch (const std::exception& error) {
        return Result::Failed(error.what());
    } catch (...) {
        return Result::Failed("An unknown failure");
    }
}

Result ReloadBeforeEdit(ConfigFile& model)
{
    try {
        if (model.ReloadLatest())
            return Result::Done();
    } catch (const ModelError& error) {
        return Result::Failed(ReasonOf(error));
    } catch (...) {
    }
    return Result::Failed({});
}

std::string CouldNotBeReadBack(std::string reason)
{
    if (reason.empty())
        return "could not be read back";
    // Set in brackets inside a sentence: its own full stop goes.
    if (reason.ends_with('.'))
        reason.pop_back();
    return "could not be read back (" + reason + ")";
}

ApplyOutcome ApplyConfigChanges(ConfigFile* model, const std::function<Result()>& saveControls,
                                std::string* failure, const std::string& apacheVersion)
{
    if (!model)
        return ApplyOutcome::NoScope;
    // The model loads only a whole snapshot; a working copy edited outside
    // Corvale since is what the user's edits go onto.
    if (const Result reloaded = ReloadBeforeEdit(*model); !reloaded.IsDone()) {
        if (failure)
            *failure = reloaded.Said();
        return ApplyOutcome::ReloadFailed;
    }
    const Result saved = RunSave(saveControls);
    // A save is whole or writes nothing: what it did before a refused value
    // or a failed step is not written either.
    if (saved.IsRefused() || saved.IsFailed()) {
        ReloadAfterFailure(*model);
        if (failure)
            *failure = saved.Said().empty() ? std::string("A step of the save failed") : saved.Said();
        return saved.IsRefused() ? ApplyOutcome::SaveRefused : ApplyOutcome::SaveFailed;
    }
    // Whatever the save wrote, and however, the gate judges it by what it
    // finds changed in the model; refused, it wrote nothing and reloaded the
    // model.
    const Result written =
        apacheVersion.empty() ? WriteThroughGate(*model) : WriteThroughGate(*model, LineOfVersion(apacheVersion));
    if (failure)
        *failure = written.Said();
    if (written.IsRefused())
        return ApplyOutcome::SaveRefused;
    if (written.IsFailed()) {
        ReloadAfterFailure(*model);
        return ApplyOutcome::WriteFailed;
    }
    return ApplyOutcome::Written;
}

ApplyOutcome ApplyAndNotify(ConfigFile* model, const std::function<Result()>& saveControls,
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
        ShowMessage("The saved state of server \"" + ServerNameFromConfigPath(model->FileName()) + "\" " +
                        CouldNotBeReadBack(failure) +
                        ", so your changes were not saved and the configuration file was left as it was. Close "
                        "these properties and open them again.",
                    "Corvale", MsgButtons::Ok, MsgIcon::Error);
        break;
    case ApplyOutcome::SaveRefused:
    case ApplyOutcome::WriteFailed:
        SayNotWritten(*model, failure);
        break;
    case ApplyOutcome::SaveFailed:
        ShowMessage(SaveFailedText(*model, failure), "Corvale", MsgButtons::Ok, MsgIcon::Error);
        break;
    }
    return outcome;
}

void SayNotWritten(const ConfigFile& model, const std::string& failure)
{
    ShowMessage(NotWrittenText(model, failure), "Corvale", MsgButtons::Ok, MsgIcon::Error);
}

std::string NotWrittenText(const ConfigFile& model, const std::string& failure)
{
    return (failure.empty() ? std::string(kTextConfigWrite) : failure) + " (server \"" +
           ServerNameFromConfigPath(model.FileName()) + "\").";
}

std::string SaveFailedText(const ConfigFile& model, const std::string& failed)
{
    return failed + ": your changes were not saved (server \"" + ServerNameFromConfigPath(model.FileName()) + "\").";
}

Result SavedIntoScope(const ConfigFile& model, std::int32_t scopeNo, Result saved)
{
    if (!saved.IsFailed() || scopeNo < 1)
        return saved;
    const Directive* section = model.FindDirective(scopeNo);
    if (section && section->GetType() == DirTypeSection)
        return saved;
    return Result::Failed(kSectionGoneText);
}

}  // namespace corvale
