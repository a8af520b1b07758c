#pragma once

#include "model/ParameterList.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace corvale {

// Section kind codes, chosen by a tag's name regardless of case.
inline constexpr std::int32_t ScopeDirectory = 0;
inline constexpr std::int32_t ScopeDirectoryMatch = 1;
inline constexpr std::int32_t ScopeFiles = 2;
inline constexpr std::int32_t ScopeFilesMatch = 3;
inline constexpr std::int32_t ScopeLocation = 4;
inline constexpr std::int32_t ScopeLocationMatch = 5;
inline constexpr std::int32_t ScopeVirtualHost = 6;
// The server level (the root "<#ENTIRESERVER#>") and every tag of another
// name, such as Limit or IfVersion.
inline constexpr std::int32_t ScopeEntireServer = 7;
inline constexpr std::int32_t ScopeIfDefine = 8;
inline constexpr std::int32_t ScopeIfModule = 9;
// Never produced by a tag: callers use it for a line that is no section.
inline constexpr std::int32_t ScopeNone = 10;

// Tag subtypes.
inline constexpr std::int32_t ScopeOpenTag = 0;
inline constexpr std::int32_t ScopeCloseTag = 1;
// The root, every tag of kind ScopeEntireServer, and a text too short to tell.
inline constexpr std::int32_t ScopeOtherTag = 2;

// Texts, positions and parameter indexes are 16-bit in the model: a
// parameter text longer than this cannot be taken apart.
inline constexpr std::size_t kMaxParamTextLength = 32766;
inline constexpr std::size_t kMaxTextPosition = 32767;

// Splits a parameter text (already trimmed of blanks) into its words as
// Apache reads them (ConfigWords), each kept as stored, quotes and escapes
// included: a word opens a quote only at its start, with " or ', a closing
// quote ends its word even without white space after it, and an unclosed
// quote runs to the end. No token is empty. Throws std::length_error for a
// text longer than kMaxParamTextLength; callers turn that into their own
// model error.
std::vector<std::string> TokenizeParameters(std::string_view text);

// The tag of a section line: `<Directory "/srv/www">`, `</Directory>`, an
// other-name tag such as `<Limit GET>`, or the model's root
// "<#ENTIRESERVER#>". Parameters are numbered from 1; an index outside
// 1..count reads as "" and changes no parameter.
//
// Parameter edits rebuild the tag text with single blanks, but only for an
// opening or closing tag of one of the nine section kinds; other tags keep
// their text (their rebuild answers false).
class DirectiveScope {
public:
    DirectiveScope() = default;

    // "#ENTIRESERVER#" for the root, "#ERROR#" when no name could be found.
    const std::string& GetDirScopeName() const { return m_scopeName; }

    // The tag text as last assigned. Assigning derives name, kind, subtype
    // and parameters; throws ModelError ErrScopeParams when the parameter
    // text is too long.
    const std::string& DirScopeString() const { return m_scopeString; }
    void SetDirScopeString(const std::string& value);

    // Parameters joined with one blank, trimmed; "" on failure.
    std::string GetParamList() const;
    // The same join from parameter index on (positions below 1 add nothing).
    std::string GetParamListFrom(std::int16_t index) const;
    // Replaces all parameters by the trimmed text, taken apart again by the
    // rebuild ("*:80 *:443" gives two). False on failure and for a text
    // holding a control character (nothing changed); throws only
    // ErrValueRefused (nothing changed) for a tag longer than Apache reads.
    bool SetParamList(const std::string& paramList);
    // Parameter index trimmed; "" out of range.
    std::string GetParam(std::int16_t index) const;
    std::int32_t GetParamCount() const { return static_cast<std::int32_t>(m_params.size()); }

    std::int32_t GetType() const { return m_kind; }
    std::int32_t GetSubType() const { return m_subType; }
    // A closing tag, of any name ("</Directory>", "</Limit>", "</Directory"
    // too): "</" begins its text after any white space, as Apache reads a
    // line's first word (FindTagName, SectionTag.h).
    bool IsClosing() const { return m_closing; }

    // Writes the value as one parameter (AsParameter; not trimmed first),
    // replaces parameter index when in range, then rebuilds. Throws
    // ErrScopeSetParam on failure, and ErrValueRefused for a value holding
    // a control character, as AddParam does.
    bool SetParam(const std::string& value, std::int16_t index);
    // Appends the value as it is, then rebuilds. Throws ErrScopeAddParam.
    bool AddParam(const std::string& value);
    // Removes parameter index when in range, then rebuilds. Throws
    // ErrScopeDeleteParam.
    bool DeleteParam(std::int16_t index);
    // Empties the list, then rebuilds. Throws ErrScopeDeleteParam.
    bool DeleteAllParams();
    // Rebuilds the text from name and parameters: "<" or "</", the name,
    // each non-empty trimmed parameter after one blank, then ">". False (and
    // nothing changed) for the root and other-name tags; throws ModelError
    // ErrValueRefused (nothing changed) for a text longer than Apache reads.
    bool RebuildDirScopeString();

private:
    ParameterList Params();
    void FindScopeName();
    void ExtractScopeParams();
    void FindScopeKind();

    std::string m_scopeString;
    std::string m_scopeName;
    std::vector<std::string> m_params;
    std::int32_t m_kind = ScopeEntireServer;
    std::int32_t m_subType = ScopeOtherTag;
    // A name was found (not "#ERROR#"); the text begins with "<", or "</"
    // (closing), after white space.
    bool m_named = false;
    bool m_angled = false;
    bool m_closing = false;
};

}  // namespace corvale
