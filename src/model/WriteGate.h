#pragma once

// The one way an edit of a server's configuration reaches its files: every
// writer of the working copy (the Apply of pages and settings dialogs, the
// tree's New, Rename and Delete, the Listen offer) edits the model, then
// hands it here. What the edits wrote is found by walking the model against
// the parse it was loaded from (ConfigFile::LinesEditedSinceLoad), not noted
// as they were made, so that no edit, made wherever and however, reaches
// the file unjudged. Plain C++, no widgets: the callers say the message.

#include "common/ApacheVersions.h"
#include "model/Result.h"

#include <string>

namespace corvale {

class ConfigFile;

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
// and the snapshot. Done once both are written; refused, saying why (naming
// the word, the directive and the version), when a line the edits wrote
// would stop the server: nothing is written and the model goes back to what
// the files hold (ReloadLatest), so that what it shows is what they hold;
// failed, saying what failed (the model's own description, or
// kTextConfigWrite), when a file could not be written or the lines judged:
// the model keeps its edits, for its writer to reload or write again. Never
// throws.
Result WriteThroughGate(ConfigFile& model, ApacheLine apache);
// The same, by the server's declared Apache.
Result WriteThroughGate(ConfigFile& model);

}  // namespace corvale
