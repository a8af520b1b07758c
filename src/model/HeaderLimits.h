#pragma once

// What Apache 1.3 and 2.0 refuse of the words of the HTTP Headers
// directives: header rules (Header, RequestHeader) and expiry times
// (ExpiresDefault, ExpiresByType). WordsRefusal (DirectiveLimits.h) judges
// their lines by these rules, whichever form wrote them. Plain C++, no
// widgets.

#include "common/ApacheVersions.h"

#include <string>
#include <string_view>
#include <vector>

namespace corvale {

// The actions a `directive` (Header or RequestHeader) rule may have on a
// server of `line`: those its Apache takes. 1.3 takes set, append, add and
// unset; 2.0 takes echo too, for Header only. The header entry offers them.
std::vector<std::string> HeaderActions(std::string_view directive, ApacheLine line);

// Why Apache of `line` refuses a Header or RequestHeader line of these
// words (each as Apache reads it), so that the server would not start; ""
// when it takes it. It reads the words as Apache does: 2.0's Header may
// begin with always or onsuccess; then the action (HeaderActions); the
// header's name; a value, which unset and echo take none of and the others
// need (an empty one may be ""); on 2.0, an env= condition naming a
// variable, and no % in the value but those of %t, %D and %{NAME}e, which
// 2.0 reads as a format (the name of %{NAME}e runs to the first }, a run of
// them ends it). 1.3 has no RequestHeader and no condition. 2.0 compiles
// the name an echo rule gives as a regular expression, and refuses one its
// PCRE cannot compile (RegularExpressionRefusal).
std::string HeaderLineRefusal(std::string_view directive, const std::vector<std::string>& words, ApacheLine line);

// Why Apache 1.3 and 2.0 refuse an expiry time (ExpiresDefault's word, an
// ExpiresByType line's second), as Apache reads the word; "" when they take
// it. Both take a time that begins with a capital A or M unchecked, as
// their oldest form, the letter and a number of seconds: one with anything
// else after the letter is refused, as they would not read it as typed.
// Any other time they read as a base (access or now, or modification: only
// the first letter counts), then an optional plus (a word beginning with
// p), then pairs of a number (a word beginning with a digit) and a unit
// (years, months, weeks, days, hours, minutes, seconds, by the first
// letter, or two for months and minutes), to the first empty word.
std::string ExpiryCodeRefusal(const std::string& code);

}  // namespace corvale
