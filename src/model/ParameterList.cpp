/*
 * Edits the numbered parameters of a directive or section through two callbacks from the owner:
 * one hands out the owner's list, the other rebuilds the owner's text from it. Each public edit
 * refuses bad values before anything changes. It writes the value in the form the Rules name and
 * changes the list inside Edit, which then rebuilds. Edit puts the list back when the rebuild
 * throws. EditOrRaise passes ErrValueRefused through and turns any other exception into the
 * owner's failure. The static helpers read, join and write parameters the way a rebuild lays them
 * out.
 */
#include "model/ParameterList.h"

#include "model/ModelDetail.h"
#include "model/ModelErrors.h"
#include "platform/TextUtil.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>

namespace corvale {

namespace {

bool InRange(const std::vector<std::string>& params, std::int16_t index)
{
    // Positions are 1-based: with three parameters only 1, 2 and 3 are in range, and 0 or a
    // negative index is not.
    return index >= 1 && static_cast<std::size_t>(index) <= params.size();
}

// Every control character of the text stands inside a word `held` holds as
// it stands (a CR inside quotes, which Apache read as part of the word):
// none between the words, where it would end or spoil the line.
bool ControlCharactersHeld(std::string_view text, const std::vector<std::string>& held)
{
    // at marks the end of the previous word, so every gap between words is checked as well as
    // every word.
    std::size_t at = 0;
    for (const std::string_view word : ConfigWords(text)) {
        // Each word is a view into text, so subtracting the data pointers gives its offset.
        const auto start = static_cast<std::size_t>(word.data() - text.data());
        if (HoldsControlCharacter(text.substr(at, start - at)))
            return false;
        // A word holding a control character passes only when held has that exact word, meaning it
        // came from the file unchanged.
        if (HoldsControlCharacter(word) && std::find(held.begin(), held.end(), word) == held.end())
            return false;
        at = start + word.size();
    }
    // The gap after the last word is checked too.
    return !HoldsControlCharacter(text.substr(at));
}

}  // namespace

ParameterList::ParameterList(const Rules& rules, std::function<std::vector<std::string>&()> items,
                             std::function<bool()> rebuild)
    : m_rules(rules), m_items(std::move(items)), m_rebuild(std::move(rebuild))
{
}

bool ParameterList::ReplaceAll(const std::string& text, const std::vector<std::string>& held) const
{
    if (HoldsControlCharacter(text) && !ControlCharactersHeld(text, held))
        return false;
    try {
        // The whole trimmed text becomes a single parameter; the rebuild splits it into words
        // again.
        std::string value = Trim(text);
        return Edit([&](std::vector<std::string>& params) {
            params.clear();
            params.push_back(std::move(value));
        });
    } catch (const ModelError& error) {
        // Refusals reach the caller; any other failure, here or in the catch-all below, reads as
        // false.
        if (error.Number() == ErrValueRefused)
            throw;
        return false;
    } catch (...) {
        return false;
    }
}

bool ParameterList::Set(const std::string& value, std::int16_t index) const
{
    // Control characters are refused before the value is written or the list is touched.
    detail::RefuseControlCharacter(value, m_rules.source);
    std::string written = Written(value, m_rules.setForm);
    return EditOrRaise(
        [&](std::vector<std::string>& params) {
            // An index out of range leaves the list as it was, but the text is still rebuilt.
            if (InRange(params, index))
                params[static_cast<std::size_t>(index) - 1] = std::move(written);
        },
        m_rules.set);
}

bool ParameterList::Add(const std::string& value) const
{
    detail::RefuseControlCharacter(value, m_rules.source);
    std::string written = Written(value, m_rules.addForm);
    // A last word that opens a quote and never closes it reads to the end of
    // the line: with a word after it, it is written closed. A lone quote
    // reads as an empty word, which stays one in quotes.
    const std::vector<std::string>& params = m_items();
    std::size_t last = params.size();
    // Blank trailing parameters are passed over to find the last real word.
    while (last > 0 && Trim(params[last - 1]).empty())
        --last;
    std::optional<std::string> closed;
    // Closing is needed only when a non-blank value will follow an existing word.
    if (last > 0 && !Trim(written).empty()) {
        const std::string word = Trim(params[last - 1]);
        try {
            if (OpensQuote(word) && !IsQuotedWord(word)) {
                const std::string read = UnquotedParameter(word);
                // Example: a last word "\"abc" reads to the line's end as abc and is rewritten
                // quoted and closed; a lone "\"" reads as empty and becomes "\"\"".
                closed = read.empty() ? std::string("\"\"") : QuotedParameter(read);
            }
        } catch (const UnwritableValue& error) {
            throw ModelError(ErrValueRefused, m_rules.source, error.what());
        }
    }
    return EditOrRaise(
        [&](std::vector<std::string>& params) {
            // last was found in the same list the edit receives, before anything changed, so it
            // still indexes the word to close.
            if (closed)
                params[last - 1] = std::move(*closed);
            params.push_back(std::move(written));
        },
        m_rules.add);
}

bool ParameterList::Delete(std::int16_t index) const
{
    return EditOrRaise(
        [&](std::vector<std::string>& params) {
            if (InRange(params, index))
                params.erase(params.begin() + (index - 1));
        },
        m_rules.remove);
}

bool ParameterList::DeleteAll() const
{
    return EditOrRaise([](std::vector<std::string>& params) { params.clear(); }, m_rules.remove);
}

bool ParameterList::Edit(const std::function<void(std::vector<std::string>&)>& edit) const
{
    auto& params = m_items();
    // The copy is taken before the edit so that a rebuild that throws can restore the list; a
    // rebuild that returns false keeps the edit.
    std::vector<std::string> before = params;
    edit(params);
    try {
        return m_rebuild();
    } catch (...) {
        params = std::move(before);
        throw;
    }
}

bool ParameterList::EditOrRaise(const std::function<void(std::vector<std::string>&)>& edit,
                                const Failure& failure) const
{
    try {
        return Edit(edit);
    } catch (const ModelError& error) {
        // A refusal passes through unchanged; any other exception falls through to the owner's
        // failure below.
        if (error.Number() == ErrValueRefused)
            throw;
    } catch (...) {
    }
    // Reached only after an exception; when Edit returns false, that false is returned and nothing
    // is raised.
    Raise(failure);
}

std::string ParameterList::At(const std::vector<std::string>& params, std::int16_t index)
{
    return InRange(params, index) ? Trim(params[static_cast<std::size_t>(index) - 1]) : std::string();
}

std::string ParameterList::JoinedFrom(const std::vector<std::string>& params, std::int16_t from)
{
    std::string joined;
    // A from below 1 starts at the first parameter.
    const std::size_t first = from < 1 ? 0 : static_cast<std::size_t>(from) - 1;
    for (std::size_t i = first; i < params.size(); ++i) {
        if (!joined.empty())
            joined += ' ';
        joined += params[i];
    }
    return Trim(joined);
}

std::string ParameterList::WithName(std::string_view name, const std::vector<std::string>& params)
{
    std::string text(name);
    for (const auto& param : params) {
        const std::string value = Trim(param);
        if (!value.empty()) {
            text += ' ';
            text += value;
        }
    }
    // Values are trimmed and added only when not empty, so trailing blanks can come only from the
    // name itself.
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

std::string ParameterList::Written(const std::string& value, ValueForm form) const
{
    try {
        switch (form) {
        case ValueForm::Quoted:
            return AsParameter(value);
        case ValueForm::TrimmedQuoted:
            return AsParameter(Trim(value));
        case ValueForm::AsGiven:
            break;
        }
    } catch (const UnwritableValue& error) {
        // A value that cannot be written in any form Apache reads back becomes a refusal with the
        // owner's source.
        throw ModelError(ErrValueRefused, m_rules.source, error.what());
    }
    return value;
}

void ParameterList::Raise(const Failure& failure) const
{
    throw ModelError(failure.number, m_rules.source, failure.text);
}

}  // namespace corvale
