#pragma once

#include "snapin/SectionCommands.h"

#include <QString>

namespace corvale {

class ListItem;
class ScopeNode;
class Selection;
class ServerModels;
class ServerTree;
class ShellConsole;

// Says how a section command ended, once: a refusal as a warning, a failure
// as an error naming the model's server (SayNotWritten); done or declined,
// nothing.
void SayCommandResult(const ConfigFile* model, const Result& result);

// What the tree does around the section commands: each says how it ended
// (SayCommandResult); New adds the node (or lists the Files again), Rename
// relabels the node or item, Delete rebuilds the parent's children. Refused
// or failed, the tree shows what the files hold. The model's side of each
// command lives in SectionCommands.
class SectionEditing {
public:
    SectionEditing(const ShellConsole& console, ServerModels& models, ServerTree& tree);

    // Each takes the selection the menu was built for.
    void NewVirtualHost(const Selection& selection);
    void NewDirectory(const Selection& selection);
    void NewFiles(const Selection& selection);
    void NewLocation(const Selection& selection);
    void NewIfModule(const Selection& selection);
    void Rename(ScopeNode& node, const QString& newName);
    void RenameItem(ListItem& item, const QString& newName);
    void Delete(const Selection& selection);

private:
    void NewSection(NewSectionKind kind, const Selection& selection);

    const ShellConsole& m_console;
    ServerModels& m_models;
    ServerTree& m_tree;
};

}  // namespace corvale
