#pragma once

#include "platform/MessageBox.h"

namespace corvale {

// Shows one request of the message box seam as a real modal box over the
// active window; a request without a title is titled "Corvale".
MsgResult ShowMessageDialog(const MessageRequest& request);

// Installs ShowMessageDialog as the seam's handler, so that every
// ShowMessage of non-UI code becomes a real box.
void InstallMessageDialog();

}  // namespace corvale
