#pragma once

#include <QIcon>
#include <QObject>
#include <QStringList>
#include <QVariant>

#include <map>
#include <string>
#include <vector>

namespace corvale {

class Console;
class SnapIn;

// A node's or item's Tag read as a signed 32-bit number: 0 when it is empty,
// not a number, or out of range.
int TagToNumber(const QVariant& tag);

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
class ScopeNode : public QObject {
public:
    ScopeNode(Console& console, SnapIn& owner, ScopeNode* parent, std::string nodeType, std::string creationKey);
    ~ScopeNode() override;

    const std::string& NodeType() const { return m_nodeType; }
    // The key the node was added under; unique among the console's nodes.
    const std::string& CreationKey() const { return m_creationKey; }
    SnapIn& Owner() const { return *m_owner; }

    const QString& DisplayName() const { return m_displayName; }
    void SetDisplayName(const QString& name);

    // Free-form identity values of the snap-in.
    const std::string& Key() const { return m_key; }
    void SetKey(const std::string& key) { m_key = key; }
    const QVariant& Tag() const { return m_tag; }
    void SetTag(const QVariant& tag) { m_tag = tag; }
    // The Tag as a signed 32-bit number; 0 when it is empty or not a number.
    int TagNumber() const;

    // Texts the node shows in its parent's result view, column 0 first.
    const QStringList& ColumnTexts() const { return m_columnTexts; }
    QString ColumnText(int column) const { return m_columnTexts.value(column); }
    void SetColumnTexts(const QStringList& texts);
    void SetColumnText(int column, const QString& text);

    void AddColumnHeader(int index, const QString& key, const QString& text, int width = -1);
    const std::vector<ColumnHeader>& ColumnHeaders() const { return m_columnHeaders; }

    // Named values of the node's data object.
    void SetData(const QString& name, const QVariant& value) { m_data[name] = value; }
    QVariant Data(const QString& name) const;

    // The node's own icon; a null icon shows its node type's icon.
    const QIcon& Icon() const { return m_icon; }
    void SetIcon(const QIcon& icon);

    ScopeNode* Parent() const { return m_parent; }
    const std::vector<ScopeNode*>& Children() const { return m_children; }
    bool IsRoot() const { return m_parent == nullptr; }
    // True once the console has removed the node; it is then no longer shown
    // and receives no event.
    bool IsRemoved() const { return m_removed; }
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
    void MarkRemoved() { m_removed = true; }
    void SetExpanded(bool expanded) { m_expanded = expanded; }

private:
    Console* m_console;
    SnapIn* m_owner;
    ScopeNode* m_parent;
    std::string m_nodeType;
    std::string m_creationKey;
    QString m_displayName;
    std::string m_key;
    QVariant m_tag;
    QStringList m_columnTexts;
    std::vector<ColumnHeader> m_columnHeaders;
    std::map<QString, QVariant> m_data;
    QIcon m_icon;
    std::vector<ScopeNode*> m_children;
    bool m_removed = false;
    bool m_expanded = false;
};

}  // namespace corvale
