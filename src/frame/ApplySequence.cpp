#include "frame/ApplySequence.h"

#include "common/FileHelpers.h"
#include "model/ConfigFile.h"
#include "model/ModelErrors.h"
#include "platform/AtomicFile.h"
#include "platform/MessageBox.h"
#include "platform/ModelError.h"
#include "platform/TextUtil.h"

#include <cstdint>
#include <unordered_set>
#include <vector>

namespace corvale {

namespace {

// The snapshot's record: number and parent (signed 32-bit), text length
// (unsigned 16-bit), all little-endian, then the text.
constexpr std::size_t kRecordHead = 10;

std::uint32_t Le(const std::string& bytes, std::size_t at, int width)
{
    std::uint32_t value = 0;
    for (int i = 0; i < width; ++i)
        value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]))
                 << (8 * i);
    return value;
}

bool HasText(const std::string& bytes)
{
    for (char c : bytes)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
            return true;
    return false;
}

std::string Describe(const std::exception& error)
{
    if (const auto* model = dynamic_cast<const ModelError*>(&error))
        return model->Description();
    return error.what();
}

}  // namespace

bool SnapshotIsWhole(const ConfigFile& model)
{
    std::string bytes;
    if (!ReadWholeFile(model.SerializeFile(), bytes))
        return false;
    std::unordered_set<std::int32_t> numbers;
    std::vector<std::int32_t> parents;
    std::size_t at = 0;
    while (at < bytes.size()) {
        if (bytes.size() - at < kRecordHead)
            return false;
        const auto number = static_cast<std::int32_t>(Le(bytes, at, 4));
        const auto parent = static_cast<std::int32_t>(Le(bytes, at + 4, 4));
        const std::size_t length = Le(bytes, at + 8, 2);
        if (bytes.size() - at - kRecordHead < length)
            return false;
        if (number < 1 || parent < ServerLevelNo || !numbers.insert(number).second ||
            Trim(std::string_view(bytes).substr(at + kRecordHead, length)).empty())
            return false;
        parents.push_back(parent);
        at += kRecordHead + length;
    }
    for (std::int32_t parent : parents)
        if (parent != ServerLevelNo && !numbers.count(parent))
            return false;
    if (numbers.empty()) {
        // An empty snapshot stands for an empty configuration only.
        std::string workingCopy;
        if (ReadWholeFile(model.FileName(), workingCopy) && HasText(workingCopy))
            return false;
    }
    return true;
}

ApplyOutcome ApplyConfigChanges(ConfigFile* model, const std::function<bool()>& saveDirectivesFromGUI,
                                std::string* failure)
{
    if (!model)
        return ApplyOutcome::NoScope;
    try {
        if (!SnapshotIsWhole(*model) || !model->DeSerialize() || !model->IsComplete())
            return ApplyOutcome::ReloadFailed;
    } catch (...) {
        return ApplyOutcome::ReloadFailed;
    }
    std::string refused;
    try {
        if (saveDirectivesFromGUI)
            saveDirectivesFromGUI();
    } catch (const ModelError& error) {
        // A save that stops part-way still leaves a whole model to write; a
        // value that could not be written as typed is said, not dropped
        // silently.
        if (error.Number() == ErrValueLineBreak)
            refused = error.Description();
    } catch (...) {
    }
    try {
        model->WriteFile();
        model->Serialize();
    } catch (const std::exception& error) {
        if (failure)
            *failure = Describe(error);
        return ApplyOutcome::WriteFailed;
    } catch (...) {
        return ApplyOutcome::WriteFailed;
    }
    if (!refused.empty()) {
        if (failure)
            *failure = refused;
        return ApplyOutcome::SaveRefused;
    }
    return ApplyOutcome::Written;
}

ApplyOutcome ApplyAndNotify(ConfigFile* model, const std::function<bool()>& saveDirectivesFromGUI,
                            const DialogHost& host)
{
    std::string failure;
    const ApplyOutcome outcome = ApplyConfigChanges(model, saveDirectivesFromGUI, &failure);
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
        NotifyRefresh(host);
        [[fallthrough]];
    case ApplyOutcome::WriteFailed:
        ShowMessage((failure.empty() ? std::string("Error while writing to the configuration file") : failure) +
                        " (server \"" + ServerNameFromConfigPath(model->FileName()) + "\").",
                    "Corvale", MsgButtons::Ok, MsgIcon::Error);
        break;
    }
    return outcome;
}

}  // namespace corvale
