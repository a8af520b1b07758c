#include "model/ProcessModuleBlocks.h"

#include "model/ConfigFile.h"
#include "model/ModulePresence.h"
#include "platform/TextUtil.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace corvale {

namespace {

// Each module by the two names an <IfModule> may give it: its source file
// and its identifier. The identifier, or the file "mod_" + identifier
// without "_module" + ".so", is also what a LoadModule line loads.
struct ProcessModule {
    const char* sourceFile;
    const char* identifier;
    const char* loadedFile;
};

constexpr ProcessModule kProcessModules[] = {
    {"prefork.c", "mpm_prefork_module", "mod_mpm_prefork"},
    {"worker.c", "mpm_worker_module", "mod_mpm_worker"},
    {"event.c", "mpm_event_module", "mod_mpm_event"},
    {"perchild.c", "mpm_perchild_module", "mod_mpm_perchild"},
    {"leader.c", "mpm_leader_module", "mod_mpm_leader"},
    {"threadpool.c", "mpm_threadpool_module", "mod_mpm_threadpool"},
    {"mpm_winnt.c", "mpm_winnt_module", "mod_mpm_winnt"},
    {"mpm_netware.c", "mpm_netware_module", "mod_mpm_netware"},
    {"mpmt_os2.c", "mpm_mpmt_os2_module", "mod_mpm_mpmt_os2"},
    {"beos.c", "mpm_beos_module", "mod_mpm_beos"},
};
constexpr std::size_t kModuleCount = std::size(kProcessModules);

// The module an <IfModule> line names; none for another module, or a
// negated test ("!prefork.c"), which holds when the module is absent.
std::optional<std::size_t> ModuleOfBlock(const Directive& line)
{
    const DirectiveScope* tag = line.ScopeTag();
    if (!tag || tag->GetType() != ScopeIfModule || tag->GetSubType() != ScopeOpenTag)
        return std::nullopt;
    const std::string named = ToUpper(Trim(UnquotedParameter(tag->GetParam(1))));
    for (std::size_t i = 0; i < kModuleCount; ++i)
        if (named == ToUpper(kProcessModules[i].sourceFile) || named == ToUpper(kProcessModules[i].identifier))
            return i;
    return std::nullopt;
}

// The module a server-level LoadModule line loads; none when no line, or
// more than one module (a file Apache would refuse), is loaded.
std::optional<std::size_t> LoadedModule(const ConfigFile& model)
{
    std::optional<std::size_t> loaded;
    for (std::size_t i = 0; i < kModuleCount; ++i) {
        const ProcessModule& module = kProcessModules[i];
        if (!IsModuleLoaded(model, module.identifier, ServerLevelNo) &&
            !IsModuleFileLoaded(model, module.loadedFile, ServerLevelNo))
            continue;
        if (loaded)
            return std::nullopt;
        loaded = i;
    }
    return loaded;
}

}  // namespace

ProcessModuleBlocks BlocksSetting(const ConfigFile& model, const std::string& name, std::int32_t scopeNo)
{
    // The last block of each module that sets the directive: Apache keeps
    // the last value it reads.
    // (position in the model, section number)
    std::optional<std::pair<int, std::int32_t>> lastOf[kModuleCount];
    for (int i = 1; i <= model.GetDirectiveCount(); ++i) {
        const Directive* line = model.GetDirective(static_cast<std::int16_t>(i));
        if (!line || line->GetType() != DirTypeSection || !line->ParentDirective() ||
            line->ParentDirective()->DirectiveNo() != scopeNo)
            continue;
        const std::optional<std::size_t> module = ModuleOfBlock(*line);
        if (module && model.FindOwnSubDirective(name, line->DirectiveNo()))
            lastOf[*module] = std::make_pair(i, line->DirectiveNo());
    }
    ProcessModuleBlocks blocks;
    if (const std::optional<std::size_t> loaded = LoadedModule(model)) {
        if (lastOf[*loaded])
            blocks.sections.push_back(lastOf[*loaded]->second);
        return blocks;
    }
    std::vector<std::pair<int, std::int32_t>> found;
    for (const auto& block : lastOf)
        if (block)
            found.push_back(*block);
    std::sort(found.begin(), found.end());
    for (const auto& [position, section] : found)
        blocks.sections.push_back(section);
    std::optional<std::string> first;
    for (std::int32_t section : blocks.sections) {
        const std::string value = model.FindOwnSubDirective(name, section)->GetParamList();
        if (!first)
            first = value;
        else if (value != *first)
            blocks.differing = true;
    }
    return blocks;
}

}  // namespace corvale
