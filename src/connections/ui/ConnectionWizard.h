#pragma once

#include "connections/ConfigTransfer.h"

#include <string>

class QWidget;

namespace corvale {

struct WizardRecord;

// The commands' way into the wizard and the transfer page. Each runs its
// pages modally, one after another, and returns when the last has closed.
// The record is the caller's context: the pages read and write it.

// Connect: the connection wizard. Returns whether it set up a server: then
// record.wizardServerName (trimmed) names it and its section of Corvale.ini
// and working copy exist, unless its transfer failed and the user pressed
// Finish anyway (then only the name is set, and the working copy is
// missing). Empty name, false: cancelled.
bool RunConnectionWizard(WizardRecord& record, QWidget* parent = nullptr);

// Get: fills the record from the server's section (refresh mode) and shows
// the transfer page, which fetches the server's file again: the previous
// download becomes the next numbered backup, and the working copy is
// replaced only by a complete download. Refresh mode is off again on return.
// Succeeded, or Failed (also when the window was closed before the end); the
// caller reloads its servers either way.
TransferOutcome RunGetConfig(WizardRecord& record, const std::string& serverName, QWidget* parent = nullptr);

// Synchronize: the syntax check of the server's working copy, then (when it
// passed, or the user goes on anyway) the transfer page, which keeps the
// server's file under its dated name and puts the working copy in its place.
// Pending when the user cancelled the check or declined to go on; Succeeded
// or Failed otherwise. The window cannot be closed while an upload runs.
TransferOutcome RunSynchronize(WizardRecord& record, const std::string& serverName, QWidget* parent = nullptr);

}  // namespace corvale
