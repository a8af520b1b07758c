#pragma once

// How Apache 1.3 and 2.0 read a log format (LogFormat's, CustomLog's).
// WordsRefusal (DirectiveLimits.h) judges their lines by this rule,
// whichever form wrote them. Plain C++, no widgets.

#include "common/ApacheVersions.h"

#include <string>

namespace corvale {

// Why Apache of `line` refuses a log format (a LogFormat line's format, or
// the format a CustomLog line gives, as Apache reads it), so that the server
// would not start; "" when it takes it. Each % begins a specifier: any of !,
// <, >, commas, status codes and one {text} or more, each closed, then its
// letter. 1.3 knows a A b B c e f h H i l m n o p P q r s t T u U v V X;
// 2.0 the same but c, and C and D, %% for a percent sign (right after the
// %, nowhere else), I and O of mod_logio (the Custom Log dialog has it
// loaded before it writes them), and c and x of mod_ssl, which Corvale
// cannot tell loaded or not from the file.
std::string LogFormatRefusal(const std::string& format, ApacheLine line);

}  // namespace corvale
