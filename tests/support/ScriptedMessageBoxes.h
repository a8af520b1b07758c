#pragma once

// The one scripted message box of the tests: for the life of the object,
// every message box is answered from a list of answers and recorded.

#include "platform/MessageBox.h"

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace corvale::test {

class ScriptedMessageBoxes {
public:
    // `whenOut` answers once the list is used up; nothing means the safe
    // answer: OK for a box with OK only, Cancel for any other.
    explicit ScriptedMessageBoxes(std::deque<MsgResult> answers = {},
                                  std::optional<MsgResult> whenOut = MsgResult::Ok)
        : answers(std::move(answers)), whenOut(whenOut)
    {
        m_previous = SetMessageHandler([this](const MessageRequest& request) {
            asked.push_back(request);
            if (!this->answers.empty()) {
                const MsgResult answer = this->answers.front();
                this->answers.pop_front();
                return answer;
            }
            if (this->whenOut)
                return *this->whenOut;
            return request.buttons == MsgButtons::Ok ? MsgResult::Ok : MsgResult::Cancel;
        });
    }
    ~ScriptedMessageBoxes() { SetMessageHandler(std::move(m_previous)); }
    ScriptedMessageBoxes(const ScriptedMessageBoxes&) = delete;
    ScriptedMessageBoxes& operator=(const ScriptedMessageBoxes&) = delete;

    const std::vector<MessageRequest>& Asked() const { return asked; }
    int Count(const std::string& text) const
    {
        int count = 0;
        for (const MessageRequest& request : asked)
            count += request.text == text ? 1 : 0;
        return count;
    }

    // What was asked, in order.
    std::vector<MessageRequest> asked;
    // The answers still to give, in order.
    std::deque<MsgResult> answers;
    std::optional<MsgResult> whenOut;

private:
    MessageHandler m_previous;
};

}  // namespace corvale::test
