#include "model/WriteGate.h"

#include "common/IniKeys.h"
#include "common/IniValues.h"
#include "common/ServerPaths.h"
#include "model/ConfigFile.h"
#include "model/DirectiveLimits.h"
#include "model/ModelErrors.h"
#include "model/SectionTag.h"
#include "platform/ModelError.h"
#include "platform/ProgramFolder.h"
#include "platform/TextUtil.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace corvale {

namespace {

// A line's text as it stands now: a section line's is its tag's.
const std::string& TextNow(const Directive& line)
{
    const DirectiveScope* tag = line.ScopeTag();
    return tag ? tag->DirScopeString() : line.DirectiveString();
}
const std::string& TextNow(const Directive&& line) = delete;

// Why `apache` would refuse a directive line or a section's opening tag,
// each as it reads them; "" for any other line.
std::string LineRefusal(const Directive& line, ApacheLine apache)
{
    if (const DirectiveScope* tag = line.ScopeTag())
        return SectionTagRefusal(tag->DirScopeString(), apache);
    if (line.GetType() != DirTypeDirective)
        return {};
    std::vector<std::string> words;
    for (std::int32_t i = 1; i <= line.GetParamCount(); ++i)
        words.push_back(UnquotedParameter(line.GetParam(static_cast<std::int16_t>(i))));
    return WordsRefusal(line.GetDirectiveName(), words, apache);
}

// A text as it stands in a section: the same text moved within one section
// (a list written again whole) is still the file's; moved into another, it
// is judged there.
struct PlacedText {
    const Directive* section;
    std::string_view text;
    bool operator==(const PlacedText&) const = default;
};
struct PlacedTextHash {
    std::size_t operator()(const PlacedText& placed) const
    {
        return std::hash<std::string_view>()(placed.text) ^ std::hash<const Directive*>()(placed.section);
    }
};

std::string DescribeFailure(const std::exception& error)
{
    const auto* model = dynamic_cast<const ModelError*>(&error);
    std::string described = model ? model->Description() : std::string(error.what());
    return described.empty() ? std::string(kTextConfigWrite) : described;
}

}  // namespace

ApacheLine DeclaredApache(const ConfigFile& model)
{
    std::string version;
    try {
        version = GetServerVersion(ServerNameFromConfigPath(model.FileName()), IniPath(), ini::ApacheVersion.key);
    } catch (...) {
    }
    return LineOfVersion(version);
}

std::string RefusalOfEdits(const ConfigFile& model, ApacheLine apache)
{
    const ConfigFile::EditedLines edited = model.LinesEditedSinceLoad();
    if (edited.written.empty())
        return {};
    // How many of the lines the edits took the place of held each text in
    // each section: as many lines of it there are the file's, not the edits'.
    std::unordered_map<PlacedText, int, PlacedTextHash> replaced;
    for (const auto& [line, section] : edited.replaced)
        ++replaced[{section, TextNow(*line)}];
    for (const Directive* line : edited.written) {
        if (const auto held = replaced.find({line->ParentDirective(), TextNow(*line)});
            held != replaced.end() && held->second > 0) {
            --held->second;
            continue;
        }
        if (std::string refusal = LineRefusal(*line, apache); !refusal.empty())
            return refusal;
    }
    return {};
}

Result WriteThroughGate(ConfigFile& model, ApacheLine apache)
{
    std::string refusal;
    try {
        refusal = RefusalOfEdits(model, apache);
    } catch (const std::exception& error) {
        // Lines that could not be judged are not written.
        return Result::Failed(DescribeFailure(error));
    } catch (...) {
        return Result::Failed(kTextConfigWrite);
    }
    if (!refusal.empty()) {
        try {
            model.ReloadLatest();
        } catch (...) {
        }
        return Result::Refused(std::move(refusal));
    }
    try {
        model.WriteFileAndSnapshot();
    } catch (const std::exception& error) {
        return Result::Failed(DescribeFailure(error));
    } catch (...) {
        return Result::Failed(kTextConfigWrite);
    }
    return Result::Done();
}

Result WriteThroughGate(ConfigFile& model)
{
    return WriteThroughGate(model, DeclaredApache(model));
}

}  // namespace corvale
