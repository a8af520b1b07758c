#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace corvale {

// The numbered parameters of a directive line or of a section tag, and the
// edits both make to them: an edit changes the owner's list, then has the
// owner rebuild its text from it. Positions run from 1; an index outside
// 1..count reads as "" and changes no parameter (the text is still rebuilt).
//
// An edit is refused before anything changes, with ModelError
// ErrValueRefused, when its value holds a control character other than the
// tab (HoldsControlCharacter), when Apache 1.3 and 2.0 could not read it back
// in any written form (UnwritableValue), or when the owner's rebuilt text
// would be longer than they read. What differs between owners is stated in
// their Rules: how a value handed to Set or Add is written, and which error a
// failed edit raises.
class ParameterList {
public:
    enum class ValueForm {
        AsGiven,
        // Written as one parameter (AsParameter): a quoted word stays as it
        // is, any other value is quoted where Apache would not read it back
        // bare.
        Quoted,
        // Outer blanks trimmed, then quoted.
        TrimmedQuoted,
    };
    struct Failure {
        std::uint32_t number;
        const char* text;
    };
    struct Rules {
        // The owner's source for every error an edit raises.
        const char* source;
        ValueForm setForm;
        ValueForm addForm;
        Failure set;
        Failure add;
        // Delete and DeleteAll.
        Failure remove;
    };

    // `items` hands out the owner's list once an edit goes ahead (a line
    // takes its own copy of a shared text only then); `rebuild` renews the
    // owner's text from the list and answers whether it could.
    ParameterList(const Rules& rules, std::function<std::vector<std::string>&()> items,
                  std::function<bool()> rebuild);

    // Replaces every parameter by the trimmed text; the rebuild takes it
    // apart again. False on failure and for a text holding a control
    // character (nothing changed), unless each stands inside a word of
    // `held` (the owner's parameters now) written back as it stands: those
    // bytes are the file's, not the edit's. Throws only ErrValueRefused, for
    // a text longer than Apache reads.
    bool ReplaceAll(const std::string& text, const std::vector<std::string>& held = {}) const;
    // Writes the value in the set form over parameter `index`, then
    // rebuilds. Throws the set failure, or ErrValueRefused.
    bool Set(const std::string& value, std::int16_t index) const;
    // Appends the value in the add form, then rebuilds; a last parameter
    // that opens a quote and never closes it is written closed first, so
    // that Apache reads it as before. Throws the add failure, or
    // ErrValueRefused (also for such a parameter that cannot be closed).
    bool Add(const std::string& value) const;
    // Removes parameter `index`, then rebuilds. Throws the remove failure.
    bool Delete(std::int16_t index) const;
    // Empties the list, then rebuilds. Throws the remove failure.
    bool DeleteAll() const;

    // Parameter `index` trimmed; "" outside 1..count.
    static std::string At(const std::vector<std::string>& params, std::int16_t index);
    // Parameters from position `from` (lower positions add nothing) to the
    // last, joined with one blank and trimmed.
    static std::string JoinedFrom(const std::vector<std::string>& params, std::int16_t from);
    // The name, then each parameter whose trimmed value is not empty after
    // one blank, right-trimmed: the text a rebuild writes.
    static std::string WithName(std::string_view name, const std::vector<std::string>& params);

private:
    std::string Written(const std::string& value, ValueForm form) const;
    // Edits the owner's list and rebuilds; a rebuild that throws (a refused
    // text) leaves the list as it was.
    bool Edit(const std::function<void(std::vector<std::string>&)>& edit) const;
    // Edit, raising `failure` for whatever fails but a refusal.
    bool EditOrRaise(const std::function<void(std::vector<std::string>&)>& edit, const Failure& failure) const;
    [[noreturn]] void Raise(const Failure& failure) const;

    const Rules& m_rules;
    std::function<std::vector<std::string>&()> m_items;
    std::function<bool()> m_rebuild;
};

}  // namespace corvale
