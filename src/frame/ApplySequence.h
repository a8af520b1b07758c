#pragma once

#include "frame/FrameServices.h"

#include <functional>
#include <string>

namespace corvale {

class ConfigFile;

// How one Apply ended.
enum class ApplyOutcome {
    Written,       // reloaded, saved, working copy and snapshot rewritten
    NoScope,       // nothing to save into: nothing read, nothing written
    ReloadFailed,  // the snapshot was missing, unreadable or not whole: nothing written
    WriteFailed,   // the working copy or the snapshot could not be written
    SaveRefused,   // the model refused a value (a line break in it): what was saved before it is written
};

// Whether the snapshot beside a working copy can be reloaded whole: it
// exists, its records follow each other to the file's very end, every line
// number is positive and unique, every parent is the server level or another
// line of the snapshot, no text is blank, and it holds lines whenever the
// working copy does. A snapshot cut short or overwritten fails.
bool SnapshotIsWhole(const ConfigFile& model);

// The one Apply of pages and settings dialogs (ApplyConfigChanges):
//  1. reload the model from its snapshot, dropping what it held (so what
//     other pages and dialogs wrote since is kept);
//  2. the form's SaveDirectivesFromGUI (its result and failures do not stop
//     the sequence; a value the model refused for a line break in it is
//     kept in `failure` and makes the outcome SaveRefused once written);
//  3. rewrite the working copy (WriteFile);
//  4. rewrite the snapshot (Serialize).
// A model that failed to reload (or reloaded from a snapshot that is not
// whole) is never written: the sequence stops before step 2. A failed write
// of the working copy leaves the snapshot as it was.
ApplyOutcome ApplyConfigChanges(ConfigFile* model, const std::function<bool()>& saveDirectivesFromGUI,
                                std::string* failure = nullptr);

// ApplyConfigChanges, then "RefreshTreeView" to the host's node when the
// files were written, and one message box saying what went wrong.
ApplyOutcome ApplyAndNotify(ConfigFile* model, const std::function<bool()>& saveDirectivesFromGUI,
                            const DialogHost& host);

}  // namespace corvale
