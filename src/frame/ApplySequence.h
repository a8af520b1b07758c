#pragma once

#include "frame/FrameServices.h"
#include "frame/SaveResult.h"

#include <functional>
#include <string>

namespace corvale {

class ConfigFile;

// How one Apply ended.
enum class ApplyOutcome {
    Written,       // reloaded, saved, working copy and snapshot rewritten (a working copy whose
                   // lines the save left as loaded is not)
    NoScope,       // nothing to save into: nothing read, nothing written
    ReloadFailed,  // the snapshot was missing, unreadable or not whole: nothing written
    WriteFailed,   // the working copy or the snapshot could not be written
    SaveRefused,   // a value was refused (a line break in it, unreadable as typed): nothing written
    SaveFailed,    // a step of the save failed: nothing written
};

// The one Apply of pages and settings dialogs (ApplyConfigChanges):
//  1. reload the model from its snapshot, dropping what it held (so what
//     other pages and dialogs wrote since is kept), or from the working
//     copy when it was edited outside Corvale since (ReloadLatest);
//  2. the form's SaveControls. A save is whole or writes nothing: a value
//     refused (by the model, or as unreadable to Apache) ends the Apply as
//     SaveRefused, its message kept in `failure`; a step that failed (the
//     save answered a failure, or the model reported one) ends it as
//     SaveFailed, `failure` saying what failed, or empty when the form has
//     said it already. Either way nothing is written and the model is
//     reloaded, so that it holds what the files hold;
//  3. hand the model to the gate (WriteThroughGate, model/WriteGate.h):
//     a line the save wrote (new, or with new text) whose words the
//     server's Apache would refuse (WordsRefusal), whichever form wrote it,
//     refuses the Apply as step 2 does; else the working copy is rewritten,
//     unless the save left every line as loaded (its bytes stay as they
//     are), then the snapshot. The Apache is `apacheVersion`'s, or, when
//     none is given, the one Corvale.ini declares for the server.
// A model that failed to reload (the model refuses a snapshot that is not
// whole) is never written: the sequence stops before step 2. A failed write
// of the working copy leaves the snapshot as it was, and the model is
// reloaded from the files.
ApplyOutcome ApplyConfigChanges(ConfigFile* model, const std::function<SaveResult()>& saveControls,
                                std::string* failure = nullptr, const std::string& apacheVersion = {});

// ApplyConfigChanges for the model's server, by the version Corvale.ini
// declares, then "RefreshTreeView" to the host's node when the files were
// written, and one message box saying what went wrong.
ApplyOutcome ApplyAndNotify(ConfigFile* model, const std::function<SaveResult()>& saveControls,
                            const DialogHost& host);

// The message box of an edit of the model's server that was refused or not
// written: `failure` (or, without one, that the file could not be written),
// naming the server.
void SayNotWritten(const ConfigFile& model, const std::string& failure);

// The message of an Apply whose save failed midway: what failed, that
// nothing of the changes was saved, and the server.
std::string SaveFailedText(const ConfigFile& model, const std::string& failed);

// One write of a form's save, for a form that says the model's failures
// itself: a failure the model reports, other than a refused value, is said
// at once (its description, in SaveFailedText) and answers FailureSaid, so
// the save stops and the Apply writes nothing and says nothing more; a
// write that answers false is a failure of a `key` line, for the Apply to
// say. A value refused (ModelError ErrValueRefused, or UnwritableValue) goes
// on to the Apply, which then writes nothing of the save. A form never
// catches a refusal of its own.
SaveResult WriteSayingFailure(const ConfigFile& model, const std::string& key, const std::function<bool()>& write);

}  // namespace corvale
