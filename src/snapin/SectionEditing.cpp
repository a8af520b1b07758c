/*
 * Turns the console's New, Rename and Delete verbs into the section commands and brings the tree
 * or result view up to date with what they answer. Each handler makes the selected node's or
 * item's server current in ServerModels, runs the command, and lets SayCommandResult show a
 * refusal or failure once. Then it adds or relabels a node, rebuilds the parent's children, or
 * shows the result view anew. The five New verbs share NewSection, differing only by kind. Text
 * crosses between Qt and the model in the local 8-bit encoding both ways.
 */
#include "snapin/SectionEditing.h"

#include "snapin/ServerModels.h"
#include "snapin/ServerTree.h"
#include "snapin/ShellConsole.h"

#include "console/Console.h"
#include "console/ListItem.h"
#include "console/ResultView.h"
#include "console/ScopeNode.h"
#include "frame/ApplySequence.h"
#include "platform/MessageBox.h"
#include "platform/TextUtil.h"
#include "snapin/NewNodePrompt.h"
#include "snapin/SectionCommands.h"

namespace corvale {

namespace {

// Decodes model bytes with the same local 8-bit encoding that Rename and RenameItem use to encode
// typed names, so a name comes back as it was typed.
QString Label(const std::string& bytes)
{
    return QString::fromLocal8Bit(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

}  // namespace

SectionEditing::SectionEditing(const ShellConsole& console, ServerModels& models, ServerTree& tree)
    : m_console(console), m_models(models), m_tree(tree)
{
}

void SectionEditing::NewVirtualHost(const Selection& selection)
{
    NewSection(NewSectionKind::VirtualHost, selection);
}

void SectionEditing::NewDirectory(const Selection& selection)
{
    NewSection(NewSectionKind::Directory, selection);
}

void SectionEditing::NewFiles(const Selection& selection)
{
    NewSection(NewSectionKind::Files, selection);
}

void SectionEditing::NewLocation(const Selection& selection)
{
    NewSection(NewSectionKind::Location, selection);
}

void SectionEditing::NewIfModule(const Selection& selection)
{
    NewSection(NewSectionKind::IfModule, selection);
}

void SectionEditing::NewSection(NewSectionKind kind, const Selection& selection)
{
    ScopeNode* node = selection.FirstScopeNode();
    if (!node)
        return;
    // The section goes into the selected node's own server, whatever a
    // page's notification made current since the node was selected.
    ConfigFile* model = m_models.MakeCurrent(node->Key());
    // The lambda captures only this parent pointer; the prompt is created and destroyed inside
    // each call.
    QWidget* parent = m_console.DialogParent();
    const ResultOf<AddedSection> result =
        RunNewSection(model, kind, node->TagNumber(), [parent](const std::string& caption, const std::string& label) {
            return NewNodePrompt::Ask(caption, label, parent);
        });
    SayCommandResult(model, result);

    Console* console = m_console.Get();
    // Files sections appear in the result view, not the tree, so the view is refreshed whatever
    // the answer, but only from a model that read the files whole.
    if (kind == NewSectionKind::Files) {
        // The Files listed anew are what the model holds: the files, once it
        // could read them.
        if (model && model->IsComplete() && console)
            console->ShowResultViewAnew();
        return;
    }
    if (!result.IsDone())
        return;
    // A node not yet expanded gets all its children, the new one included,
    // from the model when it first opens.
    if (!node->HasBeenExpanded()) {
        if (console)
            console->ExpandNode(*node);
        return;
    }
    // Made() is read only here, after the done check above.
    const QString name = Label(result.Made().displayName);
    const std::int32_t number = result.Made().number;
    switch (kind) {
    case NewSectionKind::VirtualHost:
        m_tree.AddVirtualHostNode(*node, number, name);
        break;
    case NewSectionKind::Directory:
        m_tree.AddDirectoryNode(*node, number, name);
        break;
    case NewSectionKind::Location:
        m_tree.AddLocationNode(*node, number, name);
        break;
    case NewSectionKind::IfModule:
        m_tree.AddIfModuleNode(*node, number, name);
        break;
    case NewSectionKind::Files:
        break;
    }
}

void SectionEditing::Rename(ScopeNode& node, const QString& newName)
{
    ConfigFile* model = m_models.MakeCurrent(node.Key());
    if (!model)
        return;
    // Encoded to local 8-bit bytes, the form the model and Label use.
    const QByteArray typed = newName.toLocal8Bit();
    const ResultOf<std::string> result = RenameSectionNode(model, node.TagNumber(), typed.toStdString());
    SayCommandResult(model, result);
    // Not done, the node keeps the label of the section the files hold.
    if (!result.IsDone())
        return;
    // The label is set both as the node's display name and as its first column's text.
    node.SetDisplayName(Label(result.Made()));
    node.SetColumnText(0, Label(result.Made()));
}

void SectionEditing::RenameItem(ListItem& item, const QString& newName)
{
    ConfigFile* model = m_models.MakeCurrent(item.Key());
    if (!model)
        return;
    const QByteArray typed = newName.toLocal8Bit();
    const ResultOf<std::string> result = RenameFilesItem(model, item.TagNumber(), typed.toStdString());
    SayCommandResult(model, result);
    if (!result.IsDone())
        return;
    // Old column texts are cleared first, so only the new name and the "File" type column remain.
    item.SetText(Label(result.Made()));
    item.ClearColumnTexts();
    item.SetColumnTexts({Label(result.Made()), "File"});
}

void SectionEditing::Delete(const Selection& selection)
{
    Console* console = m_console.Get();
    // A single selected list item takes precedence over any scope node selection.
    if (selection.IsSingleListItem()) {
        ListItem* item = selection.FirstListItem();
        ConfigFile* model = m_models.MakeCurrent(item->Key());
        const Result result = DeleteSection(model, item->TagNumber(), true);
        SayCommandResult(model, result);
        // A failed delete also refreshes the view, since the command restored the model to what
        // the files hold.
        if ((result.IsDone() || result.IsFailed()) && model && model->IsComplete() && console)
            console->ShowResultViewAnew();
        return;
    }
    if (!selection.IsSingleScopeNode())
        return;
    ScopeNode* node = selection.FirstScopeNode();
    // Numbers below 1 are the Main Server and server nodes, which are not sections and are left
    // before the confirmation is asked.
    if (node->TagNumber() < 1)
        return;
    ConfigFile* model = m_models.MakeCurrent(node->Key());
    const Result result = DeleteSection(model, node->TagNumber(), false);
    SayCommandResult(model, result);
    if (!result.IsDone() && !result.IsFailed())
        return;
    const std::string path = Trim(node->Key());
    ScopeNode* parent = node->Parent();
    // The server is reloaded by its trimmed key, and the current model is fetched again after the
    // reload rather than reusing the earlier pointer.
    m_models.Reload(path);
    model = m_models.Current();
    if (!parent || !console || !model || !model->IsComplete())
        return;
    // The parent's children are built again from the model: the deleted
    // section and everything inside it are gone, or, not deleted, still
    // there as the files hold them.
    console->RemoveChildren(*parent);
    // Removing the children and expanding again rebuilds them from the reloaded model.
    console->ExpandNode(*parent);
}

// Done and declined answers show nothing. Refusals show a warning; failures with a model go to
// SayNotWritten, which names the server; without a model, an error box shows the text alone.
void SayCommandResult(const ConfigFile* model, const Result& result)
{
    if (result.IsRefused())
        ShowMessage(result.Said(), "Corvale", MsgButtons::Ok, MsgIcon::Warning);
    else if (result.IsFailed() && model)
        SayNotWritten(*model, result.Said());
    else if (result.IsFailed())
        ShowMessage(result.Said(), "Corvale", MsgButtons::Ok, MsgIcon::Error);
}

}  // namespace corvale
