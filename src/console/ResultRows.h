#pragma once

#include <QFont>
#include <QHash>
#include <QSize>
#include <QString>

#include <functional>
#include <vector>

class QIcon;
class QObject;
class QStyle;
class QTreeWidget;
class QTreeWidgetItem;

namespace corvale {

class ListItem;
class ResultView;
class ScopeNode;

// The result pane's rows: the current node's child nodes, then the list
// items of its result view, in the view's columns, each at least as wide as
// its texts. Changes made here never raise the pane's own signals.
class ResultRows {
public:
    explicit ResultRows(QTreeWidget& widget);

    QTreeWidget& Widget() const { return m_widget; }
    // The row of a child node or list item, or null.
    QTreeWidgetItem* RowOf(const QObject* object) const;

    // Builds the rows again; what was selected stays selected. Without a view
    // (or its node) the pane is empty.
    void Fill(const ResultView* view, const std::function<QIcon(const ScopeNode&)>& iconOf);
    void ClearSelection();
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
