#pragma once

// How header rules and expiry rules travel between their directive lines and
// the rows of the editors. Plain functions over the model, no widgets.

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

// An ExpiresByType line as a row: the MIME type, and the time as the file has
// it. Nothing for a line without a type.
std::optional<ListViewRow> ExpiryRowOfLine(const Directive& line);
std::string ExpiryParamsOfRow(const ListViewRow& row);

// The MIME types the expiry entry offers: the first parameter of every
// AddType line of the scope, in order; then, for a section, those of the
// server level that the list does not hold yet (ignoring case).
std::vector<std::string> OfferedMimeTypes(const ConfigFile& model, std::int32_t scopeNo);

}  // namespace corvale
