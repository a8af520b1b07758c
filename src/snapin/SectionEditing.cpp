#include "snapin/SectionEditing.h"

#include "snapin/ServerModels.h"
#include "snapin/ServerTree.h"
#include "snapin/ShellConsole.h"

#include "platform/TextUtil.h"
#include "console/Console.h"
#include "console/ListItem.h"
#include "console/ResultView.h"
#include "console/ScopeNode.h"
#include "snapin/SectionCommands.h"
#include "snapin/NewNodePrompt.h"

namespace corvale {

namespace {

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
    QWidget* parent = m_console.DialogParent();
    const NewSectionOutcome outcome =
        RunNewSection(model, kind, node->TagNumber(), [parent](const std::string& caption, const std::string& label) {
            return NewNodePrompt::Ask(caption, label, parent);
        });

    Console* console = m_console.Get();
    if (kind == NewSectionKind::Files) {
        if (outcome.status != NewSectionStatus::NotRun && outcome.status != NewSectionStatus::EmptyName && console)
            console->ShowResultViewAnew();
        return;
    }
    if (outcome.status != NewSectionStatus::Added)
        return;
    // A node not yet expanded gets all its children, the new one included,
    // from the model when it first opens.
    if (!node->HasBeenExpanded()) {
        if (console)
            console->ExpandNode(*node);
        return;
    }
    const QString name = Label(outcome.displayName);
    switch (kind) {
    case NewSectionKind::VirtualHost:
        m_tree.AddVirtualHostNode(*node, outcome.number, name);
        break;
    case NewSectionKind::Directory:
        m_tree.AddDirectoryNode(*node, outcome.number, name);
        break;
    case NewSectionKind::Location:
        m_tree.AddLocationNode(*node, outcome.number, name);
        break;
    case NewSectionKind::IfModule:
        m_tree.AddIfModuleNode(*node, outcome.number, name);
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
    const QByteArray typed = newName.toLocal8Bit();
    const std::optional<std::string> label = RenameSectionNode(model, node.TagNumber(), typed.toStdString());
    if (!label)
        return;
    node.SetDisplayName(Label(*label));
    node.SetColumnText(0, Label(*label));
}

void SectionEditing::RenameItem(ListItem& item, const QString& newName)
{
    ConfigFile* model = m_models.MakeCurrent(item.Key());
    if (!model)
        return;
    const QByteArray typed = newName.toLocal8Bit();
    const std::optional<std::string> text = RenameFilesItem(model, item.TagNumber(), typed.toStdString());
    if (!text)
        return;
    item.SetText(Label(*text));
    item.ClearColumnTexts();
    item.SetColumnTexts({Label(*text), "File"});
}

void SectionEditing::Delete(const Selection& selection)
{
    Console* console = m_console.Get();
    if (selection.IsSingleListItem()) {
        ListItem* item = selection.FirstListItem();
        const DeleteStatus status = DeleteSection(m_models.MakeCurrent(item->Key()), item->TagNumber(), true);
        if ((status == DeleteStatus::Deleted || status == DeleteStatus::WriteFailed) && console)
            console->ShowResultViewAnew();
        return;
    }
    if (!selection.IsSingleScopeNode())
        return;
    ScopeNode* node = selection.FirstScopeNode();
    if (node->TagNumber() < 1)
        return;
    const DeleteStatus status = DeleteSection(m_models.MakeCurrent(node->Key()), node->TagNumber(), false);
    if (status != DeleteStatus::Deleted && status != DeleteStatus::WriteFailed)
        return;
    const std::string path = Trim(node->Key());
    ScopeNode* parent = node->Parent();
    m_models.Reload(path);
    if (!parent || !console)
        return;
    // The parent's children are built again from the model: the deleted
    // section and everything inside it are gone.
    console->RemoveChildren(*parent);
    console->ExpandNode(*parent);
}

}  // namespace corvale
