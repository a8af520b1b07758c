#pragma once

#include <QStyledItemDelegate>

#include <functional>

class QTreeWidgetItem;

namespace corvale {

// What a scope pane item or a result pane row stands for: the node or list
// item it shows, and whether that is a node.
void SetRowObject(QTreeWidgetItem& row, QObject* object, bool isNode);
QObject* RowObject(const QTreeWidgetItem* row);
bool IsNodeRow(const QTreeWidgetItem& row);

// Commits an in-place edit by handing the typed text to the console instead
// of writing it into the row: the snap-in decides the label.
class RenameDelegate : public QStyledItemDelegate {
public:
    using Commit = std::function<void(const QModelIndex&, const QString&)>;
    RenameDelegate(QObject* parent, Commit commit);

    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override;

private:
    Commit m_commit;
};

}  // namespace corvale
