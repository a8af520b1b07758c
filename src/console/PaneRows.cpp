/*
 * Tags tree rows with the object they show and whether it is a node, storing both on column 0
 * under private user roles, and lets a delegate pass a finished in-place edit to a callback
 * instead of the model.
 */
#include "console/PaneRows.h"

#include <QLineEdit>
#include <QTreeWidgetItem>

namespace corvale {

namespace {

constexpr int kObjectRole = Qt::UserRole + 1;
constexpr int kIsNodeRole = Qt::UserRole + 2;

}  // namespace

void SetRowObject(QTreeWidgetItem& row, QObject* object, bool isNode)
{
    // Stored as a plain void pointer, so the row does not own the object, and RowObject casts it
    // back to QObject.
    row.setData(0, kObjectRole, QVariant::fromValue(static_cast<void*>(object)));
    row.setData(0, kIsNodeRole, isNode);
    // Every tagged row becomes editable so that the delegate can open an editor on it.
    row.setFlags(row.flags() | Qt::ItemIsEditable);
}

QObject* RowObject(const QTreeWidgetItem* row)
{
    // A null row gives null, and so does an untagged row, whose empty variant converts to a null
    // pointer.
    return row ? static_cast<QObject*>(row->data(0, kObjectRole).value<void*>()) : nullptr;
}

bool IsNodeRow(const QTreeWidgetItem& row)
{
    // An untagged row reads as not a node.
    return row.data(0, kIsNodeRole).toBool();
}

RenameDelegate::RenameDelegate(QObject* parent, Commit commit)
    : QStyledItemDelegate(parent), m_commit(std::move(commit))
{
}

void RenameDelegate::setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const
{
    // Only a line edit's text is committed; nothing is written to the model, so the label changes
    // only if the callback changes it.
    if (auto* line = qobject_cast<QLineEdit*>(editor))
        m_commit(index, line->text());
}

}  // namespace corvale
