// What the tree does around the section commands: New adds the node (or
// lists the Files again), Rename relabels the node or item, Delete rebuilds
// the parent's children. The model's side of each command lives in
// SectionCommands.
#include "snapin/Corvale.h"

#include "platform/TextUtil.h"
#include "console/Console.h"
#include "console/ListItem.h"
#include "console/ResultView.h"
#include "console/ScopeNode.h"
#include "snapin/SectionCommands.h"
#include "snapin/AboutDialog.h"
#include "snapin/NewNodePrompt.h"

namespace corvale {

namespace {

QString Label(const std::string& bytes)
{
    return QString::fromLocal8Bit(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

}  // namespace

void Corvale::mnuVHost_Click(const Selection& selection)
{
    NewSection(NewSectionKind::VirtualHost, selection);
}

void Corvale::mnuDirectory_Click(const Selection& selection)
{
    NewSection(NewSectionKind::Directory, selection);
}

void Corvale::mnuFile_Click(const Selection& selection)
{
    NewSection(NewSectionKind::Files, selection);
}

void Corvale::mnuLocation_Click(const Selection& selection)
{
    NewSection(NewSectionKind::Location, selection);
}

void Corvale::mnuIfModule_Click(const Selection& selection)
{
    NewSection(NewSectionKind::IfModule, selection);
}

void Corvale::NewSection(NewSectionKind kind, const Selection& selection)
{
    ScopeNode* node = selection.FirstScopeNode();
    if (!node)
        return;
    // The section goes into the selected node's own server, whatever a
    // page's notification made current since the node was selected.
    ConfigFile* model = ModelOf(*node);
    QWidget* parent = DialogParent();
    const NewSectionOutcome outcome =
        RunNewSection(model, kind, node->TagNumber(), [parent](const std::string& caption, const std::string& label) {
            return NewNodePrompt::Ask(caption, label, parent);
        });

    if (kind == NewSectionKind::Files) {
        if (outcome.status != NewSectionStatus::NotRun && outcome.status != NewSectionStatus::EmptyName &&
            TheConsole())
            TheConsole()->ShowResultViewAnew();
        return;
    }
    if (outcome.status != NewSectionStatus::Added)
        return;
    // A node not yet expanded gets all its children, the new one included,
    // from the model when it first opens.
    if (!node->HasBeenExpanded()) {
        if (TheConsole())
            TheConsole()->ExpandNode(*node);
        return;
    }
    const QString name = Label(outcome.displayName);
    switch (kind) {
    case NewSectionKind::VirtualHost:
        AddVirtualHostNode(*node, outcome.number, name);
        break;
    case NewSectionKind::Directory:
        AddDirectoryNode(*node, outcome.number, name);
        break;
    case NewSectionKind::Location:
        AddLocationNode(*node, outcome.number, name);
        break;
    case NewSectionKind::IfModule:
        AddIfModuleNode(*node, outcome.number, name);
        break;
    case NewSectionKind::Files:
        break;
    }
}

void Corvale::Rename(ScopeNode& node, const QString& newName)
{
    ConfigFile* model = ModelOf(node);
    if (!model)
        return;
    const QByteArray typed = newName.toLocal8Bit();
    const std::optional<std::string> label = RenameSectionNode(model, node.TagNumber(), typed.toStdString());
    if (!label)
        return;
    node.SetDisplayName(Label(*label));
    node.SetColumnText(0, Label(*label));
}

void Corvale::RenameItem(ResultView&, ListItem& item, const QString& newName)
{
    ConfigFile* model = ModelOf(item);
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

void Corvale::Delete(const Selection& selection)
{
    Console* console = TheConsole();
    if (selection.IsSingleListItem()) {
        ListItem* item = selection.FirstListItem();
        const DeleteStatus status = DeleteSection(ModelOf(*item), item->TagNumber(), true);
        if ((status == DeleteStatus::Deleted || status == DeleteStatus::WriteFailed) && console)
            console->ShowResultViewAnew();
        return;
    }
    if (!selection.IsSingleScopeNode())
        return;
    ScopeNode* node = selection.FirstScopeNode();
    if (node->TagNumber() < 1)
        return;
    const DeleteStatus status = DeleteSection(ModelOf(*node), node->TagNumber(), false);
    if (status != DeleteStatus::Deleted && status != DeleteStatus::WriteFailed)
        return;
    const std::string path = Trim(node->Key());
    ScopeNode* parent = node->Parent();
    ReloadServerConfig(path);
    if (!parent || !console)
        return;
    // The parent's children are built again from the model: the deleted
    // section and everything inside it are gone.
    console->RemoveChildren(*parent);
    console->ExpandNode(*parent);
}

void Corvale::mnuAboutC_Click(const Selection&)
{
    ProgramVersionInfo info;
    info.version = CORVALE_VERSION;
    AboutDialog box(info, DialogParent());
    box.exec();
}

}  // namespace corvale
