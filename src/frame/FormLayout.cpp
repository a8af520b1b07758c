/*
 * Builds the widgets a form is made of, each under an object name: buttons that Enter does not
 * press, report lists, editable combo boxes and tabs that each hold one list. PlaceListWithButtons
 * sets a list beside its column of buttons in a grid. ListOfShownTab finds a tab's list again by
 * searching the tab page's children.
 */
#include "frame/FormLayout.h"

#include "frame/ControlNames.h"

#include <QComboBox>
#include <QGridLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace corvale {

QPushButton* FormButton(QWidget* parent, const char* name, const QString& caption)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setAutoDefault(false);
    return button;
}

void PlaceListWithButtons(QGridLayout* grid, int row, QWidget* list, std::initializer_list<QWidget*> buttons,
                          QLayout* under)
{
    int next = row;
    for (QWidget* button : buttons)
        grid->addWidget(button, next++, 1);
    if (under)
        grid->addLayout(under, next++, 1);
    // The list spans from `row` through `next`, one row more than the buttons use. For example,
    // with row 2, two buttons and an `under` layout, the buttons sit at 2 and 3, `under` at 4, and
    // next is 5, so the list spans rows 2 to 5. Row 5 is stretched, which keeps the buttons packed
    // at the top.
    grid->addWidget(list, row, 0, next - row + 1, 1);
    grid->setRowStretch(next, 1);
}

QTreeWidget* ColumnList(QWidget* parent, const char* name, const QStringList& columns, int firstColumnWidth)
{
    auto* list = new QTreeWidget(parent);
    list->setObjectName(QLatin1String(name));
    list->setHeaderLabels(columns);
    list->setRootIsDecorated(false);
    list->setAllColumnsShowFocus(true);
    list->setColumnWidth(0, firstColumnWidth);
    return list;
}

QComboBox* EditableCombo(QWidget* parent, const char* name, const QStringList& items)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QLatin1String(name));
    combo->setEditable(true);
    // Return presses the form's default button, as a click would, and adds
    // nothing typed to the choices offered.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->addItems(items);
    // Adding items to an empty combo makes the first one current, so the index is reset to -1 and
    // the edit text cleared afterwards, leaving nothing chosen.
    combo->setCurrentIndex(-1);
    combo->clearEditText();
    return combo;
}

QTreeWidget* AddListTab(QTabWidget* tabs, const char* listName, const QString& caption, const QStringList& columns,
                        int firstColumnWidth)
{
    auto* page = new QWidget;
    QTreeWidget* list = ColumnList(page, listName, columns, firstColumnWidth);
    NameControl(list, ReadCaption(caption));
    (new QVBoxLayout(page))->addWidget(list);
    tabs->addTab(page, caption);
    return list;
}

QTreeWidget* ListOfShownTab(const QTabWidget* tabs)
{
    QWidget* page = tabs->currentWidget() ? tabs->currentWidget() : tabs->widget(0);
    // findChild returns the first QTreeWidget under the page, which for a page built by AddListTab
    // is its list. It returns null when there are no tabs.
    return page ? page->findChild<QTreeWidget*>() : nullptr;
}

}  // namespace corvale
