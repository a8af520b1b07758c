#pragma once

// The one way an edit of a server's configuration reaches its files: every
// writer of the working copy (the Apply of pages and settings dialogs, the
// tree's New, Rename and Delete, the Listen offer) edits the model, then
// hands it here. What the edits wrote is found by walking the model against
// the parse it was loaded from (ConfigFile::LinesEditedSinceLoad), not noted
// as they were made, so that no edit, made wherever and however, reaches
// the file unjudged. Plain C++, no widgets: the callers say the message.

#include "common/ApacheVersions.h"

#include <string>

namespace corvale {

class ConfigFile;

enum class GateOutcome {
    Written,      // judged and written: the working copy (unless its lines are
                  // as loaded) and the snapshot
    Refused,      // a line the edits wrote would stop the server: nothing
                  // written, and the model reloaded from the files
    WriteFailed,  // a file could not be written (or the model is incomplete)
};

struct GateResult {
    GateOutcome outcome = GateOutcome::WriteFailed;
    // Refused: why, naming the word, the directive and the version;
    // WriteFailed: what failed, when the model said.
    std::string said;
};

// The Apache the server of the model is declared to run in Corvale.ini, as
// LineOfVersion reads it (a server declared of no version reads as 2.0).
ApacheLine DeclaredApache(const ConfigFile& model);

// Why `apache` would refuse a line the model's edits wrote since it was
// loaded (a directive line or a section's opening tag, new, with new text,
// or moved into another section), as WordsRefusal and SectionTagRefusal say
// it; "" when it takes them all. A line left as it was is the file's, not
// the edits', and so is a text the edits only moved from one line to
// another of its section (a list written again whole): neither is judged.
std::string RefusalOfEdits(const ConfigFile& model, ApacheLine apache);

// Judges the edits by RefusalOfEdits, then writes the working copy (a model
// whose lines are as loaded leaves it as it is, in whatever layout it has)
// and the snapshot. On a refusal nothing is written and the model goes back
// to what the files hold (ReloadLatest), so that what it shows is what they
// hold. Never throws.
GateResult WriteThroughGate(ConfigFile& model, ApacheLine apache);
// The same, by the server's declared Apache.
GateResult WriteThroughGate(ConfigFile& model);

}  // namespace corvale
