#pragma once

#include "console/ChangeNotices.h"
#include "console/Console.h"
#include "console/ConsoleControlBar.h"
#include "console/ConsoleMenus.h"
#include "console/ConsoleVerbs.h"
#include "console/NodeTypes.h"
#include "console/OpenSheets.h"
#include "console/ResultRows.h"
#include "console/ResultView.h"
#include "console/ScopeTree.h"
#include "console/ScopeNode.h"
#include "console/SnapIn.h"
#include "console/Toolbar.h"

#include <QMainWindow>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QMenu;
class QModelIndex;
class QSplitter;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace corvale {

class PropertySheetWindow;

// The console's main window: the scope tree on the left, the current node's
// result view on the right, the Action menu, a standard tool bar and the
// control bar that carries the snap-ins' toolbars. It implements Console for
// the snap-ins it hosts and guards every call into them; the panes, the
// menus, the control bar, the open sheets and the change notices are kept by
// classes of their own.
class ConsoleWindow : public QMainWindow, public Console {
    Q_OBJECT
public:
    explicit ConsoleWindow(QWidget* parent = nullptr);
    ~ConsoleWindow() override;

    // --- Snap-ins ---
    // Adds a snap-in: makes its root node, raises Load and SetControlbar, and
    // selects the root when nothing is selected yet. Returns the root.
    ScopeNode& AddSnapIn(std::unique_ptr<SnapIn> snapIn);
    // Adds every snap-in of the registration records; one that cannot be
    // loaded is reported in a message box and skipped. Returns how many were
    // added.
    int LoadRegisteredSnapIns();
    std::vector<SnapIn*> SnapIns() const;

    // --- Console ---
    void DefineNodeType(const NodeType& type) override;
    const NodeType* FindNodeType(const std::string& name) const override;
    ScopeNode& Root(const SnapIn& snapIn) override;
    ScopeNode* AddScopeNode(ScopeNode& parent, const std::string& nodeType, const std::string& creationKey) override;
    ScopeNode* FindScopeNode(const std::string& creationKey) const override;
    bool RemoveScopeNode(ScopeNode& node) override;
    void RemoveChildren(ScopeNode& node) override;
    void ExpandNode(ScopeNode& node) override;
    bool IsNodeExpanded(const ScopeNode& node) const override { return m_scopeTree.IsExpanded(node); }
    void SelectScopeNode(ScopeNode& node) override;
    Selection CurrentSelection() const override { return m_selection; }
    ScopeNode* CurrentScopeNode() const override;
    ResultView* CurrentResultView() const override;
    void ShowResultViewAnew() override;
    MsgResult MessageBox(const std::string& text, const std::string& title, MsgButtons buttons, MsgIcon icon,
                         std::optional<MsgResult> defaultButton) override;
    using Console::MessageBox;
    void SetHelpFile(const std::string& path) override { m_helpFile = path; }
    std::string HelpFile() const override { return m_helpFile; }
    bool ShowHelpTopic(const std::string& topic) override;
    bool ShowHelpContext(std::uint32_t contextId) override;
    QWidget* MainWindow() override { return this; }
    void NodeChanged(ScopeNode& node) override;
    void ViewChanged(ResultView& view) override;
    void PostPropertyChanged(QPointer<ScopeNode> node, QPointer<ListItem> item, const QString& data) override
    {
        m_notices.Post(node, item, data);
    }

    // --- What the user does (the widgets call these too) ---
    // Selects list items of the current result view.
    void SelectListItems(const std::vector<ListItem*>& items);
    const ConsoleVerbs& Verbs() const { return m_verbs; }
    // Runs a verb on the current selection; false when it is not enabled.
    bool InvokeVerb(Verb verb);
    // Fills `menu` as the context menu of the current selection: the
    // snap-in's top items, its "New" submenu, the enabled verbs and Help.
    void FillContextMenu(QMenu& menu);
    // The Properties verb: the sheet shown (an open sheet of the same node or
    // item is brought to the front), or null when there are no pages.
    PropertySheetWindow* OpenProperties();
    // Starts in-place editing of the selection's label.
    bool BeginRename();
    // What committing an in-place edit does: the snap-in decides the label.
    void RenameSelection(const QString& newName);
    // Help on the selection through the snap-in; false when none was shown.
    bool ShowHelpForSelection();

    QTreeWidget* ScopePane() const { return &m_scopeTree.Widget(); }
    QTreeWidget* ResultPane() const { return &m_resultRows.Widget(); }
    QToolBar* ControlBarToolBar() const;
    QMenu* ActionMenu() const;
    QTreeWidgetItem* TreeItemOf(const ScopeNode& node) const { return m_scopeTree.ItemOf(node); }
    // The result pane's row of a child node or list item, or null.
    QTreeWidgetItem* ResultRowOf(const QObject* object) const { return m_resultRows.RowOf(object); }
    ControlBar& TheControlBar();

protected:
    void closeEvent(QCloseEvent* event) override;
    // Follows the keyboard into either pane.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct LoadedSnapIn {
        std::unique_ptr<SnapIn> snapIn;
        ScopeNode* root = nullptr;
    };

    // Every call into a snap-in goes through here: guarded, and the result
    // rows are built again once the outermost call returns.
    bool CallSnapIn(const char* where, const std::function<void()>& call);
    void FlushRows();
    void MarkRowsDirty();
    SnapIn* OwnerOf(const Selection& selection) const;
    static bool SameSelection(const Selection& a, const Selection& b);
    void ChangeSelection(const Selection& next);
    void ActivateNode(ScopeNode& node);
    void ShowView(ScopeNode& node);
    void RaiseExpand(ScopeNode& node);
    void UpdateTreeItem(ScopeNode& node);
    void DetachSubtree(ScopeNode& node);
    void UpdateVerbActions();
    void ToolbarClicked(Toolbar& toolbar, int position);
    void DeliverPropertyChanged(QPointer<ScopeNode> node, QPointer<ListItem> item, const QString& data);
    void RenameNode(ScopeNode& node, const QString& newName);
    void RenameListItem(ListItem& item, const QString& newName);
    void CommitEdit(QTreeWidget* pane, const QModelIndex& index, const QString& text);
    void OnTreeCurrentChanged(QTreeWidgetItem* current);
    void OnTreeClicked(QTreeWidgetItem* item);
    void OnListSelectionChanged();
    void OnListActivated(QTreeWidgetItem* row);
    // What the user sees chosen where the keyboard is becomes the selection:
    // the tree's current node while the tree has the keyboard; while the
    // list has it, its selected rows, or nothing where none is, never the
    // node behind them. `chooseCurrentRow` first selects the row the
    // keyboard is on where none is selected (the list entered, or its rows
    // shown anew under the keyboard). Inside a call into a snap-in it waits
    // until the call returns.
    void FollowTheKeyboard(bool chooseCurrentRow);
    // A menu asked for where no row of the list is chosen is the node's: the
    // node is the selection while it is open.
    void ChooseTheNodeForAMenu();
    void OnTreeContextMenu(const QPoint& pos);
    void OnListContextMenu(const QPoint& pos);
    // The same asked for from the keyboard (the Menu key, Shift+F10).
    void OnTreeMenuKey();
    void OnListMenuKey();
    // The menu of the tree's `item`, which becomes the selection first.
    void OpenTreeMenu(QTreeWidgetItem* item, const QPoint& globalPos);
    void ShowContextMenuAt(const QPoint& globalPos);

    std::vector<LoadedSnapIn> m_snapIns;
    NodeTypes m_nodeTypes;
    std::map<std::string, ScopeNode*> m_nodesByKey;
    QPointer<ScopeNode> m_currentNode;
    QPointer<ResultView> m_view;
    Selection m_selection;
    ConsoleVerbs m_verbs;
    std::string m_helpFile;
    int m_depth = 0;
    bool m_rowsDirty = false;
    bool m_followPending = false;
    bool m_followChoosesRow = false;
    bool m_closing = false;

    QSplitter* m_splitter;
    ScopeTree m_scopeTree;
    ResultRows m_resultRows;
    std::unique_ptr<ConsoleMenus> m_menus;
    std::unique_ptr<ConsoleControlBar> m_controlBar;
    OpenSheets m_sheets;
    ChangeNotices m_notices;
};

}  // namespace corvale
