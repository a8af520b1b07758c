#include "snapin/SectionCommands.h"

#include "frame/ApplySequence.h"
#include "model/ListenPorts.h"
#include "model/ModelErrors.h"
#include "model/SectionTag.h"
#include "model/WriteGate.h"
#include "platform/MessageBox.h"
#include "platform/TextUtil.h"

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace corvale {

namespace {

const NewSectionTexts kVirtualHostTexts{"New Virtual Host", "Virtual Host Name:", "Virtual host name cannot be empty"};
const NewSectionTexts kDirectoryTexts{"New Directory", "Directory Name:", "Directory name cannot be empty"};
const NewSectionTexts kFilesTexts{"New File", "File Name:", "Filename cannot be empty"};
const NewSectionTexts kLocationTexts{"New Location", "Location Name:", "Location name cannot be empty"};
const NewSectionTexts kIfModuleTexts{"New IfModule", "Module Name:", "Module name cannot be empty"};

// Says why an edit was refused: the value could not be written so that
// Apache reads it as typed, or the line would be longer than Apache reads.
void ShowRefusal(const std::exception& refused)
{
    const auto* model = dynamic_cast<const ModelError*>(&refused);
    // A name must be given: a misquoted one is said in an entry's words.
    const auto* misquoted = dynamic_cast<const MisquotedValue*>(&refused);
    ShowMessage(model       ? model->Description()
                : misquoted ? misquoted->InAnEntry()
                            : std::string(refused.what()),
                "Corvale", MsgButtons::Ok, MsgIcon::Warning);
}

bool IsRefusal(const ModelError& error)
{
    return error.Number() == ErrValueRefused;
}

// The name as a section's tag writes it: IfModule's bare, as Apache reads
// it (a quote there is no quoting, and it would refuse the tag), any other
// in quotes where Apache reads it so. Nothing, once the user was told why,
// for one Apache would not read as typed.
std::optional<std::string> WrittenSectionName(const std::string& name, bool ifModule)
{
    if (ifModule)
        return name;
    try {
        return InQuotesWherePossible(name);
    } catch (const UnwritableValue& refused) {
        ShowRefusal(refused);
        return std::nullopt;
    }
}

// An opening tag: "<", the tag's word, a blank, its words and ">".
std::string OpeningTag(std::string_view word, std::string_view words)
{
    std::string tag;
    tag.reserve(word.size() + words.size() + 3);
    tag.append("<").append(word).append(" ").append(words).append(">");
    return tag;
}

// The words of a section's tag with the word that names the section (at
// `nameWord`, after the last when there is none yet) written anew, joined
// as a tag's parameters.
std::string RenamedWords(std::vector<std::string> words, std::size_t nameWord, const std::string& written)
{
    if (nameWord < words.size())
        words[nameWord] = written;
    else
        words.push_back(written);
    return ListWords(words);
}

// A name written into a section's tag that makes it read as a regular
// expression where it did not (a Directory, Files or Location named ~
// alone: the sign that one follows, never a name) is refused, saying what
// the server's Apache would read.
bool RefusedAsExpressionSign(const ConfigFile& model, std::string_view tagWord, const std::string& words,
                             bool expression = false)
{
    if (ReadSectionTag(OpeningTag(tagWord, words)).expression == expression)
        return false;
    ShowMessage(ExpressionSignRefusal(tagWord, DeclaredApache(model)), "Corvale", MsgButtons::Ok, MsgIcon::Warning);
    return true;
}

// Hands the edited model to the one gate of every write; a refusal is said.
// A failed write is not: the command ends with the files as they were.
GateOutcome WriteEdit(ConfigFile& model)
{
    const GateResult written = WriteThroughGate(model);
    if (written.outcome == GateOutcome::Refused)
        SayNotWritten(model, written.said);
    return written.outcome;
}

std::int32_t AddSection(ConfigFile& model, std::string_view word, const std::string& name, Directive* parent)
{
    if (!parent || HoldsControlCharacter(name))
        return -1;
    Directive* opening = nullptr;
    try {
        auto line = std::make_unique<Directive>();
        line->SetDirectiveString(OpeningTag(word, name));
        line->SetParentDirective(parent);
        opening = line.get();
        model.AddDirective(std::move(line));
    } catch (const ModelError& error) {
        if (IsRefusal(error))
            ShowRefusal(error);
        return -1;
    } catch (...) {
        return -1;
    }
    try {
        auto closing = std::make_unique<Directive>();
        closing->SetDirectiveString("</" + std::string(word) + ">");
        closing->SetParentDirective(opening);
        model.AddDirective(std::move(closing));
    } catch (...) {
        // An opening tag without its closing one must never reach the file.
        opening->MarkDelete();
        return -1;
    }
    return opening->DirectiveNo();
}

std::int32_t AddSectionUnder(ConfigFile& model, std::string_view word, const std::string& name,
                             std::int32_t parentNo)
{
    Directive* parent = parentNo == ServerLevelNo ? model.GetServerDirective() : model.FindDirective(parentNo);
    return AddSection(model, word, Trim(name), parent);
}

// The tag word of a New command's section.
const char* TagWordOf(NewSectionKind kind)
{
    switch (kind) {
    case NewSectionKind::VirtualHost:
        return "VirtualHost";
    case NewSectionKind::Directory:
        return "Directory";
    case NewSectionKind::Files:
        return "Files";
    case NewSectionKind::Location:
        return "Location";
    case NewSectionKind::IfModule:
        break;
    }
    return "IfModule";
}

DirectiveScope* SectionTag(ConfigFile& model, std::int32_t number)
{
    const Directive* line = model.FindDirective(number);
    return line && line->GetType() == DirTypeSection ? line->GetCurrentScopeDirective() : nullptr;
}

}  // namespace

const NewSectionTexts& TextsOfNewSection(NewSectionKind kind)
{
    switch (kind) {
    case NewSectionKind::VirtualHost:
        return kVirtualHostTexts;
    case NewSectionKind::Directory:
        return kDirectoryTexts;
    case NewSectionKind::Files:
        return kFilesTexts;
    case NewSectionKind::Location:
        return kLocationTexts;
    case NewSectionKind::IfModule:
        break;
    }
    return kIfModuleTexts;
}

std::int32_t SectionKindOf(const ConfigFile* model, std::int32_t directiveNo)
{
    if (!model)
        return ScopeNone;
    const Directive* line = model->FindDirective(directiveNo);
    if (!line || line->GetType() != DirTypeSection)
        return ScopeNone;
    const DirectiveScope* tag = line->ScopeTag();
    return tag ? tag->GetType() : ScopeNone;
}

bool ReloadFromSnapshot(ConfigFile& model)
{
    try {
        // The model loads only a whole snapshot; a working copy edited
        // outside Corvale since is kept.
        return model.ReloadLatest();
    } catch (...) {
        return false;
    }
}

std::string CleanSectionName(const std::string& typed)
{
    std::string name;
    name.reserve(typed.size());
    for (const char c : typed) {
        if (c != '"')
            name += c;
    }
    return Trim(name);
}

std::int32_t AddVirtualHostSection(ConfigFile& model, const std::string& address)
{
    return AddSection(model, TagWordOf(NewSectionKind::VirtualHost), address, model.GetServerDirective());
}

std::int32_t AddDirectorySection(ConfigFile& model, const std::string& name, std::int32_t parentNo)
{
    return AddSectionUnder(model, TagWordOf(NewSectionKind::Directory), name, parentNo);
}

std::int32_t AddFilesSection(ConfigFile& model, const std::string& name, std::int32_t parentNo)
{
    return AddSectionUnder(model, TagWordOf(NewSectionKind::Files), name, parentNo);
}

std::int32_t AddLocationSection(ConfigFile& model, const std::string& name, std::int32_t parentNo)
{
    return AddSectionUnder(model, TagWordOf(NewSectionKind::Location), name, parentNo);
}

std::int32_t AddIfModuleSection(ConfigFile& model, const std::string& name, std::int32_t parentNo)
{
    return AddSectionUnder(model, TagWordOf(NewSectionKind::IfModule), name, parentNo);
}

NewSectionOutcome RunNewSection(ConfigFile* model, NewSectionKind kind, std::int32_t selectedNo,
                                const NamePrompt& prompt)
{
    NewSectionOutcome outcome;
    if (!model || !ReloadFromSnapshot(*model))
        return outcome;
    const bool virtualHost = kind == NewSectionKind::VirtualHost;
    // Sections go under the Main Server or a section node, never a server node.
    if (!virtualHost && selectedNo < ServerLevelNo)
        return outcome;

    const NewSectionTexts& texts = TextsOfNewSection(kind);
    const NamePromptAnswer answer = prompt ? prompt(texts.caption, texts.label) : NamePromptAnswer{};
    // A virtual host's address keeps any quotes the user typed.
    const std::string name = virtualHost ? Trim(answer.text) : CleanSectionName(answer.text);
    if (answer.pressedOk && name.empty()) {
        ShowMessage(texts.emptyNameMessage, "Corvale");
        outcome.status = NewSectionStatus::EmptyName;
        return outcome;
    }
    if (!answer.pressedOk) {
        outcome.status = NewSectionStatus::Cancelled;
        return outcome;
    }

    // A virtual host's address goes in as typed; a name as its tag reads it.
    const std::optional<std::string> written =
        virtualHost ? name : WrittenSectionName(name, kind == NewSectionKind::IfModule);
    if (!written || (!virtualHost && RefusedAsExpressionSign(*model, TagWordOf(kind), *written))) {
        outcome.status = NewSectionStatus::NotAdded;
        return outcome;
    }
    std::int32_t number = -1;
    switch (kind) {
    case NewSectionKind::VirtualHost:
        number = AddVirtualHostSection(*model, name);
        break;
    case NewSectionKind::Directory:
        number = AddDirectorySection(*model, *written, selectedNo);
        break;
    case NewSectionKind::Files:
        number = AddFilesSection(*model, *written, selectedNo);
        break;
    case NewSectionKind::Location:
        number = AddLocationSection(*model, *written, selectedNo);
        break;
    case NewSectionKind::IfModule:
        number = AddIfModuleSection(*model, *written, selectedNo);
        break;
    }
    if (number < 1) {
        outcome.status = NewSectionStatus::NotAdded;
        return outcome;
    }
    if (virtualHost)
        OfferListenForAddresses(*model, name);
    switch (WriteEdit(*model)) {
    case GateOutcome::Written:
        outcome.status = NewSectionStatus::Added;
        break;
    case GateOutcome::Refused:
        // Nothing was written: no node is added.
        outcome.status = NewSectionStatus::Refused;
        return outcome;
    case GateOutcome::WriteFailed:
        outcome.status = NewSectionStatus::WriteFailed;
        break;
    }
    outcome.number = number;
    outcome.displayName = name;
    return outcome;
}

std::optional<std::string> RenameSectionNode(ConfigFile* model, std::int32_t number, const std::string& newName)
{
    if (!model || !ReloadFromSnapshot(*model))
        return std::nullopt;
    const std::int32_t kind = SectionKindOf(model, number);
    if (kind != ScopeDirectory && kind != ScopeLocation && kind != ScopeIfModule)
        return std::nullopt;
    DirectiveScope* tag = SectionTag(*model, number);
    const std::string name = CleanSectionName(newName);
    if (!tag || tag->GetParamCount() < 1 || name.empty() || HoldsControlCharacter(name))
        return std::nullopt;
    const std::optional<std::string> written = WrittenSectionName(name, kind == ScopeIfModule);
    if (!written)
        return std::nullopt;
    // The word that names the section gets the name: the expression of a
    // section of ~ and an expression.
    const SectionTagReading reading = ReadSectionTag(tag->DirScopeString());
    const std::string words = RenamedWords(reading.stored, reading.nameWord, *written);
    if (RefusedAsExpressionSign(*model, tag->GetDirScopeName(), words, reading.expression))
        return std::nullopt;
    try {
        // The written word goes in as it stands (SetParam would take a bare
        // one for a value and write it again).
        if (!tag->SetParamList(words))
            return std::nullopt;
    } catch (const ModelError& error) {
        if (IsRefusal(error))
            ShowRefusal(error);
        return std::nullopt;
    } catch (...) {
        return std::nullopt;
    }
    if (WriteEdit(*model) != GateOutcome::Written)
        return std::nullopt;
    return name;
}

std::optional<std::string> RenameFilesItem(ConfigFile* model, std::int32_t number, const std::string& newName)
{
    // Reloaded like a node rename: a page that applied changes without a
    // notification (Extended Properties) left them in the snapshot only.
    if (!model || !ReloadFromSnapshot(*model))
        return std::nullopt;
    if (SectionKindOf(model, number) != ScopeFiles)
        return std::nullopt;
    DirectiveScope* tag = SectionTag(*model, number);
    if (!tag || tag->GetParamCount() < 1 || Trim(newName).empty() || HoldsControlCharacter(newName))
        return std::nullopt;
    // "<Files ~ regex>" (the ~ in quotes or not): the name is the regular
    // expression after the ~.
    const SectionTagReading reading = ReadSectionTag(tag->DirScopeString());
    try {
        // The name typed, by the rule of every box of one argument: a quote
        // left open, quotes around nothing or white space alone are refused.
        // Written as a tag's parameter is set (AsParameter), as a word that
        // may stand last.
        const std::string words =
            RenamedWords(reading.stored, reading.nameWord, AsParameter(OneWordParameter(newName)));
        if (RefusedAsExpressionSign(*model, tag->GetDirScopeName(), words, reading.expression))
            return std::nullopt;
        if (!tag->SetParamList(words))
            return std::nullopt;
    } catch (const UnwritableValue& refused) {
        ShowRefusal(refused);
        return std::nullopt;
    } catch (const ModelError& error) {
        if (IsRefusal(error))
            ShowRefusal(error);
        return std::nullopt;
    } catch (...) {
        return std::nullopt;
    }
    if (WriteEdit(*model) != GateOutcome::Written)
        return std::nullopt;
    return newName;
}

DeleteStatus DeleteSection(ConfigFile* model, std::int32_t number, bool filesItem)
{
    if (ShowMessage("Are you sure you want to delete the selected item ?", "Corvale", MsgButtons::YesNo) !=
        MsgResult::Yes)
        return DeleteStatus::Declined;
    // Reloaded so that what the pages applied since is kept.
    if (!model || !ReloadFromSnapshot(*model) || number < 1)
        return DeleteStatus::NotRun;
    const std::int32_t kind = SectionKindOf(model, number);
    const bool deletable = filesItem ? kind == ScopeFiles
                                     : kind == ScopeVirtualHost || kind == ScopeDirectory || kind == ScopeLocation ||
                                           kind == ScopeIfModule;
    if (!deletable)
        return DeleteStatus::NotRun;
    try {
        if (!model->DeleteDirective(number))
            return DeleteStatus::NotRun;
    } catch (...) {
        return DeleteStatus::NotRun;
    }
    switch (WriteEdit(*model)) {
    case GateOutcome::Written:
        break;
    case GateOutcome::Refused:
        return DeleteStatus::Refused;
    case GateOutcome::WriteFailed:
        return DeleteStatus::WriteFailed;
    }
    return DeleteStatus::Deleted;
}

}  // namespace corvale
