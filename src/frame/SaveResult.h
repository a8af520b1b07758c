#pragma once

#include <string>
#include <utility>

namespace corvale {

// What a form's save did, for the Apply to act on: a save either stored all
// it meant to (or had nothing to store), or stopped at a step that failed.
// A failed save is written nowhere (ApplyConfigChanges): the model goes back
// to what the files hold and the failure is said once, by the Apply unless
// the form has said it already.
class SaveResult {
public:
    static SaveResult Saved() { return SaveResult(Kind::Saved, {}); }
    // A step failed; `what` names it for the Apply's message.
    static SaveResult Failed(std::string what) { return SaveResult(Kind::Failed, std::move(what)); }
    // A step failed, and the form has said so.
    static SaveResult FailureSaid() { return SaveResult(Kind::FailureSaid, {}); }
    // A line of `key` (a directive, or a list's lines of several) that the
    // model would not take.
    static SaveResult LineNotWritten(const std::string& key);

    bool IsSaved() const { return m_kind == Kind::Saved; }
    bool IsSaid() const { return m_kind == Kind::FailureSaid; }
    // What failed; empty unless Failed.
    const std::string& What() const { return m_what; }

private:
    enum class Kind { Saved, Failed, FailureSaid };
    SaveResult(Kind kind, std::string what) : m_kind(kind), m_what(std::move(what)) {}

    Kind m_kind;
    std::string m_what;
};

inline SaveResult SaveResult::LineNotWritten(const std::string& key)
{
    return Failed(key.empty() ? std::string("A line of the list could not be written")
                              : "A " + key + " line could not be written");
}

}  // namespace corvale
