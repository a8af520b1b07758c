#include "model/WriteGate.h"

#include "common/IniKeys.h"
#include "common/IniValues.h"
#include "common/ServerPaths.h"
#include "model/ConfigFile.h"
#include "model/DirectiveLimits.h"
#include "platform/ModelError.h"
#include "platform/ProgramFolder.h"
#include "platform/TextUtil.h"

#include <algorithm>
#include <cstdint>
#include <exception>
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

// The words of a directive line or a section's opening tag as Apache reads
// them, named by the directive or the tag without "<"; false for any other
// line.
bool WordsApacheReads(const Directive& line, std::string& name, std::vector<std::string>& words)
{
    if (const DirectiveScope* tag = line.ScopeTag()) {
        if (Trim(tag->DirScopeString()).starts_with("</"))
            return false;
        name = tag->GetDirScopeName();
        if (tag->GetType() == ScopeIfModule) {
            // <IfModule hands its module one word read with the tag's ">"
            // (a quote or a blank parts the name from it), where the other
            // sections read their words before the ">".
            const std::string text = Trim(tag->DirScopeString());
            words = WordsRead(std::string_view(text).substr(std::min(text.size(), name.size() + 1)));
            return true;
        }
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

std::string DescribeFailure(const std::exception& error)
{
    if (const auto* model = dynamic_cast<const ModelError*>(&error))
        return model->Description();
    return error.what();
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
    // How many of the lines the edits took the place of held each text.
    std::unordered_map<std::string_view, int> replaced;
    for (const Directive* line : edited.replaced)
        ++replaced[TextNow(*line)];
    for (const Directive* line : edited.written) {
        if (const auto held = replaced.find(TextNow(*line)); held != replaced.end() && held->second > 0) {
            --held->second;
            continue;
        }
        std::string name;
        std::vector<std::string> words;
        if (!WordsApacheReads(*line, name, words))
            continue;
        if (std::string refusal = WordsRefusal(name, words, apache); !refusal.empty())
            return refusal;
    }
    return {};
}

GateResult WriteThroughGate(ConfigFile& model, ApacheLine apache)
{
    GateResult result;
    try {
        result.said = RefusalOfEdits(model, apache);
    } catch (const std::exception& error) {
        // Lines that could not be judged are not written.
        result.said = DescribeFailure(error);
        return result;
    } catch (...) {
        return result;
    }
    if (!result.said.empty()) {
        result.outcome = GateOutcome::Refused;
        try {
            model.ReloadLatest();
        } catch (...) {
        }
        return result;
    }
    try {
        model.WriteFileAndSnapshot();
        result.outcome = GateOutcome::Written;
    } catch (const std::exception& error) {
        result.said = DescribeFailure(error);
    } catch (...) {
    }
    return result;
}

GateResult WriteThroughGate(ConfigFile& model)
{
    return WriteThroughGate(model, DeclaredApache(model));
}

}  // namespace corvale
