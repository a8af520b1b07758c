#pragma once

// How header rules and expiry rules travel between their directive lines and
// the rows of the editors. Plain functions over the model, no widgets.

#include "common/ApacheVersions.h"
#include "frame/ListRows.h"
#include "model/ConfigFile.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace corvale {

class Directive;

// A Header or RequestHeader line as a row: the header name (parameter 2) as
// text, the action (parameter 1) and the rest of the line (value and any
// condition, as the file has them) as sub-items. Nothing for a line without
// a header name.
std::optional<ListViewRow> HeaderRowOfLine(const Directive& line);
// The parameters a row is written back as: action, name, then the rest when
// there is any (an unset rule gets no value added).
std::string HeaderParamsOfRow(const ListViewRow& row);

// The header entry's value field: a value column as the field shows it
// (the value as Apache reads it, ValueShown, then any env= condition), and
// what the field gives back (`stored` is the column an edit showed, nothing
// for an addition): text left as it was shown keeps its bytes; an unset or
// echo rule takes no quotes; otherwise the value typed is read by the one
// rule of a box of one argument (OneWordParameter: a pair of quotes around
// it is quoting, a quote left open is refused; an empty value, typed as
// nothing or as quotes around nothing, is written as "", which Apache reads
// as an empty one), and a trailing env= condition stays a parameter of its
// own after it. Throws UnwritableValue.
std::string HeaderValueShown(const std::string& stored);
std::string HeaderValueOfEntry(const std::string& action, const std::string& typed,
                               const std::optional<std::string>& stored);
// A value column as the list shows it: as the field does, but the value as
// a list shows a stored one (ValueListed).
std::string HeaderValueListed(const std::string& stored);

// The actions the header entry offers for `directive` (Header or
// RequestHeader) on a server of `line`: those its Apache takes. 1.3 takes
// set, append, add and unset; 2.0 takes echo too, for Header only.
std::vector<std::string> HeaderActions(const std::string& directive, ApacheLine line);
// Why Apache of `line` refuses a Header or RequestHeader line of these
// parameters (as they stand written), so that the server would not start;
// "" when it takes it. It reads the words as Apache does: 2.0's Header may
// begin with always or onsuccess; then the action, which 1.3 takes among
// add, set, append and unset, and 2.0 among those and echo (Header only);
// the header's name; a value, which unset and echo take none of and the
// others need (an empty one may be ""); on 2.0, an env= condition naming a
// variable, and no % in the value but those of %t, %D and %{NAME}e, which
// 2.0 reads as a format. 1.3 has no RequestHeader and no condition. (2.0
// compiles echo's name as a regular expression; that is not judged here.)
std::string HeaderLineRefusal(const std::string& directive, const std::string& parameters, ApacheLine line);

// Why Apache 1.3 and 2.0 refuse an expiry time (ExpiresDefault's
// parameter, an ExpiresByType line's second), as Apache reads the
// parameter; "" when they take it. Both read a time that begins with a
// capital A or M as their oldest form, unjudged; any other as a base
// (access or now, or modification: only the first letter counts), then
// an optional plus (a word beginning with p), then pairs of a number (a
// word beginning with a digit) and a unit (years, months, weeks, days,
// hours, minutes, seconds, by the first letter, or two for months and
// minutes), to the first empty word.
std::string ExpiryCodeRefusal(const std::string& code);
// A time as written (one parameter; "" for none) given back, once
// ExpiryCodeRefusal takes what Apache reads of it. Throws RefusedWords.
std::string CheckedExpiryTime(const std::string& written);

// An ExpiresByType line as a row: the MIME type, and the time as the file has
// it. Nothing for a line without a type.
std::optional<ListViewRow> ExpiryRowOfLine(const Directive& line);
std::string ExpiryParamsOfRow(const ListViewRow& row);

// The MIME types the expiry entry offers: the first parameter of every
// AddType line of the scope, in order; then, for a section, those of the
// server level that the list does not hold yet (ignoring case).
std::vector<std::string> OfferedMimeTypes(const ConfigFile& model, std::int32_t scopeNo);

}  // namespace corvale
