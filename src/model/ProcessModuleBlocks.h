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
    // Blocks of several modules set it, to values that differ, and nothing in
    // the file tells which module is the server's: there is no one value.
    bool differing = false;
};

// The blocks directly in the scope that set `name` (ignoring case). The
// server's module is the one a server-level LoadModule line loads; its last
// block that sets the directive is the place (none: the scope's own line).
// A file that loads no such module (one built into the server) gives the
// last block of each module that sets it: the value holds whichever module
// the server was built with, so all of them are shown and written as one
// when they agree.
ProcessModuleBlocks BlocksSetting(const ConfigFile& model, const std::string& name, std::int32_t scopeNo);

}  // namespace corvale
