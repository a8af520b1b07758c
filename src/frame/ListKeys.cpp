#include "frame/ListKeys.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QKeyEvent>
#include <QListView>
#include <QTreeView>

namespace corvale {

namespace {

constexpr const char* kRowKeysProperty = "_corvaleRowKeys";

bool Offered(const QAbstractItemView& list, const QModelIndex& index)
{
    return index.isValid() && list.model()->flags(index).testFlag(Qt::ItemIsEnabled);
}

// The first or last row the user can reach, in the order the list shows
// them (a tree's rows shown under an expanded one among them).
QModelIndex EndRow(const QAbstractItemView& list, bool last)
{
    const QAbstractItemModel* model = list.model();
    const QModelIndex root = list.rootIndex();
    QModelIndex found;
    if (const auto* tree = qobject_cast<const QTreeView*>(&list)) {
        for (QModelIndex at = model->index(0, 0, root); at.isValid(); at = tree->indexBelow(at)) {
            if (tree->isRowHidden(at.row(), at.parent()) || !Offered(list, at))
                continue;
            found = at;
            if (!last)
                break;
        }
        return found;
    }
    const auto* column = qobject_cast<const QListView*>(&list);
    const int rows = model->rowCount(root);
    for (int step = 0; step < rows; ++step) {
        const int row = last ? rows - 1 - step : step;
        const QModelIndex at = model->index(row, column ? column->modelColumn() : 0, root);
        if ((!column || !column->isRowHidden(row)) && Offered(list, at))
            return at;
    }
    return {};
}

class RowKeys : public QObject {
public:
    explicit RowKeys(QAbstractItemView* list) : QObject(list), m_list(list) { list->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_list || event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        bool last = false;
        switch (key->key()) {
        case Qt::Key_Down:
        case Qt::Key_Home:
            break;
        case Qt::Key_Up:
        case Qt::Key_End:
            last = true;
            break;
        default:
            return false;
        }
        // A list whose rows are ticked by choosing several (its choice is
        // its value) moves as it would: a key is no choice there.
        QItemSelectionModel* selection = m_list->selectionModel();
        if (!m_list->model() || !selection || selection->hasSelection() ||
            m_list->selectionMode() != QAbstractItemView::SingleSelection)
            return false;
        const QModelIndex row = EndRow(*m_list, last);
        if (!row.isValid())
            return false;
        QItemSelectionModel::SelectionFlags how = QItemSelectionModel::ClearAndSelect;
        if (m_list->selectionBehavior() == QAbstractItemView::SelectRows)
            how |= QItemSelectionModel::Rows;
        selection->setCurrentIndex(row, how);
        m_list->scrollTo(row);
        return true;
    }

private:
    QAbstractItemView* m_list;
};

}  // namespace

void SelectRowsByKeys(QWidget* form)
{
    if (!form)
        return;
    for (QAbstractItemView* list : form->findChildren<QAbstractItemView*>()) {
        // A list box's drop-down list is a window of its own, with its own keys.
        if (list->window() != form->window() || list->property(kRowKeysProperty).toBool())
            continue;
        list->setProperty(kRowKeysProperty, true);
        new RowKeys(list);
    }
}

}  // namespace corvale
