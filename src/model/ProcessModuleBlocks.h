#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace corvale {

class ConfigFile;

// Where Apache takes a directive of its multi-processing module (prefork,
// worker, mpm_winnt, ...) from. Stock files set these inside one
// <IfModule> block per module ("<IfModule prefork.c>", "<IfModule
// mpm_worker_module>"); the block of the module the server runs overrides a
// line of the scope itself, and the blocks of the other modules are skipped.
struct ProcessModuleBlocks {
    // The <IfModule> sections whose lines give the directive its value, in
    // file order; empty when the scope's own line does.
    std::vector<std::int32_t> sections;
    // Blocks of several modules the server may run set it, to values that
    // differ: there is no one value.
    bool differing = false;
    // No module the server may run takes the directive: Apache would refuse
    // a line of it.
    bool untaken = false;
};

// The modules a server may run when its file loads none: Apache 2 builds
// one in, chosen by the system it runs on (mpm_winnt on Windows; prefork,
// worker or perchild elsewhere). Apache 1.3 has none: every block counts.
enum class BuiltInModule { Any, Windows, Unix };

// The six numbers of the server's processes that multi-processing modules
// take: StartServers, MaxClients, MinSpareServers, MaxSpareServers,
// ThreadsPerChild, MaxRequestsPerChild (name ignoring case).
bool IsProcessModuleNumber(const std::string& name);

// The blocks directly in the scope that set `name` (ignoring case), of the
// modules the server may run that take it. Those modules: the one a
// server-level LoadModule line loads; without such a line, those
// `builtIn` names. Each module's last block that sets the directive counts
// (Apache keeps the last value it reads); none: the scope's own line.
ProcessModuleBlocks BlocksSetting(const ConfigFile& model, const std::string& name, std::int32_t scopeNo,
                                  BuiltInModule builtIn);

}  // namespace corvale
