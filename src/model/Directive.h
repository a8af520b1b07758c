#pragma once

#include "model/DirectiveScope.h"
#include "model/ParameterList.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace corvale {

// Line type codes, decided on the trimmed text.
inline constexpr std::int32_t DirTypeSection = 0;    // begins with "<"
inline constexpr std::int32_t DirTypeComment = 1;    // begins with "#"
inline constexpr std::int32_t DirTypeEmpty = 2;      // empty
inline constexpr std::int32_t DirTypeDirective = 3;  // anything else
// Ends in one backslash: the file's last line, going on into its end, where
// Apache looks for the rest of it and never reads it. It has no parameters
// and is written last.
inline constexpr std::int32_t DirTypeUnread = 4;

// One logical line of a working httpd.conf: a directive with its parameters, a
// comment, an empty line, a section tag line (which owns its DirectiveScope),
// or a last line Apache never reads. Assigning the text derives name, type and
// parameters; parameter edits rebuild the text with single blanks and derive
// it all again. Parameters are numbered from 1; an index outside 1..count
// reads as "" and changes no parameter.
//
// Lines belong to a ConfigFile, which numbers them, links each to the
// section line that encloses it and marks deleted lines instead of removing
// them. A line is used by one thread only.
//
// The text and what is derived from it are shared, unchanged, between a line
// and its copies (the models of one server load the same snapshot): a line
// takes a copy of its own only when it is edited.
class Directive {
public:
    Directive() = default;
    Directive(const Directive&) = delete;
    Directive& operator=(const Directive&) = delete;

    // The name as written: the first word, to the first white space as
    // Apache reads it (a tag's to a ">" too, FindTagName), without a leading
    // "</" or "<". A comment is named by its first word with its "#"
    // ("#Listen", "#").
    const std::string& GetDirectiveName() const { return m_text->name; }

    // The text as last assigned. On a section line whose tag was edited
    // since, the current text is the tag's DirScopeString.
    const std::string& DirectiveString() const { return m_text->string; }
    // Stores the text and derives name, type and parameters; a section line
    // gets a fresh tag. Throws ModelError: ErrDirectiveName (first blank past
    // position 32,767), ErrDirectiveParams (parameter text longer than
    // 32,766), or the tag's ErrScopeParams.
    void SetDirectiveString(const std::string& value);
    void SetDirectiveString(std::string&& value);

    // A new line of the same text with what was derived from it (name,
    // type, parameters, tag), as assigning the text would give it; neither
    // numbered, linked nor marked. The two share the text until one is
    // edited.
    std::unique_ptr<Directive> CopyOfText() const;
    // Takes the text of `other`, shared as CopyOfText shares it.
    void ShareTextOf(const Directive& other)
    {
        NoteEdit();
        m_text = other.m_text;
    }
    // The same, for a line whose text is held by `keeper` (a parsed snapshot):
    // the count kept is the keeper's, one for all its lines, so a model
    // copying thousands of lines does not touch each text's own count.
    void ShareTextOf(const Directive& other, const std::shared_ptr<const void>& keeper)
    {
        NoteEdit();
        m_text = std::shared_ptr<Text>(keeper, other.m_text.get());
    }
    // This line and `other` still share one text: neither was edited since
    // one was copied from the other.
    bool SharesTextWith(const Directive& other) const { return m_text == other.m_text; }

    // Parameter index trimmed; "" out of range. Parameters are the words
    // Apache reads of the line, each as stored, the last without what Apache
    // takes off the line's end (one of a final run of backslashes, white
    // space), so that each reads the same with a blank after it.
    std::string GetParam(std::int16_t index) const;
    // Parameters joined with one blank, trimmed.
    std::string GetParamList() const;
    // The same join from parameter index on (positions below 1 add nothing).
    std::string GetParamListFrom(std::int16_t index) const;
    // Replaces all parameters by the trimmed text and rebuilds; the rebuilt
    // line is taken apart again, so "a b c" ends as three parameters. This is
    // how the model replaces a directive's value. False on failure, when
    // the line is no directive or when the text holds a control character
    // other than inside a parameter the line holds, written back as it
    // stands (nothing changed); throws only ErrValueRefused (nothing
    // changed) for a line longer than Apache reads.
    bool SetParamList(const std::string& paramList);
    std::int32_t GetParamCount() const { return static_cast<std::int32_t>(m_text->params.size()); }

    std::int32_t GetType() const { return m_text->type; }
    // The tag while the line is a section line (the root's included); null
    // for every other line. The caller may edit the tag, so the line takes
    // its own copy of a shared text first; ScopeTag only reads.
    DirectiveScope* GetCurrentScopeDirective() const;
    const DirectiveScope* ScopeTag() const { return m_text->type == DirTypeSection ? m_text->scope.get() : nullptr; }

    // The enclosing section line (the model's root for a server-level line,
    // null for the root). Not owned.
    Directive* ParentDirective() const { return m_ParentDirective; }
    void SetParentDirective(Directive* parent)
    {
        NoteEdit();
        m_ParentDirective = parent;
    }

    // Trims the value and writes it as one parameter (AsParameter), replaces
    // parameter index when in range, then rebuilds; the result is the
    // rebuild's. Throws ErrDirectiveSetParam on failure, and
    // ErrValueRefused (nothing changed) for a value holding a control
    // character, as AddParam does.
    bool SetParam(const std::string& value, std::int16_t index);
    // Trims and quotes like SetParam, appends, rebuilds. Throws
    // ErrDirectiveAddParam on failure.
    bool AddParam(const std::string& value);
    // Removes parameter index when in range, then rebuilds. Throws
    // ErrDirectiveDeleteParam on failure.
    bool DeleteParam(std::int16_t index);
    // Empties the list and rebuilds; false on failure, never throws.
    bool DeleteAllParams();

    bool IsDeleted() const { return m_deleted; }
    // Deleting is for good: nothing clears the flag again.
    void MarkDelete()
    {
        NoteEdit();
        m_deleted = true;
    }

    std::int32_t DirectiveNo() const { return m_directiveNo; }
    void SetDirectiveNo(std::int32_t value)
    {
        NoteEdit();
        m_directiveNo = value;
    }

    // Rebuilds a directive line's text: the name, then each non-empty trimmed
    // parameter after one blank; then what Apache took off the line's end
    // before, while the last word is the same, or else a blank after a final
    // backslash. False (nothing changed) for other line types and on
    // failure; throws ModelError ErrValueRefused (nothing changed) for a text
    // longer than Apache reads (kMaxWrittenLineLength).
    bool RebuildDirectiveString();

    // Set by the model on a line that stands in one of its blocks of lines
    // (see ConfigFile), which are freed whole, never a line at a time. Only
    // a reload's lines are in blocks, and only they can be as loaded.
    bool InBlock() const { return m_inBlock; }
    void SetInBlock() { m_inBlock = true; }

    // How many times, in the whole program, a line in a block has had its
    // text, number, parent or deletion changed (or its text taken for an
    // edit). Lines a model found as loaded while the count stood still are
    // as loaded, without looking at each again.
    static std::uint64_t BlockLineEdits() { return s_blockLineEdits.load(std::memory_order_relaxed); }

    // Driven by the model's writer during one write.
    bool WrittenToFile() const { return m_writtenToFile; }
    void SetWrittenToFile(bool value) { m_writtenToFile = value; }

    // A free text carried with the line; never written to any file.
    const std::string& DirectiveComment() const;
    void SetDirectiveComment(const std::string& value);

private:
    // The text and what assigning it derived.
    struct Text {
        std::string string;
        std::string name;
        std::vector<std::string> params;
        std::int32_t type = DirTypeEmpty;
        std::unique_ptr<DirectiveScope> scope;
    };

    // The parameters' edits, on the line's own text.
    ParameterList Params();
    // The text for an edit: a copy of its own when it is shared.
    Text& Own() const;
    static void FindDirectiveName(Text& text);
    static void FindType(Text& text);
    static void ExtractParams(Text& text);

    // The empty text every new line starts from, shared.
    static const std::shared_ptr<Text>& EmptyText();

    // Counts an edit of this line for BlockLineEdits. Models on other
    // threads edit their own lines: the count is shared, so atomic.
    void NoteEdit() const
    {
        if (!m_inBlock)
            return;
        s_blockLineEdits.fetch_add(1, std::memory_order_relaxed);
    }
    static inline std::atomic<std::uint64_t> s_blockLineEdits{0};

    // A model holds one line for each line of its configuration, and the
    // models of one server (the tree's and each page's of a sheet) hold
    // theirs at the same time: the members are ordered to leave no gaps,
    // and the rarely used comment is held only when there is one.

    // Never null; replaced, not changed, while shared.
    mutable std::shared_ptr<Text> m_text = EmptyText();
    Directive* m_ParentDirective = nullptr;
    std::unique_ptr<std::string> m_comment;
    std::int32_t m_directiveNo = 0;
    bool m_deleted = false;
    bool m_writtenToFile = false;
    bool m_inBlock = false;
};

// A tag, opening or closing, of a section that opens no scope of its own in
// the model (<Limit>, <LimitExcept>; any tag of a name other than the
// section kinds): it and the lines inside it are filed under the enclosing
// scope, whose own lines those inside are not.
bool IsMethodSectionTag(const Directive& line);

}  // namespace corvale
