#pragma once

#include "console/Help.h"

#include <vector>

namespace corvale::test {

// For the life of the object, records every help request and answers it
// with `shown`.
class HelpRecorder {
public:
    HelpRecorder()
    {
        m_previous = SetHelpHandler([this](const HelpRequest& request) {
            requests.push_back(request);
            return shown;
        });
    }
    ~HelpRecorder() { SetHelpHandler(std::move(m_previous)); }
    HelpRecorder(const HelpRecorder&) = delete;
    HelpRecorder& operator=(const HelpRecorder&) = delete;

    std::vector<HelpRequest> requests;
    // Whether help is answered as shown.
    bool shown = true;

private:
    HelpHandler m_previous;
};

}  // namespace corvale::test
