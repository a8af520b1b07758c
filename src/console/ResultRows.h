#pragma once

#include <QFont>
#include <QHash>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QTreeWidget>

#include <functional>
#include <vector>

class QIcon;
class QObject;
class QStyle;

namespace corvale {

class ListItem;
class ResultView;
class ScopeNode;

// The result pane's list. A key that moves the focus without Ctrl or Shift
// selects the row it comes to, also when that is the row it stood on (the
// one row of a list, End on the last): the row under the focus frame is then
// the one the verbs and the menu act on.
class ResultList : public QTreeWidget {
public:
    using QTreeWidget::QTreeWidget;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// The result pane's rows: the current node's child nodes, then the list
// items of its result view, in the view's columns, each at least as wide as
// its texts. Changes made here never raise the pane's own signals.
class ResultRows {
public:
    explicit ResultRows(QTreeWidget& widget);

    QTreeWidget& Widget() const { return m_widget; }
    // The row of a child node or list item, or null.
    QTreeWidgetItem* RowOf(const QObject* object) const;

    // Builds the rows again; what was selected stays selected. The focus
    // stands on a row, so the keys move on from there (a list filled while it
    // has the focus gets none from the view): the rows of the node shown
    // before keep it on its row, or on the row in its place; a node's rows
    // shown anew have it on their first. Without a view (or its node) the
    // pane is empty.
    void Fill(const ResultView* view, const std::function<QIcon(const ScopeNode&)>& iconOf);
    void ClearSelection();
    // Selects the current row where no row is selected: the row the
    // keyboard stands on is then the one chosen.
    void ChooseCurrentRow();
    void SelectOnly(const std::vector<ListItem*>& items);
    void Clear();

    // The live nodes and items of the selected rows.
    struct Picked {
        std::vector<ScopeNode*> nodes;
        std::vector<ListItem*> items;
    };
    Picked Selected() const;

private:
    // The width the cell at `row`, `column` needs for its text (and icon),
    // as the pane's own fit to contents measures it.
    int CellWidth(int row, int column, const QString& text, bool withIcon);

    QTreeWidget& m_widget;
    // The view whose columns the header shows.
    const ResultView* m_columnsOf = nullptr;
    // The node whose rows the pane shows.
    QPointer<const ScopeNode> m_rowsOf;
    // Measuring a text is what a long list's fit costs, and a node's rows
    // come back with the same texts each time it is shown: the widths are
    // kept by text, without and with an icon, for the font, style and icon
    // size they were measured in.
    QHash<QString, int> m_cellWidths[2];
    QFont m_measuredFont;
    const QStyle* m_measuredStyle = nullptr;
    QSize m_measuredIconSize;
};

}  // namespace corvale
