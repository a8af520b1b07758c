#include "snapin/SectionCommands.h"

#include "frame/ApplySequence.h"
#include "frame/ListenOffer.h"
#include "model/ModelErrors.h"
#include "model/SectionTag.h"
#include "model/VirtualHostIdentity.h"
#include "model/WriteGate.h"
#include "platform/MessageBox.h"
#include "platform/ModelError.h"
#include "platform/TextUtil.h"

#include <memory>
#include <string_view>
#include <vector>

namespace corvale {

namespace {

const NewSectionTexts kVirtualHostTexts{"New Virtual Host", "Virtual Host Name:", "Virtual host name cannot be empty"};
const NewSectionTexts kDirectoryTexts{"New Directory", "Directory Name:", "Directory name cannot be empty"};
const NewSectionTexts kFilesTexts{"New File", "File Name:", "Filename cannot be empty"};
const NewSectionTexts kLocationTexts{"New Location", "Location Name:", "Location name cannot be empty"};
const NewSectionTexts kIfModuleTexts{"New IfModule", "Module Name:", "Module name cannot be empty"};

// What a command whose reload failed answers, with why where the model
// knows more: it ends there, and the tree names the server as it says it
// (SayCommandResult).
std::string ReloadFailedText(const std::string& reason)
{
    return "The saved state of the server " + CouldNotBeReadBack(reason) + ": nothing was changed";
}

// The name a control character is known by.
std::string ControlCharacterName(unsigned char c)
{
    switch (c) {
    case 0x00:
        return "a NUL";
    case 0x0A:
        return "a line feed";
    case 0x0B:
        return "a vertical tab";
    case 0x0C:
        return "a form feed";
    case 0x0D:
        return "a carriage return";
    case 0x7F:
        return "a delete character";
    default:
        break;
    }
    static constexpr char kDigits[] = "0123456789ABCDEF";
    return std::string("the control character 0x") + kDigits[c >> 4] + kDigits[c & 0x0F];
}

// Why a typed name is refused for a control character it holds, naming the
// first: "" for a name without one but the tab, which Apache reads as a
// blank and which is written as typed.
std::string ControlCharacterRefusal(std::string_view name)
{
    for (const char c : name) {
        if (HoldsControlCharacter(std::string_view(&c, 1)))
            return "The name holds " + ControlCharacterName(static_cast<unsigned char>(c)) +
                   ": no control character but the tab can be written into the configuration file";
    }
    return {};
}

// The name as a section's tag writes it: IfModule's bare, as Apache reads
// it (a quote there is no quoting, and it would refuse the tag), any other
// in quotes where Apache reads it so. Throws UnwritableValue for one Apache
// would not read as typed.
std::string WrittenSectionName(const std::string& name, bool ifModule)
{
    return ifModule ? name : InQuotesWherePossible(name);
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

// Why a name written into a section's tag is refused where it makes it read
// as a regular expression where it did not (a Directory, Files or Location
// named ~ alone: the sign that one follows, never a name), saying what the
// server's Apache would read; "" when it does not.
std::string ExpressionSignRefused(const ConfigFile& model, std::string_view tagWord, const std::string& words,
                                  bool expression = false)
{
    if (ReadSectionTag(OpeningTag(tagWord, words)).expression == expression)
        return {};
    return ExpressionSignRefusal(tagWord, DeclaredApache(model));
}

// Hands the edited model to the one gate of every write. A line it refuses
// is refused naming the server, as the Apply says it.
Result WriteEdit(ConfigFile& model)
{
    Result written = WriteThroughGate(model);
    if (written.IsRefused())
        return Result::Refused(NotWrittenText(model, written.Said()));
    return written;
}

// Runs a command's steps on its reloaded model: what they throw (a value
// the model or the word rules refuse, the model's failure) becomes the
// command's result here, for every command alike. A command that did not
// end done leaves the model as the files hold it.
template <typename Steps>
auto OnReloadedModel(ConfigFile& model, Steps&& steps) -> decltype(steps())
{
    decltype(steps()) result = Result::Declined();
    try {
        result = steps();
    } catch (...) {
        // A name must be given: a misquoted one is said in an entry's words.
        result = ResultOfCurrentException(MisquotedSaid::InAnEntry);
    }
    // Incomplete when the files cannot be read: never written then. The
    // command's own failure is what is said.
    if (model.IsComplete() && (result.IsFailed() || (!result.IsDone() && !model.IsAsLoaded())))
        static_cast<void>(ReloadFromSnapshot(model));
    return result;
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
        if (error.Number() == ErrValueRefused)
            throw;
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

Result ReloadFromSnapshot(ConfigFile& model)
{
    // The model loads only a whole snapshot; a working copy edited outside
    // Corvale since is kept.
    if (Result reloaded = ReloadBeforeEdit(model); !reloaded.IsDone())
        return Result::Failed(ReloadFailedText(reloaded.Said()));
    return Result::Done();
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

ResultOf<AddedSection> RunNewSection(ConfigFile* model, NewSectionKind kind, std::int32_t selectedNo,
                                   const NamePrompt& prompt)
{
    if (!model)
        return Result::Declined();
    if (Result reloaded = ReloadFromSnapshot(*model); !reloaded.IsDone())
        return reloaded;
    const bool virtualHost = kind == NewSectionKind::VirtualHost;
    // Sections go under the Main Server or a section node, never a server node.
    if (!virtualHost && selectedNo < ServerLevelNo)
        return Result::Declined();

    const NewSectionTexts& texts = TextsOfNewSection(kind);
    const NamePromptAnswer answer = prompt ? prompt(texts.caption, texts.label) : NamePromptAnswer{};
    // A virtual host's address keeps any quotes the user typed.
    const std::string name = virtualHost ? Trim(answer.text) : CleanSectionName(answer.text);
    if (answer.pressedOk && name.empty())
        return Result::Refused(texts.emptyNameMessage);
    if (!answer.pressedOk)
        return Result::Declined();
    if (std::string refusal = ControlCharacterRefusal(name); !refusal.empty())
        return Result::Refused(std::move(refusal));

    return OnReloadedModel(*model, [&]() -> ResultOf<AddedSection> {
        // A virtual host's address goes in as typed; a name as its tag reads it.
        const std::string written = virtualHost ? name : WrittenSectionName(name, kind == NewSectionKind::IfModule);
        if (std::string refusal = virtualHost ? std::string() : ExpressionSignRefused(*model, TagWordOf(kind), written);
            !refusal.empty())
            return Result::Refused(std::move(refusal));
        std::int32_t number = -1;
        switch (kind) {
        case NewSectionKind::VirtualHost:
            number = AddVirtualHostSection(*model, name);
            break;
        case NewSectionKind::Directory:
            number = AddDirectorySection(*model, written, selectedNo);
            break;
        case NewSectionKind::Files:
            number = AddFilesSection(*model, written, selectedNo);
            break;
        case NewSectionKind::Location:
            number = AddLocationSection(*model, written, selectedNo);
            break;
        case NewSectionKind::IfModule:
            number = AddIfModuleSection(*model, written, selectedNo);
            break;
        }
        if (number < 1) {
            // A parent section gone leaves nothing to add to.
            const bool parentThere = virtualHost || selectedNo == ServerLevelNo || model->FindDirective(selectedNo);
            return parentThere ? Result::Failed(kTextDirectiveAdd) : Result::Declined();
        }
        // Asked once the gate would take the section (PortsWithoutListen);
        // a Listen line the model does not take fails the command.
        if (Result offered = virtualHost ? OfferListenForAddresses(*model, name) : Result::Done(); !offered.IsDone())
            return offered;
        if (Result written = WriteEdit(*model); !written.IsDone())
            return written;
        return ResultOf<AddedSection>::Done(AddedSection{number, SectionLabel(*model, number)});
    });
}

ResultOf<std::string> RenameSectionNode(ConfigFile* model, std::int32_t number, const std::string& newName)
{
    if (!model)
        return Result::Declined();
    if (Result reloaded = ReloadFromSnapshot(*model); !reloaded.IsDone())
        return reloaded;
    const std::int32_t kind = SectionKindOf(model, number);
    if (kind != ScopeDirectory && kind != ScopeLocation && kind != ScopeIfModule)
        return Result::Declined();
    DirectiveScope* tag = SectionTag(*model, number);
    const std::string name = CleanSectionName(newName);
    if (!tag || tag->GetParamCount() < 1 || name.empty())
        return Result::Declined();
    if (std::string refusal = ControlCharacterRefusal(name); !refusal.empty())
        return Result::Refused(std::move(refusal));
    return OnReloadedModel(*model, [&]() -> ResultOf<std::string> {
        const std::string written = WrittenSectionName(name, kind == ScopeIfModule);
        // The word that names the section gets the name: the expression of a
        // section of ~ and an expression.
        const SectionTagReading reading = ReadSectionTag(tag->DirScopeString());
        const std::string words = RenamedWords(reading.stored, reading.nameWord, written);
        if (std::string refusal = ExpressionSignRefused(*model, tag->GetDirScopeName(), words, reading.expression);
            !refusal.empty())
            return Result::Refused(std::move(refusal));
        // The written word goes in as it stands (SetParam would take a bare
        // one for a value and write it again).
        if (!tag->SetParamList(words))
            return Result::Failed(kTextScopeSetParam);
        if (Result written = WriteEdit(*model); !written.IsDone())
            return written;
        return ResultOf<std::string>::Done(SectionLabel(*model, number));
    });
}

ResultOf<std::string> RenameFilesItem(ConfigFile* model, std::int32_t number, const std::string& newName)
{
    // Reloaded like a node rename: a page that applied changes without a
    // notification (Extended Properties) left them in the snapshot only.
    if (!model)
        return Result::Declined();
    if (Result reloaded = ReloadFromSnapshot(*model); !reloaded.IsDone())
        return reloaded;
    if (SectionKindOf(model, number) != ScopeFiles)
        return Result::Declined();
    DirectiveScope* tag = SectionTag(*model, number);
    if (!tag || tag->GetParamCount() < 1 || Trim(newName).empty())
        return Result::Declined();
    if (std::string refusal = ControlCharacterRefusal(newName); !refusal.empty())
        return Result::Refused(std::move(refusal));
    return OnReloadedModel(*model, [&]() -> ResultOf<std::string> {
        // "<Files ~ regex>" (the ~ in quotes or not): the name is the regular
        // expression after the ~.
        const SectionTagReading reading = ReadSectionTag(tag->DirScopeString());
        // The name typed, by the rule of every box of one argument: a quote
        // left open, quotes around nothing or white space alone are refused.
        // Written as a tag's parameter is set (AsParameter), as a word that
        // may stand last.
        const std::string words =
            RenamedWords(reading.stored, reading.nameWord, AsParameter(OneWordParameter(newName)));
        if (std::string refusal = ExpressionSignRefused(*model, tag->GetDirScopeName(), words, reading.expression);
            !refusal.empty())
            return Result::Refused(std::move(refusal));
        if (!tag->SetParamList(words))
            return Result::Failed(kTextScopeSetParam);
        if (Result written = WriteEdit(*model); !written.IsDone())
            return written;
        return ResultOf<std::string>::Done(SectionLabel(*model, number));
    });
}

Result DeleteSection(ConfigFile* model, std::int32_t number, bool filesItem)
{
    if (ShowMessage("Are you sure you want to delete the selected item ?", "Corvale", MsgButtons::YesNo) !=
        MsgResult::Yes)
        return Result::Declined();
    if (!model)
        return Result::Declined();
    // Reloaded so that what the pages applied since is kept.
    if (Result reloaded = ReloadFromSnapshot(*model); !reloaded.IsDone())
        return reloaded;
    const std::int32_t kind = number < 1 ? ScopeNone : SectionKindOf(model, number);
    const bool deletable = filesItem ? kind == ScopeFiles
                                     : kind == ScopeVirtualHost || kind == ScopeDirectory || kind == ScopeLocation ||
                                           kind == ScopeIfModule;
    if (!deletable)
        return Result::Declined();
    return OnReloadedModel(*model, [&]() -> Result {
        if (!model->DeleteDirective(number))
            return Result::Declined();
        return WriteEdit(*model);
    });
}

}  // namespace corvale
