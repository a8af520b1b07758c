#pragma once

#include "platform/MessageBox.h"

#include <deque>
#include <vector>

namespace corvale::test {

// Answers message boxes from a list and records what was asked, for the
// life of the object.
class MessageScript {
public:
    explicit MessageScript(std::deque<MsgResult> answers = {}) : m_answers(std::move(answers))
    {
        m_previous = SetMessageHandler([this](const MessageRequest& request) {
            m_asked.push_back(request);
            if (m_answers.empty())
                return MsgResult::Ok;
            const MsgResult answer = m_answers.front();
            m_answers.pop_front();
            return answer;
        });
    }
    ~MessageScript() { SetMessageHandler(m_previous); }
    MessageScript(const MessageScript&) = delete;
    MessageScript& operator=(const MessageScript&) = delete;

    const std::vector<MessageRequest>& Asked() const { return m_asked; }

private:
    std::deque<MsgResult> m_answers;
    std::vector<MessageRequest> m_asked;
    MessageHandler m_previous;
};

}  // namespace corvale::test
