#pragma once

// What the console's tests and the shell's tests share: a console window in
// a temporary program folder, with every message box and help request
// answered from the test and recorded. The deriving fixture makes the window
// and adds its snap-in.

#include "console/ConsoleWindow.h"
#include "console/ScopeNode.h"
#include "platform/MessageBox.h"
#include "support/HelpRecorder.h"
#include "support/Pump.h"
#include "support/ScopeNodeSearch.h"
#include "support/ScriptedMessageBoxes.h"
#include "support/TempProgramFolder.h"

#include <QString>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace corvale::test {

class ConsoleWindowFixture : public ::testing::Test {
protected:
    // `whenOut` answers the message boxes once the test's answers are used up.
    explicit ConsoleWindowFixture(std::optional<MsgResult> whenOut = MsgResult::Ok) : messageBoxes({}, whenOut) {}

    // The window closes while the boxes and help are still the test's.
    void TearDown() override
    {
        window.reset();
        Pump();
    }

    // The first node at or below `from` (the snap-in's root when null) that
    // is shown as `name`.
    ScopeNode* Find(const QString& name, ScopeNode* from = nullptr) const
    {
        return FindByDisplayName(from ? *from : *root, name);
    }

    ScriptedMessageBoxes messageBoxes;
    HelpRecorder helpRecorder;
    TempProgramFolder folder;
    std::unique_ptr<ConsoleWindow> window;
    ScopeNode* root = nullptr;
    std::vector<MessageRequest>& messages = messageBoxes.asked;
    std::vector<HelpRequest>& help = helpRecorder.requests;
    bool& helpShown = helpRecorder.shown;
};

}  // namespace corvale::test
