/*
 * Sends each message box to one installed handler; with none installed, ShowMessage prints the
 * title and text to standard error and answers according to the button set.
 */
#include "platform/MessageBox.h"

#include <iostream>

namespace corvale {

namespace {

// All UI runs on one thread; the console installs the handler once.
MessageHandler t_handler;

// YesNo has no Cancel button, so it answers No; every other set except Ok answers Cancel.
MsgResult SafeAnswer(MsgButtons buttons)
{
    switch (buttons) {
    case MsgButtons::Ok:
        return MsgResult::Ok;
    case MsgButtons::YesNo:
        return MsgResult::No;
    default:
        return MsgResult::Cancel;
    }
}

}  // namespace

MsgResult ShowMessage(const std::string& text, const std::string& title, MsgButtons buttons, MsgIcon icon,
                      std::optional<MsgResult> defaultButton)
{
    if (t_handler)
        return t_handler(MessageRequest{text, title, buttons, icon, defaultButton});
    std::cerr << title << ": " << text << '\n';
    return SafeAnswer(buttons);
}

MessageHandler SetMessageHandler(MessageHandler handler)
{
    MessageHandler previous = std::move(t_handler);
    t_handler = std::move(handler);
    return previous;
}

}  // namespace corvale
