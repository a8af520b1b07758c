// Edit, Remove and the arrows wait for a row chosen, on every page of every
// node kind and every dialog the pages open: a button that edits, removes or
// moves a row of a list beside it is disabled while no row of those lists is
// chosen (an empty list included), and a click on a row of the one list
// shown beside it enables it, unless the version gating disabled it.

#include "FormWalk.h"
#include "SheetSweep.h"

#include "console/PropertyPage.h"
#include "console/PropertySheetWindow.h"
#include "frame/ControlTags.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QTest>

#include <set>
#include <string>
#include <vector>

namespace corvale::test {
namespace {

bool ActsOnARow(const QAbstractButton& button)
{
    const QString caption = button.text().remove('&');
    // The arrows show a picture, no caption.
    const bool arrow = caption.isEmpty() && (button.objectName().endsWith("Up") || button.objectName().endsWith("Down"));
    return caption == "Edit..." || caption == "Remove" || caption == "Delete" || arrow;
}

// The lists a button stands beside: those of the frame or tab that holds it.
// A button with none opens a dialog rather than edit a row. The Extended
// Properties page's Delete stands beside the catalogue's list and deletes a
// row of the scope's.
std::vector<QAbstractItemView*> ListsBeside(const QAbstractButton& button)
{
    if (button.objectName() == "cmdDelete")
        if (auto* scopeList = button.window()->findChild<QAbstractItemView*>("lstvUnSupported"))
            return {scopeList};
    std::vector<QAbstractItemView*> lists;
    for (QAbstractItemView* view : button.parentWidget()->findChildren<QAbstractItemView*>())
        if (view->window() == button.window() && view->selectionMode() == QAbstractItemView::SingleSelection &&
            view->model())
            lists.push_back(view);
    return lists;
}

class RowButtons : public SheetSweep {
protected:
    // Checks the row buttons shown in the form now.
    void CheckShown(QWidget& form, const std::string& where)
    {
        for (QAbstractButton* button : form.findChildren<QAbstractButton*>()) {
            if (button->window() != form.window() || !button->isVisible() || !ActsOnARow(*button) ||
                !checked.insert(button).second)
                continue;
            const std::vector<QAbstractItemView*> lists = ListsBeside(*button);
            if (lists.empty())
                continue;
            const std::string name = where + " " + button->objectName().toStdString();
            for (QAbstractItemView* list : lists)
                list->clearSelection();
            Pump();
            ++buttons;
            if (button->isEnabled())
                faults.push_back(name + ": enabled with no row chosen");
            std::vector<QAbstractItemView*> shown;
            for (QAbstractItemView* list : lists)
                if (list->isVisible() && list->model()->rowCount() > 0)
                    shown.push_back(list);
            if (shown.size() != 1)
                continue;
            QAbstractItemView* list = shown.front();
            const QModelIndex first = list->model()->index(0, 0);
            list->scrollTo(first);
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(first).center());
            ++clicked;
            if (!button->isEnabled() && !IsGatedOff(button))
                faults.push_back(name + ": disabled with a row of " + list->objectName().toStdString() + " chosen");
        }
    }
    void Check(QWidget& form, const std::string& where)
    {
        CheckShown(form, where);
        ForEachOtherTab(form, [&](const QString& tab) { CheckShown(form, where + " [" + tab.toStdString() + "]"); });
    }

    std::set<const QAbstractButton*> checked;
    std::vector<std::string> faults;
    int buttons = 0;
    int clicked = 0;
};

TEST_F(RowButtons, EditRemoveAndTheArrowsWaitForARowChosenOnEveryPageAndDialog)
{
    StartOnCorpusFile("unix-2.0.conf");
    std::set<std::string> forms;
    std::vector<std::string> walkFaults;
    FormWalk walk(
        [&](QWidget& form, const std::string& where) {
            if (forms.insert(form.objectName().toStdString()).second)
                Check(form, where);
        },
        walkFaults);
    VisitEveryPageOnce([&](PropertySheetWindow& sheet, int index, const SweepTarget& target, const std::string& name) {
        auto* page = dynamic_cast<QWidget*>(sheet.Page(index));
        if (!page)
            return;
        const std::string where = target.kind + " " + name;
        Check(*page, where);
        walk.Walk(*page, where, 2);
    });
    EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
    EXPECT_TRUE(walkFaults.empty()) << ::testing::PrintToString(walkFaults);
    // Some eighty row buttons, most beside a list with rows.
    EXPECT_GE(buttons, 70) << clicked;
    EXPECT_GE(clicked, 30) << buttons;
}

}  // namespace
}  // namespace corvale::test
