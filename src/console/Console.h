#pragma once

#include "platform/MessageBox.h"
#include "console/NodeType.h"
#include "console/Selection.h"

#include <QPointer>
#include <QString>

#include <cstdint>
#include <string>

class QWidget;

namespace corvale {

class ListItem;
class ResultView;
class ScopeNode;
class SnapIn;

// The console as a snap-in sees it. The console window implements it; a
// snap-in gets it in SnapIn::Load and keeps using it through
// SnapIn::TheConsole(). Every call is made on the UI thread.
class Console {
public:
    virtual ~Console() = default;

    // --- Scope tree ---
    // Defines (or redefines) a node type; nodes of an undefined type show no
    // icon and a single "Name" column.
    virtual void DefineNodeType(const NodeType& type) = 0;
    virtual const NodeType* FindNodeType(const std::string& name) const = 0;
    // The snap-in's static node, made by the console when the snap-in was
    // added: node type kRootNodeType, Key kStaticNodeKey, the snap-in's
    // display name.
    virtual ScopeNode& Root(const SnapIn& snapIn) = 0;
    // Adds a node of `nodeType` as the last child of `parent`, under a
    // creation key unique among all nodes; null when the key is taken or the
    // parent was removed.
    virtual ScopeNode* AddScopeNode(ScopeNode& parent, const std::string& nodeType,
                                    const std::string& creationKey) = 0;
    virtual ScopeNode* FindScopeNode(const std::string& creationKey) const = 0;
    // Removes a node with all its children; a root node cannot be removed.
    // When the removed node was selected, its parent becomes selected.
    virtual bool RemoveScopeNode(ScopeNode& node) = 0;
    // Removes every child of `node`; the node's next expansion raises the
    // snap-in's expand event again.
    virtual void RemoveChildren(ScopeNode& node) = 0;
    // Expands a node in the scope pane; raises the snap-in's expand event
    // first when the node has not been expanded yet (or since its children
    // were removed).
    virtual void ExpandNode(ScopeNode& node) = 0;
    // Whether the scope pane shows the node expanded.
    virtual bool IsNodeExpanded(const ScopeNode& node) const = 0;

    // --- Selection and result pane ---
    // Selects a scope node (as a click in the scope pane does): the node is
    // expanded once, its result view is shown and the snap-in is told.
    virtual void SelectScopeNode(ScopeNode& node) = 0;
    virtual Selection CurrentSelection() const = 0;
    // The scope node whose result view the result pane shows, and the view.
    virtual ScopeNode* CurrentScopeNode() const = 0;
    virtual ResultView* CurrentResultView() const = 0;
    // Shows the current node's result view anew: a fresh, empty view on
    // which the snap-in's InitializeResultView runs again.
    virtual void ShowResultViewAnew() = 0;

    // --- Services ---
    // The console's message box (through the MessageBox seam).
    virtual MsgResult MessageBox(const std::string& text, const std::string& title = "Corvale",
                                 MsgButtons buttons = MsgButtons::Ok, MsgIcon icon = MsgIcon::None,
                                 std::optional<MsgResult> defaultButton = std::nullopt) = 0;
    // The snap-in's help file as the console knows it, and help display.
    virtual void SetHelpFile(const std::string& path) = 0;
    virtual std::string HelpFile() const = 0;
    // A topic "file::/path/topic.htm" or a plain topic path; false when it
    // cannot be shown.
    virtual bool ShowHelpTopic(const std::string& topic) = 0;
    virtual bool ShowHelpContext(std::uint32_t contextId) = 0;
    // The console's main window, as the parent of a snap-in's dialogs.
    virtual QWidget* MainWindow() = 0;

    // --- Console side: what nodes, views and items report ---
    virtual void NodeChanged(ScopeNode& node) = 0;
    virtual void ViewChanged(ResultView& view) = 0;
    // Reaches the snap-in on a later turn of the event loop; the same notice
    // still waiting is not queued again.
    virtual void PostPropertyChanged(QPointer<ScopeNode> node, QPointer<ListItem> item, const QString& data) = 0;
};

}  // namespace corvale
