#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace corvale::test {

// One directive line as Apache reads it: the name as written and the
// parameters, split at blanks outside double quotes (quotes kept).
struct DirectiveLine {
    std::string name;
    std::vector<std::string> params;
    std::string Text() const;
};

// The directive lines of one scope in file order; comments, empty lines and
// the section tags themselves are left out.
using ScopeLines = std::vector<DirectiveLine>;

// Every scope of a configuration keyed by its path of section tags from the
// server level ("" for the server level itself, then "<VirtualHost *:80>",
// "<VirtualHost *:80> (2) / <Directory /srv>" and so on: a tag that repeats
// among its siblings gets its count from the second on).
using ConfigScopes = std::map<std::string, ScopeLines>;

// Reads a configuration: its logical lines as the model reads them, which is
// how Apache joins a line ending in "\" with the next; then, independently
// of the model, "</...>" closing the innermost open section, "<...>" opening
// one.
ConfigScopes ReadScopes(std::string_view text);

// A rule under which a page's rewrite of a value counts as the same value
// (quotes added around a path, a keyword's letter case). Each rule is named,
// so a report shows which rules were in force.
struct NormalisationRule {
    std::string name;
    std::function<void(DirectiveLine&)> apply;
};

// Compares two versions of a configuration scope by scope: the multiset of
// (name, parameters), the order of the lines of each name (names compared
// without letter case, as Apache does), and the place of the module lines
// (LoadModule, AddModule, ClearModuleList) among the other directive lines.
// Answers one readable line per difference; empty when they agree.
std::vector<std::string> CompareScopes(std::string_view before, std::string_view after,
                                       const std::vector<NormalisationRule>& rules = {});

}  // namespace corvale::test
