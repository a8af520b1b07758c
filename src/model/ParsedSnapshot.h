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
};

}  // namespace corvale::detail
