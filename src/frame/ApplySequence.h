#pragma once

#include "frame/FrameServices.h"
#include "model/Result.h"

#include <cstdint>
#include <functional>
#include <string>

namespace corvale {

class ConfigFile;

// How one Apply ended.
enum class ApplyOutcome {
    Written,       // reloaded, saved, working copy and snapshot rewritten (a working copy whose
                   // lines the save left as loaded is not)
    NoScope,       // nothing to save into: nothing read, nothing written
    ReloadFailed,  // the snapshot was missing, unreadable or not whole, or the working copy could not be
                   // read: nothing written (`failure` says why where the model knows more)
    WriteFailed,   // the working copy or the snapshot could not be written
    SaveRefused,   // a value was refused (a line break in it, unreadable as typed): nothing written
    SaveFailed,    // a step of the save failed: nothing written
};

// How a misquoted value a step throws is said: in the words of the
// failure thrown, or as an entry the user typed (MisquotedValue::InAnEntry).
enum class MisquotedSaid { AsThrown, InAnEntry };

// Called inside a catch block of a step of an Apply or of a tree's
// command, the exception being handled as the step's result: a value the
// model or the word rules refuse (ModelError ErrValueRefused,
// UnwritableValue) is Refused, any other failure Failed, saying what the
// exception says.
Result ResultOfCurrentException(MisquotedSaid misquoted = MisquotedSaid::AsThrown);

// The reload every Apply and every command of the tree starts with
// (ConfigFile::ReloadLatest): done, or failed saying why in the model's own
// words where they tell more than that the files could not be read back (a
// file that could not be examined or read, named; a working copy the model
// refuses, and why), else saying "". Never throws.
Result ReloadBeforeEdit(ConfigFile& model);

// "could not be read back", with the reason a failed ReloadBeforeEdit gave
// in brackets when it gave one.
std::string CouldNotBeReadBack(std::string reason);

// The one Apply of pages and settings dialogs (ApplyConfigChanges):
//  1. reload the model from its snapshot, dropping what it held (so what
//     other pages and dialogs wrote since is kept), or from the working
//     copy when it was edited outside Corvale since (ReloadLatest);
//  2. the form's SaveControls, whose every step answers a Result. A save is
//     whole or writes nothing: a value refused (the save answered a
//     refusal, or threw one: ModelError ErrValueRefused, UnwritableValue)
//     ends the Apply as SaveRefused, its message kept in `failure`; a step
//     that failed (the save answered a failure, or the model or anything
//     else threw one) ends it as SaveFailed, `failure` saying what failed.
//     This is the one place where what a save throws becomes its result.
//     Either way nothing is written and the model is reloaded, so that it
//     holds what the files hold;
//  3. hand the model to the gate (WriteThroughGate, model/WriteGate.h):
//     a line the save wrote (new, or with new text) whose words the
//     server's Apache would refuse (WordsRefusal), whichever form wrote it,
//     refuses the Apply as step 2 does; else the working copy is rewritten,
//     unless the save left every line as loaded (its bytes stay as they
//     are), then the snapshot. The Apache is `apacheVersion`'s, or, when
//     none is given, the one Corvale.ini declares for the server (a
//     Corvale.ini that could not be read fails the Apply as a write does).
// A model that failed to reload (the model refuses a snapshot that is not
// whole) is never written: the sequence stops before step 2. A failed write
// of the working copy leaves the snapshot as it was, and the model is
// reloaded from the files. Nothing is said here: ApplyAndNotify says it.
ApplyOutcome ApplyConfigChanges(ConfigFile* model, const std::function<Result()>& saveControls,
                                std::string* failure = nullptr, const std::string& apacheVersion = {});

// ApplyConfigChanges for the model's server, by the version Corvale.ini
// declares, then "RefreshTreeView" to the host's node when the files were
// written, or else the one message box saying what went wrong.
ApplyOutcome ApplyAndNotify(ConfigFile* model, const std::function<Result()>& saveControls,
                            const DialogHost& host);

// The message box of an edit of the model's server that was refused or not
// written: `failure` (or, without one, that the file could not be written),
// naming the server (NotWrittenText).
void SayNotWritten(const ConfigFile& model, const std::string& failure);
std::string NotWrittenText(const ConfigFile& model, const std::string& failure);

// The message of an Apply whose save failed midway: what failed, that
// nothing of the changes was saved, and the server.
std::string SaveFailedText(const ConfigFile& model, const std::string& failed);

// What a form's save answers when it failed to write into its scope (a
// section's, numbered from 1) and the model the Apply reloaded no longer
// holds that section: deleted by the tree or outside Corvale while the form
// was open, which is what the user is told rather than the line that could
// not be written. Any other result is answered as it is.
Result SavedIntoScope(const ConfigFile& model, std::int32_t scopeNo, Result saved);

// What SavedIntoScope answers for a section that is gone.
inline constexpr const char* kSectionGoneText = "The section being edited is no longer in the configuration file";

}  // namespace corvale
