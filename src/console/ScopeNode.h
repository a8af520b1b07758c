#pragma once

#include "console/ConsoleItem.h"

#include <QIcon>

#include <string>
#include <vector>

namespace corvale {

class Console;
class SnapIn;

// A column header a snap-in attached to a node (kept with the node; the
// columns shown come from the node type's view).
struct ColumnHeader {
    int index = 0;
    QString key;
    QString text;
    int width = -1;
};

// A node of the scope tree. The console owns every node: a snap-in creates
// them with Console::AddScopeNode and removes them with RemoveScopeNode or
// RemoveChildren, and may keep raw pointers only within one event; to keep a
// node beyond that, hold a QPointer<ScopeNode> and test IsRemoved().
class ScopeNode : public ConsoleItem {
public:
    ScopeNode(Console& console, SnapIn& owner, ScopeNode* parent, std::string nodeType, std::string creationKey);
    ~ScopeNode() override;

    const std::string& NodeType() const { return m_nodeType; }
    // The key the node was added under; unique among the console's nodes.
    const std::string& CreationKey() const { return m_creationKey; }
    SnapIn& Owner() const { return *m_owner; }

    const QString& DisplayName() const { return m_displayName; }
    void SetDisplayName(const QString& name);

    // Key, Tag, column texts (shown in the parent's result view) and data:
    // see ConsoleItem.
    QString ColumnText(int column) const { return ColumnTexts().value(column); }

    void AddColumnHeader(int index, const QString& key, const QString& text, int width = -1);
    const std::vector<ColumnHeader>& ColumnHeaders() const { return m_columnHeaders; }

    // The node's own icon; a null icon shows its node type's icon.
    const QIcon& Icon() const { return m_icon; }
    void SetIcon(const QIcon& icon);

    ScopeNode* Parent() const { return m_parent; }
    const std::vector<ScopeNode*>& Children() const { return m_children; }
    bool IsRoot() const { return m_parent == nullptr; }
    // True once the snap-in's expand event has run for the node (reset when
    // its children are removed).
    bool HasBeenExpanded() const { return m_expanded; }

    // Tells the snap-in, on the console's next turn, that a property of the
    // node changed (a property page applied). Dropped when the node is removed
    // by then.
    void PropertyChanged(const QString& data);

    // Console side.
    void AttachChild(ScopeNode* child) { m_children.push_back(child); }
    void DetachChild(ScopeNode* child);
    void SetExpanded(bool expanded) { m_expanded = expanded; }

protected:
    void Changed() override;

private:
    Console* m_console;
    SnapIn* m_owner;
    ScopeNode* m_parent;
    std::string m_nodeType;
    std::string m_creationKey;
    QString m_displayName;
    std::vector<ColumnHeader> m_columnHeaders;
    QIcon m_icon;
    std::vector<ScopeNode*> m_children;
    bool m_expanded = false;
};

}  // namespace corvale
