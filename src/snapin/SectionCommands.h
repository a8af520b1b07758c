#pragma once

// The model side of the section commands: New Virtual Host, Directory,
// File, Location and IfModule; Rename of section nodes and Files items;
// Delete. Each command works on the shell's current model and follows one
// sequence: reload (from the snapshot, or the working copy edited outside
// Corvale since), ask, edit, then write the working copy and the snapshot
// through the gate of every write (WriteThroughGate), which judges the lines
// the edit wrote by the server's declared Apache. Each answers a Result and
// says nothing of how it went: the tree says it once (SayCommandResult,
// SectionEditing.h). Refused or failed, nothing is written and the model is
// back to what the files hold; a reload that fails ends the command there,
// so a model that could not be loaded whole is never written. The shell
// adds, renames or rebuilds its nodes from what the command answers.

#include "model/ConfigFile.h"
#include "model/Result.h"

#include <cstdint>
#include <functional>
#include <string>

namespace corvale {

enum class NewSectionKind { VirtualHost, Directory, Files, Location, IfModule };

// The texts of one New command: the prompt's caption and label, and the
// message for a name that is empty once cleaned.
struct NewSectionTexts {
    const char* caption;
    const char* label;
    const char* emptyNameMessage;
};
const NewSectionTexts& TextsOfNewSection(NewSectionKind kind);

// What the name prompt was closed with: OK (with a non-empty text) or not,
// and the text as typed.
struct NamePromptAnswer {
    bool pressedOk = false;
    std::string text;
};
// Shows the prompt modally with this caption and label.
using NamePrompt = std::function<NamePromptAnswer(const std::string& caption, const std::string& label)>;

// --- Building blocks ------------------------------------------------------

// The section kind code of the live line with that number: ScopeNone when
// there is no model, no such line, or the line is no section tag.
std::int32_t SectionKindOf(const ConfigFile* model, std::int32_t directiveNo);

// Reloads the model from its snapshot (from the working copy when that was
// edited outside Corvale since); false, and the model stays incomplete,
// when that failed.
bool ReloadFromSnapshot(ConfigFile& model);

// A typed section name cleaned for a New command or a node rename: every
// double quote removed, then trimmed. A text of blanks and quotes only
// gives "".
std::string CleanSectionName(const std::string& typed);

// The section builders. Each appends an opening tag line "<Word name>" under
// the parent and its closing tag "</Word>" under the opening line, and gives
// the opening line's number; -1, with the model as it was, when the parent
// number names no live line or a step fails. The four with a parent (-1 for
// the server level) trim the name; a virtual host's address is used as
// given, always at the server level. A name holding a control character
// other than the tab gives -1: it would split or spoil the line in the
// working copy. A tag the model refuses (longer than Apache reads) throws
// its refusal (ModelError ErrValueRefused), the model as it was.
std::int32_t AddVirtualHostSection(ConfigFile& model, const std::string& address);
std::int32_t AddDirectorySection(ConfigFile& model, const std::string& name, std::int32_t parentNo);
std::int32_t AddFilesSection(ConfigFile& model, const std::string& name, std::int32_t parentNo);
std::int32_t AddLocationSection(ConfigFile& model, const std::string& name, std::int32_t parentNo);
std::int32_t AddIfModuleSection(ConfigFile& model, const std::string& name, std::int32_t parentNo);

// --- New ------------------------------------------------------------------

// What New made: the opening line's number and the node's display name (the
// name without the enclosing quotes; a virtual host's address as typed,
// trimmed).
struct AddedSection {
    std::int32_t number = -1;
    std::string displayName;
};

// One New command on the selected node's model. `selectedNo` is the
// selected node's number (-1 for the Main Server node, else the section's);
// a virtual host always goes to the server level. Reloads the model, asks
// through `prompt`, adds the section (for a virtual host whose ports no
// server-level Listen has, offers the Listen lines: OfferListenForAddresses,
// frame/ListenOffer.h), writes both files. Answers:
// - done, with what it made;
// - declined: no model, a server node selected, the prompt cancelled, or
//   the parent section gone;
// - refused: a name empty once cleaned (the command's empty-name message),
//   one holding a control character other than the tab (naming it), one
//   Apache would not read as typed, a Directory, Files or Location named ~
//   alone, or a line the server's Apache would refuse (naming the server);
// - failed: the reload, an edit the model did not take (a Listen line among
//   them), or a file that could not be written.
//
// The shell then, done, adds the node (Directory, Location, IfModule,
// VirtualHost) with its number and display name; for Files it shows the
// current result view anew, whatever the answer, from a model that holds
// the files whole.
ResultOf<AddedSection> RunNewSection(ConfigFile* model, NewSectionKind kind, std::int32_t selectedNo,
                                   const NamePrompt& prompt);

// --- Rename ---------------------------------------------------------------

// Renames a Directory, Location or IfModule node's section: reloads the
// model, sets the word that names the section (its path or module; the
// expression after a ~, as ReadSectionTag reads it) to the cleaned name (an
// IfModule's bare, any other in double quotes where Apache reads it so; ~
// alone for a path, the sign of a regular expression, is refused), writes
// both files. Done, with the node's new label (the cleaned name); declined
// for no model, a section of another kind or none, or a name empty once
// cleaned; refused and failed as New is.
ResultOf<std::string> RenameSectionNode(ConfigFile* model, std::int32_t number, const std::string& newName);

// Renames a Files item's section: reloads the model, sets the word that
// names the section (the expression after a ~, in quotes or not; else its
// path) to the name as received (quoted when it holds a blank; a path Apache
// would read as ~ alone is refused), writes both files. Done, with the
// item's new text (the name as received); declined for no model, no Files
// section of that number, or a name of blanks only; refused (a quote left
// open, quotes around nothing, among the rest) and failed as New is.
ResultOf<std::string> RenameFilesItem(ConfigFile* model, std::int32_t number, const std::string& newName);

// --- Delete ---------------------------------------------------------------

// The Delete verb on a section node (`filesItem` false: a VirtualHost,
// Directory, Location or IfModule section) or a Files item: asks "Are you
// sure ...", reloads the model, marks the section and everything inside it
// deleted, writes both files. Declined when the user answered No, or for no
// model or no such section; refused and failed as New is.
//
// The shell then, done or failed, reloads the server's model and rebuilds
// the parent node's children (a section node) or shows the current result
// view anew (a Files item).
Result DeleteSection(ConfigFile* model, std::int32_t number, bool filesItem);

}  // namespace corvale
