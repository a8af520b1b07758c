#pragma once

// How Apache 1.3 and 2.0 read a section's tag (`<Directory "/srv/www">`,
// `<Files ~ "\.bak$">`, `<IfModule !mod_ssl.c>`, `</Directory>`): the one
// reading that the model's tags, the gate, the tree's commands and its
// labels share, and what each version refuses of an opening tag.
// Plain C++, no widgets.

#include "common/ApacheVersions.h"
#include "model/DirectiveScope.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace corvale {

// Where a tag's name stands in its text. Apache reads a line's first word,
// to the first white space, as its directive's name: a tag's is "<" (or
// "</") and the section's name. Corvale ends the name at a ">" too: 2.0
// reads a ">" right after the name as the tag's end, 1.3 as part of a name
// it does not know ("<Directory>").
struct TagName {
    std::size_t start = 0;  // past white space and "<" or "</"
    std::size_t end = 0;    // at the white space or ">" after the name, or the text's end
    bool angled = false;    // "<" or "</" begins the text (after white space)
    bool closing = false;   // "</"
    bool ended = false;     // white space or ">" ends the name
    bool AtGreater(std::string_view text) const { return end < text.size() && text[end] == '>'; }
};
TagName FindTagName(std::string_view text);

// The section kind of a tag's name, regardless of case: ScopeDirectory ..
// ScopeIfModule, ScopeEntireServer for any other name.
std::int32_t SectionKindOfName(std::string_view name);

// The words after a tag's name that Apache hands its section: those before
// the tag's last ">" (all of them when it has none; Limit's and
// LimitExcept's methods, those before the first), each as it stands, quotes
// kept. A model's tag holds these as its parameters.
std::vector<std::string> TagWordsAsStored(std::string_view text);

// A section's tag as Apache 1.3 and 2.0 read it.
struct SectionTagReading {
    std::string name;  // as written, without "<" or "</"
    std::int32_t kind = ScopeEntireServer;
    bool closing = false;
    // A ">" right after the name: 1.3 reads "<Directory>" (and whatever
    // follows it without white space) as the name of a directive it does
    // not know; 2.0 reads the ">" as the tag's end.
    bool nameAtGreater = false;
    // More than white space follows that ">" ("<Directory>>",
    // "<Directory>/x"): 2.0 reads it into the section's name too.
    bool nameRunsOn = false;
    // No ">" closes the tag's words: both versions refuse it, and 1.3 a tag
    // of a name alone ("<Directory"). Limit and LimitExcept look for none.
    bool unclosed = false;
    // TagWordsAsStored, and the same as Apache reads them (quotes and
    // escapes gone).
    std::vector<std::string> stored;
    std::vector<std::string> words;
    // The section matches a regular expression: a DirectoryMatch,
    // FilesMatch or LocationMatch, or a Directory, Files or Location whose
    // first word Apache reads as ~ ("~" in quotes too).
    bool expression = false;
    // Which word names the section: its path, its expression (after a ~,
    // where there may be none yet), its module (with its "!"), its first
    // address.
    std::size_t nameWord = 0;

    // The name as Apache reads it: that word, or the ~ of a section with no
    // expression after it; "" without words.
    std::string NameRead() const;
    // The name as the tree's label shows it: NameRead, but a name Apache
    // reads as white space alone (a blank regular expression: `"~" " "`)
    // in double quotes around it, so that it shows, and not as the ~ alone.
    std::string NameShown() const;
};
SectionTagReading ReadSectionTag(std::string_view text);

// Why Apache of `line` would refuse an opening tag (its whole text), so that
// the server would not start, in WordsRefusal's words; "" when it takes it,
// and for a closing tag. A tag with no word after its name ("<Directory>"),
// one with no ">", the words of each kind of section as it reads them
// (IfModule's one word, with the tag's ">" after it; a path or ~ and an
// expression; an expression; Limit's and LimitExcept's methods: 1.3 knows
// its own alone, in capitals, and neither lets a Limit name TRACE), and on
// 2.0 a Directory or Files path longer than it can make absolute. A virtual
// host's addresses and the words of other tags are judged by WordsRefusal.
std::string SectionTagRefusal(std::string_view text, ApacheLine line);

// Why a name typed for a Directory, Files or Location section (`tagName`)
// is refused where the tag written for it reads as an expression section:
// a ~ alone is the sign that a regular expression follows, never a name.
std::string ExpressionSignRefusal(std::string_view tagName, ApacheLine line);

}  // namespace corvale
