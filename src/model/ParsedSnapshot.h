#pragma once

// A snapshot taken apart once and shared, unchanged, by the models that load
// it (the tree's and each page's of a sheet); not part of the model's
// interface.

#include "model/Directive.h"

#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace corvale::detail {

struct ParsedSnapshot {
    // The snapshot's bytes as read.
    std::string bytes;
    // Its lines, numbered and unlinked (their parents are below); a model
    // copies them, sharing their texts. Held in a few large allocations,
    // not one a line.
    std::deque<Directive> lines;
    // Each line's parent position; -1 for the server level.
    std::vector<int> parents;

    // The working copy as a model holding these lines unchanged writes it,
    // kept by the first such write for the next ones.
    mutable std::mutex renderedMutex;
    mutable std::shared_ptr<const std::string> rendered;
    // The bytes of the working copy as a reload last found it holding these
    // lines, in whatever layout (Corvale's, or an editor's), under
    // renderedMutex too: a file left so is found so by each reload after,
    // and the same bytes hold the same lines.
    mutable std::shared_ptr<const std::string> layoutFound;
};

// The file at `path` holds exactly the bytes of the parse's layoutFound, or
// of its rendering.
bool FileHoldsLayoutFound(const ParsedSnapshot& parse, const std::string& path);
// The working copy was found to hold the parse's lines in `bytes`: they
// become its layoutFound. The rendering, which can be made again, is let
// go: one of the two is held as a rule, not both.
void KeepLayoutFound(const ParsedSnapshot& parse, std::shared_ptr<const std::string> bytes);

}  // namespace corvale::detail
