#include "frame/ApplySequence.h"

#include "common/IniKeys.h"
#include "common/IniValues.h"
#include "common/ServerPaths.h"
#include "model/ConfigFile.h"
#include "model/DirectiveLimits.h"
#include "model/ModelErrors.h"
#include "platform/MessageBox.h"
#include "platform/ModelError.h"
#include "platform/ProgramFolder.h"
#include "platform/TextUtil.h"

#include <unordered_map>

namespace corvale {

namespace {

// A line's text as it stands now: a section line's is its tag's.
const std::string& CurrentText(const Directive& line)
{
    const DirectiveScope* tag = line.ScopeTag();
    return tag ? tag->DirScopeString() : line.DirectiveString();
}
const std::string& CurrentText(const Directive&& line) = delete;

// How many lines hold each text.
using LineTexts = std::unordered_map<std::string, int>;

// The words of a directive line or a section's opening tag as Apache
// reads them; false for any other line.
bool WordsOf(const Directive& line, std::string& name, std::vector<std::string>& words)
{
    if (const DirectiveScope* tag = line.ScopeTag()) {
        if (tag->DirScopeString().starts_with("</"))
            return false;
        name = tag->GetDirScopeName();
        for (std::int32_t i = 1; i <= tag->GetParamCount(); ++i)
            words.push_back(UnquotedParameter(tag->GetParam(static_cast<std::int16_t>(i))));
        return true;
    }
    if (line.GetType() != DirTypeDirective)
        return false;
    name = line.GetDirectiveName();
    for (std::int32_t i = 1; i <= line.GetParamCount(); ++i)
        words.push_back(UnquotedParameter(line.GetParam(static_cast<std::int16_t>(i))));
    return true;
}

// Why the server's Apache would refuse a line the save wrote: one whose
// text the lines it took the place of did not hold. A line left as it was,
// refused or not, is the file's and not the save's, and so is a text the
// save only moved from one line to another (a list written again whole).
std::string RefusalOfWrittenLines(const EditRecord::Lines& edited, ApacheLine apache)
{
    LineTexts replaced;
    for (const Directive* line : edited.replaced)
        ++replaced[CurrentText(*line)];
    for (const Directive* line : edited.written) {
        if (const auto held = replaced.find(CurrentText(*line)); held != replaced.end() && held->second > 0) {
            --held->second;
            continue;
        }
        std::string name;
        std::vector<std::string> words;
        if (!WordsOf(*line, name, words))
            continue;
        std::string refusal = WordsRefusal(name, words, apache);
        if (!refusal.empty())
            return refusal;
    }
    return {};
}

std::string Describe(const std::exception& error)
{
    if (const auto* model = dynamic_cast<const ModelError*>(&error))
        return model->Description();
    return error.what();
}

}  // namespace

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
    {
        // The lines the save writes are known as it writes them: what it
        // costs to judge them is the save's, not the file's.
        const EditRecord record(*model);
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
        if (refused.empty() && !apacheVersion.empty())
            refused = RefusalOfWrittenLines(record.Edited(), LineOfVersion(apacheVersion));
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
        model->WriteFileAndSnapshot();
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
    std::string version;
    try {
        if (model)
            version = GetServerVersion(ServerNameFromConfigPath(model->FileName()), IniPath(), ini::ApacheVersion.key);
    } catch (...) {
    }
    const ApplyOutcome outcome = ApplyConfigChanges(model, saveControls, &failure, version);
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
