#include "model/ProcessModuleBlocks.h"

#include "model/ConfigFile.h"
#include "model/ModulePresence.h"
#include "model/SectionTag.h"
#include "platform/TextUtil.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

namespace corvale {

namespace {

// The numbers of the server's processes, as bits of what a module takes.
enum ProcessNumber : unsigned {
    kStartServers = 1u << 0,
    kMaxClients = 1u << 1,
    kMinSpareServers = 1u << 2,
    kMaxSpareServers = 1u << 3,
    kThreadsPerChild = 1u << 4,
    kMaxRequestsPerChild = 1u << 5,
};

struct NumberName {
    const char* name;
    unsigned bit;
};

constexpr NumberName kProcessNumbers[] = {
    {"StartServers", kStartServers},       {"MaxClients", kMaxClients},
    {"MinSpareServers", kMinSpareServers}, {"MaxSpareServers", kMaxSpareServers},
    {"ThreadsPerChild", kThreadsPerChild}, {"MaxRequestsPerChild", kMaxRequestsPerChild},
};

// The bit of a process number; 0 for any other directive.
unsigned NumberBit(const std::string& name)
{
    for (const NumberName& number : kProcessNumbers)
        if (EqualsNoCase(name, number.name))
            return number.bit;
    return 0;
}

constexpr unsigned kThreadedTakes = kStartServers | kMaxClients | kThreadsPerChild | kMaxRequestsPerChild;

// Each module by the two names an <IfModule> may give it: its source file
// and its identifier. The identifier, or the file "mod_" + identifier
// without "_module" + ".so", is also what a LoadModule line loads. Which
// numbers each takes follows the directive lists of Apache's MPM
// documentation (beos counts requests per thread, not per child; perchild
// and mpm_netware count threads, not servers).
struct ProcessModule {
    const char* sourceFile;
    const char* identifier;
    const char* loadedFile;
    unsigned takes;
    // Built into Apache 2 on that system unless the server was built with
    // another one.
    BuiltInModule builtInOn;
};
// A module no system gets unless the server was built with it.
constexpr BuiltInModule kChosenAtBuild = BuiltInModule::Any;

constexpr ProcessModule kProcessModules[] = {
    {"prefork.c", "mpm_prefork_module", "mod_mpm_prefork",
     kStartServers | kMaxClients | kMinSpareServers | kMaxSpareServers | kMaxRequestsPerChild, BuiltInModule::Unix},
    {"worker.c", "mpm_worker_module", "mod_mpm_worker", kThreadedTakes, BuiltInModule::Unix},
    {"event.c", "mpm_event_module", "mod_mpm_event", kThreadedTakes, kChosenAtBuild},
    {"perchild.c", "mpm_perchild_module", "mod_mpm_perchild", kMaxRequestsPerChild, BuiltInModule::Unix},
    {"leader.c", "mpm_leader_module", "mod_mpm_leader", kThreadedTakes, kChosenAtBuild},
    {"threadpool.c", "mpm_threadpool_module", "mod_mpm_threadpool", kThreadedTakes, kChosenAtBuild},
    {"mpm_winnt.c", "mpm_winnt_module", "mod_mpm_winnt", kThreadsPerChild | kMaxRequestsPerChild,
     BuiltInModule::Windows},
    {"mpm_netware.c", "mpm_netware_module", "mod_mpm_netware", kMaxRequestsPerChild, kChosenAtBuild},
    {"mpmt_os2.c", "mpm_mpmt_os2_module", "mod_mpm_mpmt_os2", kStartServers | kMaxRequestsPerChild,
     kChosenAtBuild},
    {"beos.c", "mpm_beos_module", "mod_mpm_beos", kMaxClients, kChosenAtBuild},
};
constexpr std::size_t kModuleCount = std::size(kProcessModules);

// The module an <IfModule> line names; none for another module, or a
// negated test ("!prefork.c"), which holds when the module is absent.
std::optional<std::size_t> ModuleOfBlock(const Directive& line)
{
    const DirectiveScope* tag = line.ScopeTag();
    if (!tag || tag->GetType() != ScopeIfModule || tag->GetSubType() != ScopeOpenTag)
        return std::nullopt;
    const std::string named = ToUpper(ReadSectionTag(tag->DirScopeString()).NameRead());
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

// Whether each module is one the server may run.
std::array<bool, kModuleCount> ModulesTheServerMayRun(const ConfigFile& model, BuiltInModule builtIn)
{
    std::array<bool, kModuleCount> may{};
    if (const std::optional<std::size_t> loaded = LoadedModule(model)) {
        may[*loaded] = true;
        return may;
    }
    for (std::size_t i = 0; i < kModuleCount; ++i)
        may[i] = builtIn == BuiltInModule::Any ||
                 (kProcessModules[i].builtInOn != kChosenAtBuild && kProcessModules[i].builtInOn == builtIn);
    return may;
}

}  // namespace

bool IsProcessModuleNumber(const std::string& name)
{
    return NumberBit(name) != 0;
}

ProcessModuleBlocks BlocksSetting(const ConfigFile& model, const std::string& name, std::int32_t scopeNo,
                                  BuiltInModule builtIn)
{
    const std::array<bool, kModuleCount> may = ModulesTheServerMayRun(model, builtIn);
    const unsigned bit = NumberBit(name);
    std::array<bool, kModuleCount> takes{};
    bool anyTakes = false;
    for (std::size_t i = 0; i < kModuleCount; ++i) {
        takes[i] = may[i] && (bit == 0 || (kProcessModules[i].takes & bit) != 0);
        anyTakes = anyTakes || takes[i];
    }
    ProcessModuleBlocks blocks;
    if (!anyTakes) {
        blocks.untaken = true;
        return blocks;
    }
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
        if (module && takes[*module] && model.FindOwnSubDirective(name, line->DirectiveNo()))
            lastOf[*module] = std::make_pair(i, line->DirectiveNo());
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
