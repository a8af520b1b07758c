#include "console/ConsoleWindow.h"

#include "console/Guard.h"
#include "console/Help.h"
#include "console/ListItem.h"
#include "console/PropertySheetWindow.h"
#include "console/SnapInLoader.h"
#include "console/SnapInRegistry.h"
#include "console/StandardIcons.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QToolBar>
#include <QTreeWidget>

#include <algorithm>
#include <iostream>

namespace corvale {

namespace {

// Row data: what a scope pane item or a result pane row stands for.
constexpr int kObjectRole = Qt::UserRole + 1;
constexpr int kIsNodeRole = Qt::UserRole + 2;

QObject* RowObject(const QTreeWidgetItem* item)
{
    return item ? static_cast<QObject*>(item->data(0, kObjectRole).value<void*>()) : nullptr;
}

// Commits an in-place edit by handing the typed text to the console instead
// of writing it into the row: the snap-in decides the label.
class RenameDelegate : public QStyledItemDelegate {
public:
    using Commit = std::function<void(const QModelIndex&, const QString&)>;
    RenameDelegate(QObject* parent, Commit commit) : QStyledItemDelegate(parent), m_commit(std::move(commit)) {}

    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override
    {
        if (auto* line = qobject_cast<QLineEdit*>(editor))
            m_commit(index, line->text());
    }

private:
    Commit m_commit;
};

}  // namespace

// The control bar: the snap-ins' toolbars share one tool bar of the window.
class ConsoleWindow::ConsoleControlBar : public ControlBar {
public:
    ConsoleControlBar(ConsoleWindow& window, QToolBar& bar) : m_window(window), m_bar(bar) {}

    bool Attach(Toolbar& toolbar) override
    {
        if (IsAttached(toolbar))
            return true;
        auto& buttons = toolbar.Buttons();
        for (size_t i = 0; i < buttons.size(); ++i) {
            QAction* action = m_bar.addAction(buttons[i].icon, buttons[i].text);
            action->setToolTip(buttons[i].tooltip.isEmpty() ? buttons[i].text : buttons[i].tooltip);
            action->setEnabled(buttons[i].enabled);
            buttons[i].action = action;
            const int position = static_cast<int>(i);
            QObject::connect(action, &QAction::triggered, &m_window,
                             [this, &toolbar, position] { m_window.ToolbarClicked(toolbar, position); });
        }
        toolbar.SetAttachedTo(this);
        m_attached.push_back(&toolbar);
        m_bar.setVisible(true);
        return true;
    }

    bool Detach(Toolbar& toolbar) override
    {
        const auto it = std::find(m_attached.begin(), m_attached.end(), &toolbar);
        if (it == m_attached.end())
            return false;
        for (auto& button : toolbar.Buttons())
            delete button.action.data();
        toolbar.SetAttachedTo(nullptr);
        m_attached.erase(it);
        return true;
    }

    bool IsAttached(const Toolbar& toolbar) const override
    {
        return std::find(m_attached.begin(), m_attached.end(), &toolbar) != m_attached.end();
    }

    void DetachAll()
    {
        while (!m_attached.empty())
            Detach(*m_attached.back());
    }

private:
    ConsoleWindow& m_window;
    QToolBar& m_bar;
    std::vector<Toolbar*> m_attached;
};

ConsoleWindow::ConsoleWindow(QWidget* parent)
    : QMainWindow(parent), m_splitter(new QSplitter(this)), m_tree(new QTreeWidget(m_splitter)),
      m_list(new QTreeWidget(m_splitter))
{
    setWindowTitle("Corvale");
    resize(1000, 660);
    setCentralWidget(m_splitter);

    m_tree->setHeaderHidden(true);
    m_tree->setColumnCount(1);
    m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tree->setItemDelegate(new RenameDelegate(m_tree, [this](const QModelIndex& index, const QString& text) {
        CommitEdit(m_tree, index, text);
    }));

    m_list->setRootIsDecorated(false);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setUniformRowHeights(true);
    m_list->setItemDelegate(new RenameDelegate(m_list, [this](const QModelIndex& index, const QString& text) {
        CommitEdit(m_list, index, text);
    }));
    m_splitter->setStretchFactor(0, 1);
    m_splitter->setStretchFactor(1, 2);
    // Section paths are long; give the tree room to show them.
    m_splitter->setSizes({380, 620});

    QStyle* style = QApplication::style();
    m_actProperties = new QAction(style->standardIcon(QStyle::SP_FileDialogDetailedView), "P&roperties", this);
    m_actProperties->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Return));
    m_actDelete = new QAction(style->standardIcon(QStyle::SP_TrashIcon), "&Delete", this);
    m_actDelete->setShortcut(QKeySequence::Delete);
    m_actRename = new QAction("Re&name", this);
    m_actRename->setShortcut(QKeySequence(Qt::Key_F2));
    m_actRefresh = new QAction(style->standardIcon(QStyle::SP_BrowserReload), "Re&fresh", this);
    m_actRefresh->setShortcut(QKeySequence::Refresh);
    m_actHelp = new QAction(style->standardIcon(QStyle::SP_DialogHelpButton), "&Help", this);
    m_actHelp->setShortcut(QKeySequence::HelpContents);
    connect(m_actProperties, &QAction::triggered, this, [this] { InvokeVerb(Verb::Properties); });
    connect(m_actDelete, &QAction::triggered, this, [this] { InvokeVerb(Verb::Delete); });
    connect(m_actRename, &QAction::triggered, this, [this] { InvokeVerb(Verb::Rename); });
    connect(m_actRefresh, &QAction::triggered, this, [this] { InvokeVerb(Verb::Refresh); });
    connect(m_actHelp, &QAction::triggered, this, [this] { ShowHelpForSelection(); });
    for (QAction* action : {m_actProperties, m_actDelete, m_actRename, m_actRefresh, m_actHelp})
        addAction(action);

    QMenu* fileMenu = menuBar()->addMenu("&File");
    fileMenu->addAction("E&xit", this, &QWidget::close);
    m_actionMenu = menuBar()->addMenu("&Action");
    connect(m_actionMenu, &QMenu::aboutToShow, this, [this] {
        m_actionMenu->clear();
        FillContextMenu(*m_actionMenu);
    });
    QMenu* helpMenu = menuBar()->addMenu("&Help");
    helpMenu->addAction(m_actHelp);

    m_standardBar = addToolBar("Standard");
    m_standardBar->setObjectName("Standard");
    m_standardBar->addAction(m_actProperties);
    m_standardBar->addAction(m_actRefresh);
    m_standardBar->addAction(m_actDelete);
    m_standardBar->addAction(m_actHelp);
    m_snapInBar = addToolBar("Control Bar");
    m_snapInBar->setObjectName("ControlBar");
    m_snapInBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_controlBar = std::make_unique<ConsoleControlBar>(*this, *m_snapInBar);
    statusBar();

    connect(m_tree, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current, QTreeWidgetItem*) { OnTreeCurrentChanged(current); });
    connect(m_tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int) { OnTreeClicked(item); });
    connect(m_tree, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) {
        if (ScopeNode* node = NodeOfTreeItem(item))
            RaiseExpand(*node);
    });
    connect(m_tree, &QWidget::customContextMenuRequested, this, &ConsoleWindow::OnTreeContextMenu);
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, &ConsoleWindow::OnListSelectionChanged);
    connect(m_list, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* row, int) { OnListActivated(row); });
    connect(m_list, &QWidget::customContextMenuRequested, this, &ConsoleWindow::OnListContextMenu);
    UpdateVerbActions();
}

ConsoleWindow::~ConsoleWindow()
{
    m_closing = true;
    m_tree->disconnect(this);
    m_list->disconnect(this);
    for (OpenSheet& open : m_sheets)
        delete open.sheet.data();
    m_sheets.clear();
    {
        const QSignalBlocker treeBlock(m_tree);
        const QSignalBlocker listBlock(m_list);
        m_list->clear();
        m_tree->clear();
    }
    delete m_view.data();
    for (LoadedSnapIn& loaded : m_snapIns) {
        loaded.root->MarkRemoved();
        delete loaded.root;
    }
    m_nodesByKey.clear();
    m_treeItems.clear();
    // Snap-ins go last, newest first; their toolbars leave the control bar.
    while (!m_snapIns.empty())
        m_snapIns.pop_back();
    m_controlBar->DetachAll();
}

void ConsoleWindow::closeEvent(QCloseEvent* event)
{
    // Open sheets are cancelled with the console; one whose page refuses
    // keeps the console open.
    for (OpenSheet& open : m_sheets)
        if (open.sheet && open.sheet->isVisible() && !open.sheet->CancelSheet()) {
            event->ignore();
            return;
        }
    event->accept();
}

bool ConsoleWindow::CallSnapIn(const char* where, const std::function<void()>& call)
{
    ++m_depth;
    const bool ok = GuardCall(where, call);
    --m_depth;
    if (m_depth == 0 && m_rowsDirty)
        FlushRows();
    return ok;
}

// ---------------------------------------------------------------- snap-ins

ScopeNode& ConsoleWindow::AddSnapIn(std::unique_ptr<SnapIn> snapIn)
{
    SnapIn* added = snapIn.get();
    added->AttachConsole(this);
    auto* root = new ScopeNode(*this, *added, nullptr, kRootNodeType, kStaticNodeKey);
    root->SetKey(kStaticNodeKey);
    auto* item = new QTreeWidgetItem(m_tree);
    item->setData(0, kObjectRole, QVariant::fromValue(static_cast<void*>(static_cast<QObject*>(root))));
    item->setData(0, kIsNodeRole, true);
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    m_treeItems.insert(root, item);
    m_snapIns.push_back(LoadedSnapIn{std::move(snapIn), root});

    QString name;
    CallSnapIn("DisplayName", [&] { name = added->DisplayName(); });
    root->SetDisplayName(name);
    CallSnapIn("Load", [&] { added->Load(*this); });
    CallSnapIn("SetControlbar", [&] { added->SetControlbar(*m_controlBar); });
    UpdateTreeItem(*root);
    if (!m_currentNode)
        SelectScopeNode(*root);
    return *root;
}

int ConsoleWindow::LoadRegisteredSnapIns()
{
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

// ---------------------------------------------------------------- scope tree

void ConsoleWindow::DefineNodeType(const NodeType& type)
{
    m_nodeTypes[type.name] = type;
    for (auto it = m_treeItems.begin(); it != m_treeItems.end(); ++it)
        if (it.key()->NodeType() == type.name)
            UpdateTreeItem(*const_cast<ScopeNode*>(it.key()));
}

const NodeType* ConsoleWindow::FindNodeType(const std::string& name) const
{
    const auto it = m_nodeTypes.find(name);
    return it == m_nodeTypes.end() ? nullptr : &it->second;
}

ScopeNode& ConsoleWindow::Root(const SnapIn& snapIn)
{
    for (LoadedSnapIn& loaded : m_snapIns)
        if (loaded.snapIn.get() == &snapIn)
            return *loaded.root;
    throw std::logic_error("Root asked for a snap-in the console does not host");
}

ScopeNode* ConsoleWindow::AddScopeNode(ScopeNode& parent, const std::string& nodeType, const std::string& creationKey)
{
    if (parent.IsRemoved() || creationKey.empty() || m_nodesByKey.count(creationKey))
        return nullptr;
    auto* node = new ScopeNode(*this, parent.Owner(), &parent, nodeType, creationKey);
    parent.AttachChild(node);
    m_nodesByKey[creationKey] = node;
    auto* item = new QTreeWidgetItem(m_treeItems.value(&parent));
    item->setData(0, kObjectRole, QVariant::fromValue(static_cast<void*>(static_cast<QObject*>(node))));
    item->setData(0, kIsNodeRole, true);
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    m_treeItems.insert(node, item);
    UpdateTreeItem(*node);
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
    for (ScopeNode* child : node.Children())
        DetachSubtree(*child);
    node.MarkRemoved();
    m_nodesByKey.erase(node.CreationKey());
    m_treeItems.remove(&node);
}

bool ConsoleWindow::RemoveScopeNode(ScopeNode& node)
{
    if (node.IsRoot() || node.IsRemoved())
        return false;
    ScopeNode* parent = node.Parent();
    bool currentInside = false;
    for (ScopeNode* at = m_currentNode; at; at = at->Parent())
        currentInside = currentInside || at == &node;
    QTreeWidgetItem* item = m_treeItems.value(&node);
    DetachSubtree(node);
    {
        const QSignalBlocker block(m_tree);
        delete item;
    }
    parent->DetachChild(&node);
    node.setParent(nullptr);
    node.deleteLater();
    for (OpenSheet& open : m_sheets)
        if (open.target == &node)
            open.target = nullptr;
    if (currentInside) {
        SelectScopeNode(*parent);
    } else {
        if (parent == m_currentNode)
            MarkRowsDirty();
        if (m_selection.IsEmpty() && m_currentNode)
            ChangeSelection(Selection::OfScopeNode(m_currentNode));
    }
    return true;
}

void ConsoleWindow::RemoveChildren(ScopeNode& node)
{
    const std::vector<ScopeNode*> children = node.Children();
    for (ScopeNode* child : children)
        RemoveScopeNode(*child);
    node.SetExpanded(false);
    if (QTreeWidgetItem* item = m_treeItems.value(&node)) {
        const QSignalBlocker block(m_tree);
        item->setExpanded(false);
        item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    }
}

void ConsoleWindow::RaiseExpand(ScopeNode& node)
{
    if (node.IsRemoved() || node.HasBeenExpanded())
        return;
    node.SetExpanded(true);
    QPointer<ScopeNode> guard(&node);
    CallSnapIn("Expand", [&] { node.Owner().Expand(node); });
    if (guard && !node.IsRemoved())
        if (QTreeWidgetItem* item = m_treeItems.value(&node))
            item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
}

void ConsoleWindow::ExpandNode(ScopeNode& node)
{
    QPointer<ScopeNode> guard(&node);
    RaiseExpand(node);
    if (guard && !node.IsRemoved())
        if (QTreeWidgetItem* item = m_treeItems.value(&node))
            item->setExpanded(true);
}

QIcon ConsoleWindow::IconOf(const ScopeNode& node) const
{
    if (!node.Icon().isNull())
        return node.Icon();
    if (const NodeType* type = FindNodeType(node.NodeType()); type && !type->icon.isNull())
        return type->icon;
    return SharedStandardIcon(QApplication::style(), node.IsRoot() ? QStyle::SP_ComputerIcon : QStyle::SP_DirIcon);
}

void ConsoleWindow::UpdateTreeItem(ScopeNode& node)
{
    if (QTreeWidgetItem* item = m_treeItems.value(&node)) {
        item->setText(0, node.DisplayName());
        item->setIcon(0, IconOf(node));
    }
}

void ConsoleWindow::NodeChanged(ScopeNode& node)
{
    UpdateTreeItem(node);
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
    return m_currentNode && !m_currentNode->IsRemoved() ? m_currentNode.data() : nullptr;
}

ResultView* ConsoleWindow::CurrentResultView() const
{
    return m_view && !m_view->IsRemoved() ? m_view.data() : nullptr;
}

std::vector<ResultColumn> ConsoleWindow::ColumnsFor(const ScopeNode& node) const
{
    if (const NodeType* type = FindNodeType(node.NodeType()); type && !type->columns.empty())
        return type->columns;
    std::vector<ResultColumn> columns;
    for (const ColumnHeader& header : node.ColumnHeaders())
        columns.push_back(ResultColumn{header.text, header.width});
    if (columns.empty())
        columns.push_back(ResultColumn{"Name", -1});
    return columns;
}

void ConsoleWindow::ShowView(ScopeNode& node)
{
    if (m_view) {
        m_view->MarkRemoved();
        m_view->deleteLater();
    }
    m_view = new ResultView(*this, node, ColumnsFor(node));
    QPointer<ResultView> view = m_view;
    CallSnapIn("InitializeResultView", [&] { node.Owner().InitializeResultView(*view); });
    MarkRowsDirty();
}

void ConsoleWindow::ShowResultViewAnew()
{
    ScopeNode* node = CurrentScopeNode();
    if (!node)
        return;
    const bool itemsSelected = m_selection.GetKind() != Selection::Kind::ScopeNodes;
    ShowView(*node);
    if (itemsSelected && CurrentScopeNode())
        ChangeSelection(Selection::OfScopeNode(CurrentScopeNode()));
}

void ConsoleWindow::MarkRowsDirty()
{
    m_rowsDirty = true;
    if (m_depth == 0)
        FlushRows();
}

QTreeWidgetItem* ConsoleWindow::ResultRowOf(const QObject* object) const
{
    for (int i = 0; i < m_list->topLevelItemCount(); ++i)
        if (RowObject(m_list->topLevelItem(i)) == object)
            return m_list->topLevelItem(i);
    return nullptr;
}

void ConsoleWindow::FlushRows()
{
    m_rowsDirty = false;
    if (m_closing)
        return;
    const QSignalBlocker block(m_list);
    std::vector<QObject*> selected;
    for (QTreeWidgetItem* row : m_list->selectedItems())
        selected.push_back(RowObject(row));
    m_list->clear();
    ResultView* view = CurrentResultView();
    ScopeNode* node = view ? view->Node() : nullptr;
    if (!view || !node) {
        m_list->setHeaderLabels({QString()});
        m_columnsOf = nullptr;
        return;
    }
    const auto& columns = view->Columns();
    if (m_columnsOf != view) {
        QStringList labels;
        for (const ResultColumn& column : columns)
            labels << column.text;
        m_list->setColumnCount(static_cast<int>(columns.size()));
        m_list->setHeaderLabels(labels);
        for (size_t i = 0; i < columns.size(); ++i)
            m_list->setColumnWidth(static_cast<int>(i), columns[i].width > 0 ? columns[i].width : 150);
        m_columnsOf = view;
    }
    const int count = static_cast<int>(columns.size());
    auto addRow = [&](QObject* object, bool isNode, const QIcon& icon, auto textOf) {
        auto* row = new QTreeWidgetItem(m_list);
        for (int c = 0; c < count; ++c)
            row->setText(c, textOf(c));
        row->setIcon(0, icon);
        row->setData(0, kObjectRole, QVariant::fromValue(static_cast<void*>(object)));
        row->setData(0, kIsNodeRole, isNode);
        row->setFlags(row->flags() | Qt::ItemIsEditable);
        if (std::find(selected.begin(), selected.end(), object) != selected.end())
            row->setSelected(true);
    };
    for (ScopeNode* child : node->Children())
        addRow(child, true, IconOf(*child), [child](int c) {
            const QString text = child->ColumnText(c);
            return c == 0 && text.isEmpty() ? child->DisplayName() : text;
        });
    for (ListItem* item : view->ListItems())
        addRow(item, false, item->Icon(), [item](int c) { return item->ColumnText(c); });
}

QObject* ConsoleWindow::ObjectOfRow(const QTreeWidgetItem* row) const
{
    return RowObject(row);
}

ScopeNode* ConsoleWindow::NodeOfTreeItem(const QTreeWidgetItem* item) const
{
    auto* node = static_cast<ScopeNode*>(RowObject(item));
    return node && !node->IsRemoved() ? node : nullptr;
}

// ---------------------------------------------------------------- selection

SnapIn* ConsoleWindow::OwnerOf(const Selection& selection) const
{
    if (ScopeNode* node = selection.FirstScopeNode())
        return &node->Owner();
    if (ListItem* item = selection.FirstListItem())
        if (ScopeNode* node = item->View().Node())
            return &node->Owner();
    return nullptr;
}

bool ConsoleWindow::SameSelection(const Selection& a, const Selection& b)
{
    return a.ScopeNodes() == b.ScopeNodes() && a.ListItems() == b.ListItems();
}

void ConsoleWindow::ChangeSelection(const Selection& next)
{
    const Selection previous = m_selection;
    m_selection = next;
    if (SnapIn* owner = OwnerOf(previous)) {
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
    RaiseExpand(node);
    if (!guard || node.IsRemoved())
        return;
    m_currentNode = &node;
    ShowView(node);
    if (!guard || node.IsRemoved())
        return;
    {
        const QSignalBlocker block(m_list);
        m_list->clearSelection();
    }
    ChangeSelection(Selection::OfScopeNode(&node));
}

void ConsoleWindow::SelectScopeNode(ScopeNode& node)
{
    if (node.IsRemoved())
        return;
    if (QTreeWidgetItem* item = m_treeItems.value(&node)) {
        const QSignalBlocker block(m_tree);
        m_tree->setCurrentItem(item);
    }
    ActivateNode(node);
}

void ConsoleWindow::SelectListItems(const std::vector<ListItem*>& items)
{
    {
        const QSignalBlocker block(m_list);
        m_list->clearSelection();
        for (ListItem* item : items)
            if (QTreeWidgetItem* row = ResultRowOf(item))
                row->setSelected(true);
    }
    OnListSelectionChanged();
}

void ConsoleWindow::OnTreeCurrentChanged(QTreeWidgetItem* current)
{
    if (ScopeNode* node = NodeOfTreeItem(current))
        ActivateNode(*node);
}

void ConsoleWindow::OnTreeClicked(QTreeWidgetItem* item)
{
    ScopeNode* node = NodeOfTreeItem(item);
    if (!node || node != m_currentNode || SameSelection(m_selection, Selection::OfScopeNode(node)))
        return;
    {
        const QSignalBlocker block(m_list);
        m_list->clearSelection();
    }
    ChangeSelection(Selection::OfScopeNode(node));
}

void ConsoleWindow::OnListSelectionChanged()
{
    std::vector<ScopeNode*> nodes;
    std::vector<ListItem*> items;
    for (QTreeWidgetItem* row : m_list->selectedItems()) {
        QObject* object = RowObject(row);
        if (row->data(0, kIsNodeRole).toBool()) {
            auto* node = static_cast<ScopeNode*>(object);
            if (!node->IsRemoved())
                nodes.push_back(node);
        } else {
            auto* item = static_cast<ListItem*>(object);
            if (!item->IsRemoved())
                items.push_back(item);
        }
    }
    Selection next;
    if (!items.empty())
        next = Selection::OfListItems(CurrentResultView(), items);
    else if (nodes.size() == 1)
        next = Selection::OfScopeNode(nodes.front());
    else
        next = Selection::OfScopeNode(CurrentScopeNode());
    if (!SameSelection(next, m_selection))
        ChangeSelection(next);
}

void ConsoleWindow::OnListActivated(QTreeWidgetItem* row)
{
    QObject* object = RowObject(row);
    if (!object)
        return;
    if (row->data(0, kIsNodeRole).toBool()) {
        auto* node = static_cast<ScopeNode*>(object);
        if (!node->IsRemoved())
            SelectScopeNode(*node);
    } else if (m_verbs.IsEnabled(Verb::Properties)) {
        OpenProperties();
    }
}

void ConsoleWindow::UpdateVerbActions()
{
    m_actProperties->setEnabled(m_verbs.IsEnabled(Verb::Properties));
    m_actDelete->setEnabled(m_verbs.IsEnabled(Verb::Delete));
    m_actRename->setEnabled(m_verbs.IsEnabled(Verb::Rename));
    m_actRefresh->setEnabled(m_verbs.IsEnabled(Verb::Refresh));
    m_actHelp->setEnabled(!m_selection.IsEmpty());
}

// ---------------------------------------------------------------- menus and verbs

void ConsoleWindow::OnTreeContextMenu(const QPoint& pos)
{
    QTreeWidgetItem* item = m_tree->itemAt(pos);
    ScopeNode* node = NodeOfTreeItem(item);
    if (!node)
        return;
    // The node under the pointer becomes the selection first.
    if (m_tree->currentItem() != item)
        m_tree->setCurrentItem(item);
    else
        OnTreeClicked(item);
    if (node->IsRemoved())
        return;
    ShowContextMenuAt(m_tree->viewport()->mapToGlobal(pos));
}

void ConsoleWindow::OnListContextMenu(const QPoint& pos)
{
    QTreeWidgetItem* row = m_list->itemAt(pos);
    if (row && !row->isSelected())
        m_list->setCurrentItem(row);
    else if (!row)
        m_list->clearSelection();
    ShowContextMenuAt(m_list->viewport()->mapToGlobal(pos));
}

void ConsoleWindow::ShowContextMenuAt(const QPoint& globalPos)
{
    if (m_selection.IsEmpty())
        return;
    QMenu menu(this);
    FillContextMenu(menu);
    menu.exec(globalPos);
}

void ConsoleWindow::FillContextMenu(QMenu& menu)
{
    const Selection selection = m_selection;
    SnapIn* owner = OwnerOf(selection);
    ContextMenu items;
    if (owner) {
        items.SetInsertionPoint(InsertionPoint::Top);
        CallSnapIn("AddTopMenuItems", [&] { owner->AddTopMenuItems(selection, items); });
        items.SetInsertionPoint(InsertionPoint::New);
        CallSnapIn("AddNewMenuItems", [&] { owner->AddNewMenuItems(selection, items); });
    }
    auto addEntry = [this, &selection](QMenu& target, const ContextMenu::Entry& entry) {
        QAction* action = target.addAction(entry.item.caption);
        action->setEnabled(entry.item.enabled && !entry.item.greyed);
        const auto onClick = entry.item.onClick;
        const int index = entry.index;
        connect(action, &QAction::triggered, this, [this, onClick, index, selection] {
            if (onClick)
                CallSnapIn("menu item", [&] { onClick(index, selection); });
        });
    };
    bool any = false;
    for (const auto& entry : items.Entries())
        if (entry.point == InsertionPoint::Top) {
            addEntry(menu, entry);
            any = true;
        }
    QMenu* newMenu = nullptr;
    for (const auto& entry : items.Entries())
        if (entry.point == InsertionPoint::New) {
            if (!newMenu) {
                if (any)
                    menu.addSeparator();
                newMenu = menu.addMenu("&New");
                any = true;
            }
            addEntry(*newMenu, entry);
        }
    bool verbSection = false;
    for (QAction* verb : {m_actDelete, m_actRename, m_actRefresh}) {
        if (!verb->isEnabled())
            continue;
        if (any && !verbSection)
            menu.addSeparator();
        verbSection = true;
        any = true;
        menu.addAction(verb);
    }
    if (m_actProperties->isEnabled()) {
        if (any)
            menu.addSeparator();
        menu.addAction(m_actProperties);
        menu.setDefaultAction(m_actProperties);
        any = true;
    }
    if (any)
        menu.addSeparator();
    menu.addAction(m_actHelp);
}

bool ConsoleWindow::InvokeVerb(Verb verb)
{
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
    const Selection selection = m_selection;
    if (toolbar.OnClick())
        CallSnapIn("toolbar button", [&] { toolbar.OnClick()(selection, position, toolbar.ButtonText(position)); });
}

// ---------------------------------------------------------------- rename

bool ConsoleWindow::BeginRename()
{
    if (!m_verbs.IsEnabled(Verb::Rename))
        return false;
    if (ListItem* item = m_selection.FirstListItem()) {
        if (QTreeWidgetItem* row = ResultRowOf(item)) {
            m_list->editItem(row, 0);
            return true;
        }
        return false;
    }
    ScopeNode* node = m_selection.FirstScopeNode();
    if (!node)
        return false;
    if (QTreeWidgetItem* row = ResultRowOf(node); row && row->isSelected()) {
        m_list->editItem(row, 0);
        return true;
    }
    if (QTreeWidgetItem* item = m_treeItems.value(node)) {
        m_tree->editItem(item, 0);
        return true;
    }
    return false;
}

void ConsoleWindow::RenameNode(ScopeNode& node, const QString& newName)
{
    if (node.IsRemoved())
        return;
    CallSnapIn("Rename", [&] { node.Owner().Rename(node, newName); });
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
            if (row->data(0, kIsNodeRole).toBool())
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
    QObject* target = selection.FirstScopeNode();
    if (!target)
        target = selection.FirstListItem();
    if (!owner || !target)
        return nullptr;
    m_sheets.erase(std::remove_if(m_sheets.begin(), m_sheets.end(), [](const OpenSheet& open) { return !open.sheet; }),
                   m_sheets.end());
    for (OpenSheet& open : m_sheets)
        if (open.target == target) {
            open.sheet->show();
            open.sheet->raise();
            open.sheet->activateWindow();
            return open.sheet;
        }
    bool hasPages = false;
    CallSnapIn("QueryPagesFor", [&] { hasPages = owner->QueryPagesFor(selection); });
    if (!hasPages)
        return nullptr;
    auto* sheet = new PropertySheetWindow(owner->PageClasses(), selection, this);
    sheet->setWindowFlag(Qt::Window);
    QString name;
    if (ScopeNode* node = selection.FirstScopeNode())
        name = node->DisplayName();
    else if (ListItem* item = selection.FirstListItem())
        name = item->Text();
    sheet->setWindowTitle(name + " Properties");
    CallSnapIn("CreatePropertyPages", [&] { owner->CreatePropertyPages(selection, *sheet); });
    if (sheet->PageCount() == 0) {
        delete sheet;
        return nullptr;
    }
    m_sheets.push_back(OpenSheet{target, sheet});
    sheet->show();
    return sheet;
}

void ConsoleWindow::PostPropertyChanged(QPointer<ScopeNode> node, QPointer<ListItem> item, const QString& data)
{
    // The same news still waiting is told once: every page of a sheet says
    // "refresh" on OK, and each would have the snap-in reload its server.
    // A notice whose node or item is gone since matches nothing.
    const bool waiting =
        std::any_of(m_pendingNotices.begin(), m_pendingNotices.end(), [&](const PendingNotice& notice) {
            return notice.node == node && notice.item == item && notice.data == data;
        });
    if (waiting)
        return;
    const std::uint64_t id = ++m_lastNoticeId;
    m_pendingNotices.push_back(PendingNotice{id, node, item, data});
    QMetaObject::invokeMethod(
        this,
        [this, id, node, item, data] {
            std::erase_if(m_pendingNotices, [id](const PendingNotice& notice) { return notice.id == id; });
            DeliverPropertyChanged(node, item, data);
        },
        Qt::QueuedConnection);
}

void ConsoleWindow::DeliverPropertyChanged(QPointer<ScopeNode> node, QPointer<ListItem> item, const QString& data)
{
    if (m_closing)
        return;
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
    return corvale::ShowHelpContext(m_helpFile, contextId);
}

bool ConsoleWindow::ShowHelpForSelection()
{
    const Selection selection = m_selection;
    bool shown = false;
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
