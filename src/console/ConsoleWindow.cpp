/*
 * Runs the console's main window, with a scope tree of snap-in nodes beside a result list, plus
 * the menus, control bar and property sheets. Each snap-in added gets a root ScopeNode. Every call
 * into a snap-in goes through CallSnapIn, which counts nesting so that row refills (MarkRowsDirty)
 * and keyboard following (FollowTheKeyboard) wait until the outermost call returns. Tree clicks,
 * list selection and focus changes all end in ChangeSelection. It tells the old owner it lost the
 * selection, resets the verbs and lets the new owner enable its own. Verbs, menus, renames and
 * sheets act on a copy of m_selection, because snap-in calls may change it.
 */
#include "console/ConsoleWindow.h"

#include "console/Guard.h"
#include "console/Help.h"
#include "console/ListItem.h"
#include "console/MenuKeys.h"
#include "console/PaneRows.h"
#include "console/PropertySheetWindow.h"
#include "console/SnapInLoader.h"
#include "console/SnapInRegistry.h"

#include <QCloseEvent>
#include <QFocusEvent>
#include <QMenu>
#include <QSplitter>
#include <QStatusBar>
#include <QTreeWidget>

#include <utility>

namespace corvale {

ConsoleWindow::ConsoleWindow(QWidget* parent)
    : QMainWindow(parent), m_splitter(new QSplitter(this)), m_scopeTree(*new QTreeWidget(m_splitter)),
      m_resultRows(*new ResultList(m_splitter)),
      m_notices(*this, [this](QPointer<ScopeNode> node, QPointer<ListItem> item, const QString& data) {
          // The node and item arrive as QPointers, so one deleted since the notice was posted
          // reaches DeliverPropertyChanged as null.
          DeliverPropertyChanged(node, item, data);
      })
{
    setWindowTitle("Corvale");
    resize(1000, 660);
    setCentralWidget(m_splitter);

    QTreeWidget* tree = ScopePane();
    // No caption stands beside either pane: a screen reader calls them so.
    tree->setAccessibleName("Scope pane");
    tree->setHeaderHidden(true);
    tree->setColumnCount(1);
    tree->setContextMenuPolicy(Qt::CustomContextMenu);
    // With no edit triggers, editing starts only through BeginRename's editItem calls. The
    // delegate then hands the committed text to CommitEdit.
    tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree->setItemDelegate(new RenameDelegate(tree, [this, tree](const QModelIndex& index, const QString& text) {
        CommitEdit(tree, index, text);
    }));

    QTreeWidget* list = ResultPane();
    list->setAccessibleName("Result pane");
    list->setRootIsDecorated(false);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setUniformRowHeights(true);
    list->setItemDelegate(new RenameDelegate(list, [this, list](const QModelIndex& index, const QString& text) {
        CommitEdit(list, index, text);
    }));
    // When the window resizes, the result pane takes two thirds of the change and the tree one
    // third.
    m_splitter->setStretchFactor(0, 1);
    m_splitter->setStretchFactor(1, 2);
    // Section paths are long; give the tree room to show them.
    m_splitter->setSizes({380, 620});

    // The context-menu handler first makes the current node the selection if nothing is selected,
    // so a menu opened from the menu bar always has something to act on.
    ConsoleMenus::Handlers handlers{[this](Verb verb) { InvokeVerb(verb); }, [this] { ShowHelpForSelection(); },
                                    [this](QMenu& menu) {
                                        ChooseTheNodeForAMenu();
                                        FillContextMenu(menu);
                                    }};
    m_menus = std::make_unique<ConsoleMenus>(*this, std::move(handlers));
    // The Action menu hides before the item chosen in it runs: the keyboard
    // is followed again after that.
    connect(m_menus->ActionMenu(), &QMenu::aboutToHide, this, [this] {
        // Queued so that it runs after the chosen item's handler, which Qt runs only once the menu
        // has hidden.
        QMetaObject::invokeMethod(this, [this] { FollowTheKeyboard(false); }, Qt::QueuedConnection);
    });
    m_controlBar = std::make_unique<ConsoleControlBar>(
        *m_menus->SnapInBar(), [this](Toolbar& toolbar, int position) { ToolbarClicked(toolbar, position); });
    // QMainWindow::statusBar creates the bar on first use, so it exists before
    // ShowHelpForSelection writes to it.
    statusBar();

    connect(tree, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current, QTreeWidgetItem*) { OnTreeCurrentChanged(current); });
    connect(tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int) { OnTreeClicked(item); });
    connect(tree, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) {
        if (ScopeNode* node = m_scopeTree.NodeOf(item))
            RaiseExpand(*node);
    });
    connect(tree, &QWidget::customContextMenuRequested, this, &ConsoleWindow::OnTreeContextMenu);
    connect(list, &QTreeWidget::itemSelectionChanged, this, &ConsoleWindow::OnListSelectionChanged);
    connect(list, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* row, int) { OnListActivated(row); });
    connect(list, &QWidget::customContextMenuRequested, this, &ConsoleWindow::OnListContextMenu);
    OnMenuKeys(*tree, [this] { OnTreeMenuKey(); });
    OnMenuKeys(*list, [this] { OnListMenuKey(); });
    // The filter sees FocusIn on both panes (eventFilter), which is how a Tab, a click or a dialog
    // closing updates the selection.
    tree->installEventFilter(this);
    list->installEventFilter(this);
    // Nothing is selected yet and m_verbs is empty, so every verb action starts disabled.
    UpdateVerbActions();
}

ConsoleWindow::~ConsoleWindow()
{
    // From here FlushRows, FollowTheKeyboard, eventFilter and DeliverPropertyChanged all do
    // nothing, so tearing down items cannot call back into snap-ins.
    m_closing = true;
    ScopePane()->removeEventFilter(this);
    ResultPane()->removeEventFilter(this);
    // Disconnecting the panes keeps the selection and expansion signals, emitted while items are
    // cleared, from reaching this half-destroyed window.
    ScopePane()->disconnect(this);
    ResultPane()->disconnect(this);
    // Sheets go before the rows and nodes they were opened for, since m_sheets keys them by those
    // objects.
    m_sheets.DeleteAll();
    m_resultRows.Clear();
    m_scopeTree.Clear();
    delete m_view.data();
    for (LoadedSnapIn& loaded : m_snapIns) {
        // Each root is marked removed before it is deleted, so any IsRemoved check made during the
        // deletion sees it as gone.
        loaded.root->MarkRemoved();
        delete loaded.root;
    }
    m_nodesByKey.clear();
    // Snap-ins go last, newest first; their toolbars leave the control bar.
    while (!m_snapIns.empty())
        m_snapIns.pop_back();
    // Runs after every snap-in is destroyed, so no toolbar a snap-in added is left on the control
    // bar.
    m_controlBar->DetachAll();
}

void ConsoleWindow::closeEvent(QCloseEvent* event)
{
    // A sheet holding edits not applied asks first, so nothing typed goes
    // without a word; the open sheets are then cancelled with the console,
    // and one whose page refuses keeps the console open.
    if (m_sheets.SettleUnapplied() && m_sheets.CancelAll())
        event->accept();
    else
        event->ignore();
}

bool ConsoleWindow::CallSnapIn(const char* where, const std::function<void()>& call)
{
    // m_depth counts nested snap-in calls. Only the outermost call, on its return to zero, flushes
    // deferred row refills and keyboard following. For example, an Expand that adds three children
    // to the current node marks the rows dirty three times but fills the list once.
    ++m_depth;
    const bool ok = GuardCall(where, call);
    --m_depth;
    if (m_depth == 0 && m_rowsDirty)
        FlushRows();
    if (m_depth == 0 && m_followPending)
        FollowTheKeyboard(m_followChoosesRow);
    // This is whatever GuardCall returns for the call. Callers such as InvokeVerb ignore it.
    return ok;
}

// ---------------------------------------------------------------- snap-ins

ScopeNode& ConsoleWindow::AddSnapIn(std::unique_ptr<SnapIn> snapIn)
{
    SnapIn* added = snapIn.get();
    added->AttachConsole(this);
    // The root's key is set, but unlike nodes from AddScopeNode it never enters m_nodesByKey, so
    // FindScopeNode cannot return a root.
    auto* root = new ScopeNode(*this, *added, nullptr, kRootNodeType, kStaticNodeKey);
    root->SetKey(kStaticNodeKey);
    // The root goes into the tree before the snap-in is asked for its name. UpdateTreeItem below
    // then shows the name that Load and SetControlbar may have changed.
    m_scopeTree.Add(*root, nullptr);
    m_snapIns.push_back(LoadedSnapIn{std::move(snapIn), root});

    QString name;
    CallSnapIn("DisplayName", [&] { name = added->DisplayName(); });
    root->SetDisplayName(name);
    CallSnapIn("Load", [&] { added->Load(*this); });
    CallSnapIn("SetControlbar", [&] { added->SetControlbar(*m_controlBar); });
    UpdateTreeItem(*root);
    // Only the first snap-in added, while nothing is current, becomes the selected node.
    if (!m_currentNode)
        SelectScopeNode(*root);
    return *root;
}

int ConsoleWindow::LoadRegisteredSnapIns()
{
    // A record that fails to load is reported in a message box and skipped, so the count covers
    // only the snap-ins actually added.
    int added = 0;
    for (const SnapInRecord& record : ReadSnapInRecords()) {
        std::string error;
        std::unique_ptr<SnapIn> snapIn = CreateRegisteredSnapIn(record, error);
        if (!snapIn) {
            ShowMessage("The snap-in \"" + record.name + "\" could not be loaded: " + error, "Corvale",
                        MsgButtons::Ok, MsgIcon::Error);
            continue;
        }
        AddSnapIn(std::move(snapIn));
        ++added;
    }
    return added;
}

std::vector<SnapIn*> ConsoleWindow::SnapIns() const
{
    std::vector<SnapIn*> snapIns;
    for (const LoadedSnapIn& loaded : m_snapIns)
        snapIns.push_back(loaded.snapIn.get());
    return snapIns;
}

ControlBar& ConsoleWindow::TheControlBar()
{
    return *m_controlBar;
}

QToolBar* ConsoleWindow::ControlBarToolBar() const
{
    return m_menus->SnapInBar();
}

QMenu* ConsoleWindow::ActionMenu() const
{
    return m_menus->ActionMenu();
}

// ---------------------------------------------------------------- scope tree

void ConsoleWindow::DefineNodeType(const NodeType& type)
{
    // Nodes already in the tree with this type are redrawn, picking up its new icon.
    m_nodeTypes.Define(type);
    for (ScopeNode* node : m_scopeTree.Nodes())
        if (node->NodeType() == type.name)
            UpdateTreeItem(*node);
}

const NodeType* ConsoleWindow::FindNodeType(const std::string& name) const
{
    return m_nodeTypes.Find(name);
}

ScopeNode& ConsoleWindow::Root(const SnapIn& snapIn)
{
    for (LoadedSnapIn& loaded : m_snapIns)
        if (loaded.snapIn.get() == &snapIn)
            return *loaded.root;
    // Asking for the root of a snap-in the console does not host is a caller error, so it throws.
    throw std::logic_error("Root asked for a snap-in the console does not host");
}

ScopeNode* ConsoleWindow::AddScopeNode(ScopeNode& parent, const std::string& nodeType, const std::string& creationKey)
{
    // Creation keys are unique across the whole console, not per parent. An empty key, a key
    // already in use or a removed parent gets nullptr.
    if (parent.IsRemoved() || creationKey.empty() || m_nodesByKey.count(creationKey))
        return nullptr;
    auto* node = new ScopeNode(*this, parent.Owner(), &parent, nodeType, creationKey);
    parent.AttachChild(node);
    m_nodesByKey[creationKey] = node;
    m_scopeTree.Add(*node, &parent);
    UpdateTreeItem(*node);
    // The current node's children appear as rows in the result pane, so a new child of it needs a
    // refill.
    if (&parent == m_currentNode)
        MarkRowsDirty();
    return node;
}

ScopeNode* ConsoleWindow::FindScopeNode(const std::string& creationKey) const
{
    const auto it = m_nodesByKey.find(creationKey);
    return it == m_nodesByKey.end() ? nullptr : it->second;
}

void ConsoleWindow::DetachSubtree(ScopeNode& node)
{
    // Children are detached before their parent. Each node is marked removed and drops out of the
    // key map and the tree's node lookup, but none is deleted here.
    for (ScopeNode* child : node.Children())
        DetachSubtree(*child);
    node.MarkRemoved();
    m_nodesByKey.erase(node.CreationKey());
    m_scopeTree.Forget(node);
}

bool ConsoleWindow::RemoveScopeNode(ScopeNode& node)
{
    if (node.IsRoot() || node.IsRemoved())
        return false;
    ScopeNode* parent = node.Parent();
    bool currentInside = false;
    // Walks up from the current node. The flag is true when the current node is the node being
    // removed or lies anywhere beneath it.
    for (ScopeNode* at = m_currentNode; at; at = at->Parent())
        currentInside = currentInside || at == &node;
    // The item is fetched before DetachSubtree, because Forget drops the node's lookup entry.
    QTreeWidgetItem* item = m_scopeTree.ItemOf(node);
    DetachSubtree(node);
    m_scopeTree.RemoveItem(item);
    parent->DetachChild(&node);
    node.setParent(nullptr);
    // deleteLater rather than delete, because the node may still be on the stack (a snap-in
    // removing it from its own callback). Callers hold QPointers and check IsRemoved in the
    // meantime.
    node.deleteLater();
    m_sheets.Forget(&node);
    // If the view was showing the removed subtree, its parent becomes the current node and the
    // selection.
    if (currentInside) {
        SelectScopeNode(*parent);
    } else {
        if (parent == m_currentNode)
            MarkRowsDirty();
        // With the keyboard in the list, no row chosen chooses nothing.
        if (m_selection.IsEmpty() && m_currentNode && !ResultPane()->hasFocus())
            ChangeSelection(Selection::OfScopeNode(m_currentNode));
    }
    return true;
}

// Iterates over a copy, because RemoveScopeNode detaches each child from node.Children().
void ConsoleWindow::RemoveChildren(ScopeNode& node)
{
    const std::vector<ScopeNode*> children = node.Children();
    for (ScopeNode* child : children)
        RemoveScopeNode(*child);
    // Clears the flag RaiseExpand sets with SetExpanded(true), so the next expand asks the snap-in
    // for children again.
    node.SetExpanded(false);
    m_scopeTree.Collapse(node);
}

void ConsoleWindow::RaiseExpand(ScopeNode& node)
{
    if (node.IsRemoved() || node.HasBeenExpanded())
        return;
    // Set before the snap-in is called, so an expand that re-enters through the tree's
    // itemExpanded signal returns early instead of calling Expand twice.
    node.SetExpanded(true);
    QPointer<ScopeNode> guard(&node);
    CallSnapIn("Expand", [&] { node.Owner().Expand(node); });
    // The QPointer catches a node that was deleted during the call. IsRemoved catches one removed
    // but not yet deleted.
    if (guard && !node.IsRemoved())
        m_scopeTree.MarkExpanded(node);
}

void ConsoleWindow::ExpandNode(ScopeNode& node)
{
    QPointer<ScopeNode> guard(&node);
    RaiseExpand(node);
    if (guard && !node.IsRemoved())
        m_scopeTree.Expand(node);
}

void ConsoleWindow::UpdateTreeItem(ScopeNode& node)
{
    m_scopeTree.Show(node, m_nodeTypes.IconOf(node));
}

void ConsoleWindow::NodeChanged(ScopeNode& node)
{
    UpdateTreeItem(node);
    // The node is drawn as a row only when its parent is the current node, so only then are the
    // rows refilled.
    if (node.Parent() && node.Parent() == m_currentNode)
        MarkRowsDirty();
}

void ConsoleWindow::ViewChanged(ResultView& view)
{
    if (&view == m_view)
        MarkRowsDirty();
}

// ---------------------------------------------------------------- result pane

ScopeNode* ConsoleWindow::CurrentScopeNode() const
{
    // A removed node or view that has not been deleted yet counts as none.
    return m_currentNode && !m_currentNode->IsRemoved() ? m_currentNode.data() : nullptr;
}

ResultView* ConsoleWindow::CurrentResultView() const
{
    return m_view && !m_view->IsRemoved() ? m_view.data() : nullptr;
}

void ConsoleWindow::ShowView(ScopeNode& node)
{
    if (m_view) {
        // The old view is marked removed at once, so CurrentResultView no longer returns it. It is
        // deleted later, since rows or a snap-in call may still refer to it.
        m_view->MarkRemoved();
        m_view->deleteLater();
    }
    // The columns come from the node's type, then the owning snap-in fills in the view.
    m_view = new ResultView(*this, node, m_nodeTypes.ColumnsOf(node));
    QPointer<ResultView> view = m_view;
    CallSnapIn("InitializeResultView", [&] { node.Owner().InitializeResultView(*view); });
    MarkRowsDirty();
}

void ConsoleWindow::ShowResultViewAnew()
{
    ScopeNode* node = CurrentScopeNode();
    if (!node)
        return;
    // List items belong to the view about to be replaced, so a selection of items has to go back
    // to the node.
    const bool itemsSelected = m_selection.GetKind() != Selection::Kind::ScopeNodes;
    ShowView(*node);
    // With the keyboard in the list, the rows shown anew choose the row it
    // stands on instead (FlushRows).
    if (itemsSelected && CurrentScopeNode() && !ResultPane()->hasFocus())
        ChangeSelection(Selection::OfScopeNode(CurrentScopeNode()));
}

void ConsoleWindow::MarkRowsDirty()
{
    m_rowsDirty = true;
    // Inside a snap-in call the refill waits for CallSnapIn to finish, so a batch of changes fills
    // the list once.
    if (m_depth == 0)
        FlushRows();
}

void ConsoleWindow::FlushRows()
{
    // The flag is cleared first, so a refill that is skipped while closing is not retried.
    m_rowsDirty = false;
    if (m_closing)
        return;
    // A null view, one removed and not yet replaced, leaves Fill to show no view's rows.
    m_resultRows.Fill(CurrentResultView(), [this](const ScopeNode& node) { return m_nodeTypes.IconOf(node); });
    // A refill can replace the row the keyboard stood on, so the selection is rebuilt from the
    // list's current row.
    if (ResultPane()->hasFocus())
        FollowTheKeyboard(true);
}

// ---------------------------------------------------------------- selection

SnapIn* ConsoleWindow::OwnerOf(const Selection& selection) const
{
    // A scope node in the selection decides the owner first. Otherwise the first list item's view
    // node does. An empty selection has no owner.
    if (ScopeNode* node = selection.FirstScopeNode())
        return &node->Owner();
    if (ListItem* item = selection.FirstListItem())
        if (ScopeNode* node = item->View().Node())
            return &node->Owner();
    return nullptr;
}

bool ConsoleWindow::SameSelection(const Selection& a, const Selection& b)
{
    // Two selections are the same when both their scope-node lists and their list-item lists
    // compare equal.
    return a.ScopeNodes() == b.ScopeNodes() && a.ListItems() == b.ListItems();
}

void ConsoleWindow::ChangeSelection(const Selection& next)
{
    // m_selection is updated before either owner is called, so a snap-in that queries the console
    // during Select already sees the new selection.
    const Selection previous = m_selection;
    m_selection = next;
    if (SnapIn* owner = OwnerOf(previous)) {
        // Verbs set while deselecting are discarded. Only the new owner's Select fills m_verbs,
        // which is cleared before it runs.
        ConsoleVerbs ignored;
        CallSnapIn("Select", [&] { owner->Select(previous, false, ignored); });
    }
    m_verbs.Reset();
    if (SnapIn* owner = OwnerOf(next)) {
        CallSnapIn("Select", [&] { owner->Select(next, true, m_verbs); });
        CallSnapIn("UpdateControlbar", [&] { owner->UpdateControlbar(next, true, *m_controlBar); });
    }
    UpdateVerbActions();
}

void ConsoleWindow::ActivateNode(ScopeNode& node)
{
    QPointer<ScopeNode> guard(&node);
    // The node is expanded before it is shown, so children the snap-in adds in Expand are rows in
    // its first view. Either call may remove the node, hence the checks after each.
    RaiseExpand(node);
    if (!guard || node.IsRemoved())
        return;
    m_currentNode = &node;
    ShowView(node);
    if (!guard || node.IsRemoved())
        return;
    // Row selection from the previous view is dropped so that OnListSelectionChanged does not pick
    // it up again.
    m_resultRows.ClearSelection();
    ChangeSelection(Selection::OfScopeNode(&node));
    // The node's rows shown under the keyboard (Return on a node's row):
    // the row it stands on is chosen.
    if (ResultPane()->hasFocus())
        FollowTheKeyboard(true);
}

void ConsoleWindow::SelectScopeNode(ScopeNode& node)
{
    if (node.IsRemoved())
        return;
    // MakeCurrent moves the tree's current item to the node, then ActivateNode shows its view and
    // selects it.
    m_scopeTree.MakeCurrent(node);
    ActivateNode(node);
}

void ConsoleWindow::SelectListItems(const std::vector<ListItem*>& items)
{
    m_resultRows.SelectOnly(items);
    OnListSelectionChanged();
}

void ConsoleWindow::OnTreeCurrentChanged(QTreeWidgetItem* current)
{
    if (ScopeNode* node = m_scopeTree.NodeOf(current))
        ActivateNode(*node);
}

void ConsoleWindow::OnTreeClicked(QTreeWidgetItem* item)
{
    ScopeNode* node = m_scopeTree.NodeOf(item);
    // Only a click on the node that is already current does anything here, returning the selection
    // to it after list rows took it. A click on any other node arrives through currentItemChanged.
    if (!node || node != m_currentNode || SameSelection(m_selection, Selection::OfScopeNode(node)))
        return;
    m_resultRows.ClearSelection();
    ChangeSelection(Selection::OfScopeNode(node));
}

void ConsoleWindow::OnListSelectionChanged()
{
    const auto [nodes, items] = m_resultRows.Selected();
    Selection next;
    // Item rows win over node rows. A lone node row selects that node. Several node rows with no
    // item rows fall through like an empty selection: the current node when the list lacks focus,
    // otherwise nothing.
    if (!items.empty())
        next = Selection::OfListItems(CurrentResultView(), items);
    else if (nodes.size() == 1)
        next = Selection::OfScopeNode(nodes.front());
    else if (!ResultPane()->hasFocus())
        next = Selection::OfScopeNode(CurrentScopeNode());
    // With the keyboard in the list and no row chosen, nothing is: a key
    // never reaches the node behind the list.
    if (!SameSelection(next, m_selection))
        ChangeSelection(next);
}

void ConsoleWindow::FollowTheKeyboard(bool chooseCurrentRow)
{
    if (m_closing)
        return;
    // Inside a snap-in call the request is only recorded. A row-choosing request wins over a plain
    // one, and CallSnapIn replays it at depth zero.
    if (m_depth > 0) {
        m_followChoosesRow = m_followChoosesRow || chooseCurrentRow;
        m_followPending = true;
        return;
    }
    m_followPending = false;
    m_followChoosesRow = false;
    // The tree's current item becomes the selection. In the list the current row may first be
    // chosen, and then the list's selection decides.
    if (ScopePane()->hasFocus()) {
        ScopeNode* node = m_scopeTree.NodeOf(ScopePane()->currentItem());
        if (node && !node->IsRemoved() && !SameSelection(m_selection, Selection::OfScopeNode(node)))
            ChangeSelection(Selection::OfScopeNode(node));
    } else if (ResultPane()->hasFocus()) {
        if (chooseCurrentRow)
            m_resultRows.ChooseCurrentRow();
        OnListSelectionChanged();
    }
}

void ConsoleWindow::ChooseTheNodeForAMenu()
{
    // An empty selection, as with the keyboard in a list with no row chosen, is filled with the
    // current node so that a menu has a target. FollowTheKeyboard undoes this after the menu.
    if (m_selection.IsEmpty())
        if (ScopeNode* node = CurrentScopeNode())
            ChangeSelection(Selection::OfScopeNode(node));
}

bool ConsoleWindow::eventFilter(QObject* watched, QEvent* event)
{
    // A menu closing gives the keyboard back where it was; what the menu
    // was for is left once it has run (ShowContextMenuAt). A click chooses
    // the row it lands on, or none on empty space.
    if (event->type() == QEvent::FocusIn && !m_closing && (watched == ScopePane() || watched == ResultPane())) {
        // A popup closing changes nothing. A click only follows, since the click's own selection
        // decides. Tab, a shortcut or a window activating also chooses the row under the keyboard.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::PopupFocusReason)
            FollowTheKeyboard(reason != Qt::MouseFocusReason);
    }
    // The event is never consumed, so the panes still get their focus.
    return QMainWindow::eventFilter(watched, event);
}

void ConsoleWindow::OnListActivated(QTreeWidgetItem* row)
{
    QObject* object = RowObject(row);
    if (!object)
        return;
    // Activating a node row opens that node, like choosing it in the tree. An item row opens its
    // properties, but only when the owner enabled that verb.
    if (IsNodeRow(*row)) {
        auto* node = static_cast<ScopeNode*>(object);
        if (!node->IsRemoved())
            SelectScopeNode(*node);
    } else if (m_verbs.IsEnabled(Verb::Properties)) {
        OpenProperties();
    }
}

void ConsoleWindow::UpdateVerbActions()
{
    m_menus->UpdateVerbs(m_verbs, !m_selection.IsEmpty());
}

// ---------------------------------------------------------------- menus and verbs

namespace {

// Where a menu asked for from the keyboard opens: just below the row it is
// for, which is scrolled into view, at the start of its text.
QPoint BelowRow(QTreeWidget& pane, QTreeWidgetItem& row)
{
    pane.scrollToItem(&row);
    const QRect rect = pane.visualItemRect(&row);
    // rect.bottom() + 1 is the first pixel below the row. The point is mapped from viewport
    // coordinates, not from the widget's, which would include the header.
    return pane.viewport()->mapToGlobal(QPoint(rect.left(), rect.bottom() + 1));
}

// The tree's menu is for its current node; at the top of an empty tree.
QPoint TreeMenuPlace(QTreeWidget& tree)
{
    QTreeWidgetItem* current = tree.currentItem();
    return current ? BelowRow(tree, *current) : tree.viewport()->mapToGlobal(QPoint(0, 0));
}

// The list's menu is for its selected rows: it opens by the current row
// when that is one of them, else by the first of them. With none selected
// it is the node's menu, and it stands away from the rows, as a right click
// on empty space gives it: a row's height below the last row where the list
// has room, else over the column headings.
QPoint ListMenuPlace(QTreeWidget& list)
{
    QTreeWidgetItem* current = list.currentItem();
    if (current && current->isSelected())
        return BelowRow(list, *current);
    const int count = list.topLevelItemCount();
    for (int i = 0; i < count; ++i)
        if (list.topLevelItem(i)->isSelected())
            return BelowRow(list, *list.topLevelItem(i));
    if (count == 0)
        return list.viewport()->mapToGlobal(QPoint(0, 0));
    const QRect last = list.visualItemRect(list.topLevelItem(count - 1));
    // A gap of one row height below the last row. With 20-pixel rows ending at y 59, below is 80,
    // and it is used if 100 fits in the viewport. In a 90-pixel viewport it falls back to the
    // header.
    const int below = last.bottom() + 1 + last.height();
    if (last.isValid() && below + last.height() <= list.viewport()->height())
        return list.viewport()->mapToGlobal(QPoint(0, below));
    // list.mapToGlobal, not the viewport's: the list's own top left lies over the column headings.
    return list.mapToGlobal(QPoint(0, 0));
}

}  // namespace

void ConsoleWindow::OnTreeContextMenu(const QPoint& pos)
{
    QTreeWidget* tree = ScopePane();
    OpenTreeMenu(tree->itemAt(pos), tree->viewport()->mapToGlobal(pos));
}

void ConsoleWindow::OnTreeMenuKey()
{
    QTreeWidget* tree = ScopePane();
    OpenTreeMenu(tree->currentItem(), TreeMenuPlace(*tree));
}

void ConsoleWindow::OpenTreeMenu(QTreeWidgetItem* item, const QPoint& globalPos)
{
    ScopeNode* node = m_scopeTree.NodeOf(item);
    if (!node)
        return;
    // The node the menu is for becomes the selection first.
    QTreeWidget* tree = ScopePane();
    // A different item made current selects its node through currentItemChanged. The current item
    // again goes through OnTreeClicked, which takes the selection back from list rows.
    if (tree->currentItem() != item)
        tree->setCurrentItem(item);
    else
        OnTreeClicked(item);
    // Selecting may expand the node and the snap-in may remove it. The node is only deleted later,
    // so IsRemoved is still safe to call.
    if (node->IsRemoved())
        return;
    ShowContextMenuAt(globalPos);
}

void ConsoleWindow::OnListContextMenu(const QPoint& pos)
{
    QTreeWidget* list = ResultPane();
    QTreeWidgetItem* row = list->itemAt(pos);
    // A right click on an unselected row makes it the one chosen. On a selected row the whole
    // multi-selection stays. On empty space the rows are cleared, so the menu is the node's.
    if (row && !row->isSelected())
        list->setCurrentItem(row);
    else if (!row)
        list->clearSelection();
    ChooseTheNodeForAMenu();
    ShowContextMenuAt(list->viewport()->mapToGlobal(pos));
}

void ConsoleWindow::OnListMenuKey()
{
    // The menu of the selected rows, as a right click on one of them gives;
    // with none selected, the node's, as a right click on empty space gives.
    ChooseTheNodeForAMenu();
    ShowContextMenuAt(ListMenuPlace(*ResultPane()));
}

void ConsoleWindow::ShowContextMenuAt(const QPoint& globalPos)
{
    // An empty selection opens no menu. For example, with an empty tree ChooseTheNodeForAMenu
    // finds no current node.
    if (m_selection.IsEmpty())
        return;
    QMenu menu(this);
    FillContextMenu(menu);
    // exec blocks in a nested event loop until the menu closes, and the chosen item's handler runs
    // inside it.
    menu.exec(globalPos);
    // A node's menu shown over a list with no row chosen was the node's for
    // its time only.
    FollowTheKeyboard(false);
}

void ConsoleWindow::FillContextMenu(QMenu& menu)
{
    // The selection is copied because snap-in calls can change m_selection. Each item's onClick
    // receives the selection the menu was built for, captured by value.
    const Selection selection = m_selection;
    SnapIn* owner = OwnerOf(selection);
    ContextMenu items;
    if (owner) {
        // Items the snap-in adds at each point land in that section: top-level items first, then
        // those for creating new objects.
        items.SetInsertionPoint(InsertionPoint::Top);
        CallSnapIn("AddTopMenuItems", [&] { owner->AddTopMenuItems(selection, items); });
        items.SetInsertionPoint(InsertionPoint::New);
        CallSnapIn("AddNewMenuItems", [&] { owner->AddNewMenuItems(selection, items); });
    }
    m_menus->Fill(menu, items, [this, selection](const ContextMenu::Entry& entry) {
        if (entry.item.onClick)
            CallSnapIn("menu item", [&] { entry.item.onClick(entry.index, selection); });
    });
}

bool ConsoleWindow::InvokeVerb(Verb verb)
{
    // A disabled verb and a selection with no owner both return false. Otherwise true, whether or
    // not the snap-in call succeeded.
    if (!m_verbs.IsEnabled(verb))
        return false;
    const Selection selection = m_selection;
    SnapIn* owner = OwnerOf(selection);
    if (!owner)
        return false;
    switch (verb) {
    case Verb::Properties:
        OpenProperties();
        break;
    case Verb::Delete:
        CallSnapIn("Delete", [&] { owner->Delete(selection); });
        break;
    case Verb::Refresh:
        CallSnapIn("Refresh", [&] { owner->Refresh(selection); });
        break;
    case Verb::Rename:
        BeginRename();
        break;
    }
    return true;
}

void ConsoleWindow::ToolbarClicked(Toolbar& toolbar, int position)
{
    // The selection is copied for the same reason as in FillContextMenu. A toolbar without a click
    // handler ignores the press.
    const Selection selection = m_selection;
    if (toolbar.OnClick())
        CallSnapIn("toolbar button", [&] { toolbar.OnClick()(selection, position, toolbar.ButtonText(position)); });
}

// ---------------------------------------------------------------- rename

bool ConsoleWindow::BeginRename()
{
    if (!m_verbs.IsEnabled(Verb::Rename))
        return false;
    // A selected list item is edited in its row. If the item has no row, renaming fails instead of
    // falling back to a node.
    if (ListItem* item = m_selection.FirstListItem()) {
        if (QTreeWidgetItem* row = ResultRowOf(item)) {
            ResultPane()->editItem(row, 0);
            return true;
        }
        return false;
    }
    ScopeNode* node = m_selection.FirstScopeNode();
    if (!node)
        return false;
    // A node is edited in the result pane when its row there is selected, otherwise in the tree.
    if (QTreeWidgetItem* row = ResultRowOf(node); row && row->isSelected()) {
        ResultPane()->editItem(row, 0);
        return true;
    }
    if (QTreeWidgetItem* item = TreeItemOf(*node)) {
        ScopePane()->editItem(item, 0);
        return true;
    }
    return false;
}

void ConsoleWindow::RenameNode(ScopeNode& node, const QString& newName)
{
    if (node.IsRemoved())
        return;
    CallSnapIn("Rename", [&] { node.Owner().Rename(node, newName); });
    // The rows are refilled whatever the snap-in did, so a refused rename shows the old name
    // again.
    MarkRowsDirty();
}

void ConsoleWindow::RenameListItem(ListItem& item, const QString& newName)
{
    if (item.IsRemoved())
        return;
    ResultView& view = item.View();
    ScopeNode* node = view.Node();
    if (!node)
        return;
    CallSnapIn("RenameItem", [&] { node->Owner().RenameItem(view, item, newName); });
    MarkRowsDirty();
}

void ConsoleWindow::RenameSelection(const QString& newName)
{
    if (!m_verbs.IsEnabled(Verb::Rename))
        return;
    // Only a single list item or a single scope node is renamed. A multiple selection does
    // nothing.
    if (ListItem* item = m_selection.FirstListItem(); item && m_selection.IsSingleListItem())
        RenameListItem(*item, newName);
    else if (ScopeNode* node = m_selection.FirstScopeNode(); node && m_selection.IsSingleScopeNode())
        RenameNode(*node, newName);
}

void ConsoleWindow::CommitEdit(QTreeWidget* pane, const QModelIndex& index, const QString& text)
{
    // The edit ends inside the view's own handling; the snap-in may remove
    // nodes or rebuild the rows, so it runs on the next turn.
    const QPersistentModelIndex persistent(index);
    QMetaObject::invokeMethod(
        this,
        [this, pane, persistent, text] {
            if (!persistent.isValid())
                return;
            QTreeWidgetItem* row = pane->itemFromIndex(persistent);
            QObject* object = RowObject(row);
            if (!object)
                return;
            if (IsNodeRow(*row))
                RenameNode(*static_cast<ScopeNode*>(object), text);
            else
                RenameListItem(*static_cast<ListItem*>(object), text);
        },
        Qt::QueuedConnection);
}

// ---------------------------------------------------------------- property sheets

PropertySheetWindow* ConsoleWindow::OpenProperties()
{
    const Selection selection = m_selection;
    SnapIn* owner = OwnerOf(selection);
    // A sheet belongs to the selection's first scope node, or else its first list item. It is what
    // m_sheets looks up, so a second request raises the open sheet instead of opening another.
    QObject* target = selection.FirstScopeNode();
    if (!target)
        target = selection.FirstListItem();
    if (!owner || !target)
        return nullptr;
    if (PropertySheetWindow* open = m_sheets.Of(target)) {
        open->show();
        open->raise();
        open->activateWindow();
        return open;
    }
    bool hasPages = false;
    CallSnapIn("QueryPagesFor", [&] { hasPages = owner->QueryPagesFor(selection); });
    if (!hasPages)
        return nullptr;
    auto* sheet = new PropertySheetWindow(owner->PageClasses(), selection, this);
    // Qt::Window makes the sheet a separate top-level window while it stays a child of the
    // console.
    sheet->setWindowFlag(Qt::Window);
    QString name;
    if (ScopeNode* node = selection.FirstScopeNode())
        name = node->DisplayName();
    else if (ListItem* item = selection.FirstListItem())
        name = item->Text();
    sheet->setWindowTitle(name + " Properties");
    CallSnapIn("CreatePropertyPages", [&] { owner->CreatePropertyPages(selection, *sheet); });
    // A snap-in that reported pages but created none gets no empty sheet.
    if (sheet->PageCount() == 0) {
        delete sheet;
        return nullptr;
    }
    m_sheets.Add(target, sheet);
    sheet->show();
    return sheet;
}

void ConsoleWindow::DeliverPropertyChanged(QPointer<ScopeNode> node, QPointer<ListItem> item, const QString& data)
{
    if (m_closing)
        return;
    // An item takes precedence. When item is null, either because none was given or because it has
    // since been deleted, the node is tried instead.
    if (item) {
        if (item->IsRemoved())
            return;
        ResultView& view = item->View();
        ScopeNode* viewNode = view.Node();
        if (!viewNode)
            return;
        CallSnapIn("ResultItemPropertyChanged",
                   [&] { viewNode->Owner().ResultItemPropertyChanged(view, *item, data); });
        return;
    }
    if (node && !node->IsRemoved())
        CallSnapIn("ScopeItemPropertyChanged", [&] { node->Owner().ScopeItemPropertyChanged(*node, data); });
}

// ---------------------------------------------------------------- services

MsgResult ConsoleWindow::MessageBox(const std::string& text, const std::string& title, MsgButtons buttons,
                                    MsgIcon icon, std::optional<MsgResult> defaultButton)
{
    return ShowMessage(text, title, buttons, icon, defaultButton);
}

bool ConsoleWindow::ShowHelpTopic(const std::string& topic)
{
    return corvale::ShowHelpTopic(topic);
}

bool ConsoleWindow::ShowHelpContext(std::uint32_t contextId)
{
    // Context ids are looked up in m_helpFile, while topics go to ShowHelpTopic without it.
    return corvale::ShowHelpContext(m_helpFile, contextId);
}

bool ConsoleWindow::ShowHelpForSelection()
{
    const Selection selection = m_selection;
    bool shown = false;
    // A list item's help is asked for before a node's, matching the order OwnerOf uses.
    if (ListItem* item = selection.FirstListItem()) {
        ResultView& view = item->View();
        if (ScopeNode* node = view.Node())
            CallSnapIn("ResultItemHelp", [&] { shown = node->Owner().ResultItemHelp(view, *item); });
    } else if (ScopeNode* node = selection.FirstScopeNode()) {
        CallSnapIn("ScopeItemHelp", [&] { shown = node->Owner().ScopeItemHelp(*node); });
    }
    if (!shown)
        statusBar()->showMessage("No help is available for the selection.", 5000);
    return shown;
}

}  // namespace corvale
