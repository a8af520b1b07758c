#pragma once

#include <QHBoxLayout>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <initializer_list>

class QComboBox;
class QGridLayout;
class QLayout;
class QPushButton;
class QTabWidget;
class QTreeWidget;

namespace corvale {

// A row of buttons at the right edge of a form, in the order given (OK,
// Cancel, Apply at a dialog's foot; a list's Save, Remove, Clear).
inline QHBoxLayout* RightAlignedRow(std::initializer_list<QWidget*> widgets)
{
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (QWidget* widget : widgets)
        row->addWidget(widget);
    return row;
}

// A button under its object name that Enter does not press: in a dialog only
// the default button (OK) answers Enter.
QPushButton* FormButton(QWidget* parent, const char* name, const QString& caption);

// Places a list in `grid` from `row` down, with its buttons (Add, Edit,
// Remove and the like) in a column at its right from the top and `under` (a
// row of arrows) below them; the list takes the height.
void PlaceListWithButtons(QGridLayout* grid, int row, QWidget* list, std::initializer_list<QWidget*> buttons,
                          QLayout* under = nullptr);

// A report list under its object name with the given columns (no tree
// lines, the whole row selected), its first column `firstColumnWidth` wide.
QTreeWidget* ColumnList(QWidget* parent, const char* name, const QStringList& columns, int firstColumnWidth);

// An editable combo box under its object name offering `items`, with none
// chosen and no text; what is typed is never added to the items.
QComboBox* EditableCombo(QWidget* parent, const char* name, const QStringList& items);

// A report list with the given columns (no tree lines, the whole row
// selected) filling a new tab of `tabs`, called by the tab's caption.
QTreeWidget* AddListTab(QTabWidget* tabs, const char* listName, const QString& caption, const QStringList& columns,
                        int firstColumnWidth);
// The list of the tab shown (of the first tab while none is).
QTreeWidget* ListOfShownTab(const QTabWidget* tabs);

}  // namespace corvale
