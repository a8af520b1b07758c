#pragma once

#include <string>
#include <utility>

namespace corvale {

// How a step that may fail ended: an edit handed to the model, a step of a
// save, the gate's write, a command of the tree. Done; declined (nothing
// done and nothing to say: the user cancelled or answered No, or there was
// nothing to act on); refused, saying why (what was asked for cannot be
// written as it stands: the user can mend it); failed, saying what failed.
// A step never says how it ended: the Apply or the command that ran it says
// it, once. Marked so that the compiler refuses a result dropped, which
// would be a failure nobody is told of.
class [[nodiscard]] Result {
public:
    static Result Done() { return Result(Kind::Done, {}); }
    static Result Declined() { return Result(Kind::Declined, {}); }
    static Result Refused(std::string why) { return Result(Kind::Refused, std::move(why)); }
    static Result Failed(std::string what) { return Result(Kind::Failed, std::move(what)); }

    bool IsDone() const { return m_kind == Kind::Done; }
    bool IsDeclined() const { return m_kind == Kind::Declined; }
    bool IsRefused() const { return m_kind == Kind::Refused; }
    bool IsFailed() const { return m_kind == Kind::Failed; }
    // Why it was refused, or what failed; "" when done or declined.
    const std::string& Said() const { return m_said; }

private:
    enum class Kind { Done, Declined, Refused, Failed };
    Result(Kind kind, std::string said) : m_kind(kind), m_said(std::move(said)) {}

    Kind m_kind;
    std::string m_said;
};

// A result that, done, carries what the step made: a tree command's new
// section, a node's new label.
template <typename Value>
class [[nodiscard]] ResultOf : public Result {
public:
    static ResultOf Done(Value made) { return ResultOf(Result::Done(), std::move(made)); }
    // Any other result, which carries nothing made.
    ResultOf(Result result) : Result(std::move(result)) {}

    // What the step made; a value-initialised one unless it is done.
    const Value& Made() const { return m_made; }

private:
    ResultOf(Result result, Value made) : Result(std::move(result)), m_made(std::move(made)) {}

    Value m_made{};
};

}  // namespace corvale
