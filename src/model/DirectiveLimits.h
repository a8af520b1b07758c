#pragma once

// What Apache 1.3 and 2.0 refuse when they read the words of the directives
// Corvale's forms write, where the refusal stops the server from starting:
// a keyword they do not know, a number or port outside what they take, an
// address they cannot read, a regular expression they cannot compile.
// docs/directive-limits.md lists, directive by directive, what each version
// refuses and where Corvale checks it. Plain C++, no widgets.

#include "common/ApacheVersions.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvale {

// Why `line` would refuse the words of a `directive` line, each as Apache
// reads it (quotes and escapes gone; a VirtualHost's addresses by the tag's
// name without "<": the other sections' tags are judged whole by
// SectionTagRefusal, SectionTag.h): a message that names the word, the
// directive and the version and says why, so that the server would not
// start; "" when it takes them, and for a directive whose words Corvale
// leaves to Apache's own check. Every
// directive a form writes is judged: first as Apache counts its words by
// the kind of its command (one word, two, one or two, each of them to the
// first empty one, On or Off, ...), then by a rule of its own over the words
// its module is handed. Header, RequestHeader, ExpiresDefault, ExpiresByType
// (HeaderLimits.h), LogFormat, CustomLog (LogFormatLimits.h), ServerName,
// Allow and Deny (AddressLimits.h) are judged by rules that word the whole
// message themselves, naming the word and why.
std::string WordsRefusal(std::string_view directive, const std::vector<std::string>& words, ApacheLine line);

// How a refusal is said: `word` (none: the directive has no word after it)
// cannot be written in `directive`, as Apache of `line` would refuse it
// because of `why`, and the server would not start; or, `misread`, would
// read it otherwise than it is written, as `why` says.
std::string RefusalSaid(std::string_view directive, const std::optional<std::string>& word, std::string_view why,
                        ApacheLine line, bool misread = false);

// Words as Apache reads them, from `from` on, shown as the user would type
// them again: in quotes where they hold a blank or open a quote, an empty
// one as "".
std::string WordsShown(const std::vector<std::string>& words, std::size_t from = 0);

// The number C's atoi reads at the start of `text` on the servers' 64-bit
// Linux: digits after blanks and a sign, the rest ignored, a number past
// the long range held at its end, then cut to an int. What Apache makes of
// most numbers it is given.
int AtoiOf(std::string_view text);

// The status of a redirect's first word as Apache 1.3 and 2.0 read it: gone,
// permanent, temp or seeother in any letter case, or what atoi reads of a
// word that begins with a digit; none for any other word, which they take
// for the path.
std::optional<int> RedirectStatus(std::string_view firstWord);

}  // namespace corvale
