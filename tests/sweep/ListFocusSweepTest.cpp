// Every list of every page and of every dialog the pages open (three levels
// down, each tab shown) shows the keyboard focus on its current row, not
// selected, plainly and across the whole row; every other control that Tab
// reaches shows it plainly too, however the focus came: each goes through
// the console's style as the program installs it.

#include "FormWalk.h"
#include "SheetSweep.h"

#include "console/PropertyPage.h"
#include "console/PropertySheetWindow.h"
#include "support/ConsoleStyleScope.h"
#include "support/FocusFrame.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QRadioButton>
#include <QTabBar>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPointer>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace corvale::test::list_focus_sweep_test {
namespace {

class ListFocusSweep : public SheetSweep {
protected:

    // Checks the lists shown in the form now, each once. An empty list gets
    // a row for the check, removed again; the form is cancelled afterwards.
    void CheckShown(QWidget& form, const std::string& where)
    {
        for (QAbstractItemView* list : form.findChildren<QAbstractItemView*>()) {
            if (list->window() != form.window() || qobject_cast<QHeaderView*>(list) || !list->isVisible() ||
                !list->isEnabled() || !FirstTime(list))
                continue;
            QAbstractItemModel& model = *list->model();
            const bool empty = model.rowCount() == 0;
            if (empty) {
                model.insertRow(0);
                model.setData(model.index(0, 0), "Xy");
                ++filled;
            }
            // The list's current row and selection are left as they were found.
            const QModelIndex current = list->currentIndex();
            const QItemSelection selection = list->selectionModel()->selection();
            const QModelIndex row = model.index(0, 0);
            list->scrollTo(row);
            list->selectionModel()->setCurrentIndex(row, QItemSelectionModel::NoUpdate);
            list->selectionModel()->clearSelection();
            if (const std::string fault = FocusFrameFault(*list, row); !fault.empty())
                faults.push_back(where + " " + list->objectName().toStdString() + ": " + fault);
            if (empty)
                model.removeRow(0);
            list->selectionModel()->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
            list->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
        }
    }

    // Checks the other controls Tab reaches in the form now, each once.
    void CheckControlsShown(QWidget& form, const std::string& where)
    {
        for (QWidget* control : form.findChildren<QWidget*>()) {
            if (control->window() != form.window() || !(control->focusPolicy() & Qt::TabFocus) ||
                !control->isVisible() || !control->isEnabled() || control->focusProxy() ||
                qobject_cast<QAbstractItemView*>(control) ||
                qobject_cast<QComboBox*>(control->parentWidget()) ||
                qobject_cast<QAbstractSpinBox*>(control->parentWidget()) || HandsFocusToItsTab(control) ||
                !FirstTime(control))
                continue;
            // A box or an option frames its label, a tab row its tab.
            QRect area;
            if (qobject_cast<QCheckBox*>(control) || qobject_cast<QRadioButton*>(control))
                area = QRect(QPoint(0, 0), control->sizeHint()) & control->rect();
            else if (auto* row = qobject_cast<QTabBar*>(control))
                area = row->tabRect(row->currentIndex());
            ++controls;
            if (const std::string fault = FocusShownFault(*control, area); !fault.empty())
                faults.push_back(where + " " + control->metaObject()->className() + " " +
                                 control->objectName().toStdString() + ": " + fault);
        }
    }

    // A tab row that hands the focus it is given to the list of its tab (the
    // Modules dialog's, while that list has rows) is judged on a tab where it
    // keeps it.
    static bool HandsFocusToItsTab(QWidget* control)
    {
        auto* row = qobject_cast<QTabBar*>(control);
        if (!row)
            return false;
        row->setFocus(Qt::TabFocusReason);
        QWidget* focus = QApplication::focusWidget();
        return focus && focus != row && row->parentWidget()->isAncestorOf(focus);
    }

    // Controls of the forms open now are known by their objects; those of
    // forms gone read as null.
    bool FirstTime(QWidget* control)
    {
        for (const QPointer<QWidget>& seen : checked)
            if (seen == control)
                return false;
        checked.emplace_back(control);
        return true;
    }

    // Hands every page (each node kind's) and every dialog they open (three
    // levels down) to `check`, with each of its tabs shown in turn; a
    // dialog once, wherever it opens.
    void CheckEveryForm(const std::function<void(QWidget& form, const std::string& where)>& check)
    {
        std::vector<std::string> walkFaults;
        const auto onEveryTab = [&](QWidget& form, const std::string& where) {
            check(form, where);
            ForEachOtherTab(form, [&](const QString& tab) { check(form, where + " [" + tab.toStdString() + "]"); });
        };
        std::set<std::string> dialogs;
        FormWalk walk(
            [&](QWidget& form, const std::string& where) {
                if (!qobject_cast<QDialog*>(&form) || dialogs.insert(form.objectName().toStdString()).second)
                    onEveryTab(form, where);
            },
            walkFaults);
        VisitEveryPageOnce([&](PropertySheetWindow& sheet, int index, const SweepTarget& target, const std::string& page) {
            if (auto* widget = dynamic_cast<QWidget*>(sheet.Page(index)))
                walk.Walk(*widget, target.kind + " " + page, 3);
        });
        EXPECT_TRUE(walkFaults.empty()) << ::testing::PrintToString(walkFaults);
    }

    WithConsoleStyle style;
    std::vector<QPointer<QWidget>> checked;
    int controls = 0;
    std::vector<std::string> faults;
    int filled = 0;
};

TEST_F(ListFocusSweep, EveryListOfEveryPageAndDialogShowsTheFocusOnItsCurrentRow)
{
    StartOnCorpusFile("windows-2.0.conf");
    CheckEveryForm([&](QWidget& form, const std::string& where) { CheckShown(form, where); });
    // Some fifty lists, a score of them empty in this file.
    EXPECT_GE(checked.size(), 50u) << filled << " filled";
    for (const std::string& fault : faults)
        ADD_FAILURE() << fault;
}

TEST_F(ListFocusSweep, EveryOtherControlOfEveryPageAndDialogShowsTheFocusPlainly)
{
    StartOnCorpusFile("windows-2.0.conf");
    CheckEveryForm([&](QWidget& form, const std::string& where) { CheckControlsShown(form, where); });
    // Some three hundred and fifty: text boxes, buttons, drop-down lists,
    // options, boxes, tab rows.
    EXPECT_GE(controls, 300);
    for (const std::string& fault : faults)
        ADD_FAILURE() << fault;
}

}  // namespace
}  // namespace corvale::test::list_focus_sweep_test
