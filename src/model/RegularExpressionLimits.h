#pragma once

// What Apache 1.3 and 2.0 refuse of a regular expression: each compiles it
// with a library of its own when it reads the line (AliasMatch,
// ScriptAliasMatch, RedirectMatch, SetEnvIf, BrowserMatch and their kind),
// and a refusal stops the server from starting. WordsRefusal
// (DirectiveLimits.h) judges those directives' expressions by this rule.
// Plain C++, no widgets.

#include "common/ApacheVersions.h"

#include <string>

namespace corvale {

// Why Apache of `line` cannot compile `expression` (as Apache reads the
// word): a reason that names the version, or "" when it compiles it.
std::string RegularExpressionRefusal(const std::string& expression, ApacheLine line);

}  // namespace corvale
