// Every list of every page and of every dialog the pages open (three levels
// down, each tab shown) shows the keyboard focus on its current row, not
// selected, plainly and across the whole row: each goes through the
// console's style as the program installs it.

#include "FormWalk.h"
#include "SheetSweep.h"

#include "console/ConsoleStyle.h"
#include "console/PropertyPage.h"
#include "console/PropertySheetWindow.h"
#include "support/FocusFrame.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPointer>
#include <QStyle>

#include <set>
#include <string>
#include <vector>

namespace corvale::test {
namespace {

class ListFocusSweep : public SheetSweep {
protected:
    void SetUp() override
    {
        m_styleBefore = QApplication::style()->name();
        InstallConsoleStyle();
        SheetSweep::SetUp();
    }
    void TearDown() override
    {
        SheetSweep::TearDown();
        QApplication::setStyle(m_styleBefore);
    }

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

    // Lists of the forms open now are known by their objects; those of
    // forms gone read as null.
    bool FirstTime(QAbstractItemView* list)
    {
        for (const QPointer<QAbstractItemView>& seen : checked)
            if (seen == list)
                return false;
        checked.emplace_back(list);
        return true;
    }

    QString m_styleBefore;
    std::vector<QPointer<QAbstractItemView>> checked;
    std::vector<std::string> faults;
    int filled = 0;
};

TEST_F(ListFocusSweep, EveryListOfEveryPageAndDialogShowsTheFocusOnItsCurrentRow)
{
    StartOnCorpusFile("windows-2.0.conf");
    std::vector<std::string> walkFaults;
    const auto onEveryTab = [&](QWidget& form, const std::string& where) {
        CheckShown(form, where);
        ForEachOtherTab(form, [&](const QString& tab) { CheckShown(form, where + " [" + tab.toStdString() + "]"); });
    };
    std::set<std::string> dialogs;
    FormWalk walk(
        [&](QWidget& form, const std::string& where) {
            // A dialog is checked once, wherever it opens.
            if (!qobject_cast<QDialog*>(&form) || dialogs.insert(form.objectName().toStdString()).second)
                onEveryTab(form, where);
        },
        walkFaults);
    VisitEveryPageOnce([&](PropertySheetWindow& sheet, int index, const SweepTarget& target, const std::string& page) {
        if (auto* widget = dynamic_cast<QWidget*>(sheet.Page(index)))
            walk.Walk(*widget, target.kind + " " + page, 3);
    });
    EXPECT_TRUE(walkFaults.empty()) << ::testing::PrintToString(walkFaults);
    // Some fifty lists, a score of them empty in this file.
    EXPECT_GE(checked.size(), 50u) << filled << " filled";
    for (const std::string& fault : faults)
        ADD_FAILURE() << fault;
}

}  // namespace
}  // namespace corvale::test
