#pragma once

#include <functional>
#include <optional>
#include <string>

namespace corvale {

// The message box seam. Code without a UI (the model, the transfer logic)
// asks through here; the console installs a real dialog, tests a script.
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
enum class MsgIcon { None, Information, Warning, Error, Question };
enum class MsgResult { Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

struct MessageRequest {
    std::string text;
    std::string title;
    MsgButtons buttons = MsgButtons::Ok;
    MsgIcon icon = MsgIcon::None;
    // The button Enter presses; the box's first button when not given. A
    // question whose Yes does harm makes No the default.
    std::optional<MsgResult> defaultButton;
};

using MessageHandler = std::function<MsgResult(const MessageRequest&)>;

// Shows a message and returns the button pressed. Without an installed
// handler the text goes to standard error and the safe answer comes back:
// Ok for an OK box, Cancel or No for the others.
MsgResult ShowMessage(const std::string& text, const std::string& title = "Corvale",
                      MsgButtons buttons = MsgButtons::Ok, MsgIcon icon = MsgIcon::None,
                      std::optional<MsgResult> defaultButton = std::nullopt);

// Installs the handler and returns the previous one.
MessageHandler SetMessageHandler(MessageHandler handler);

}  // namespace corvale
