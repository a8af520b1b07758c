// Keys pressed as an administrator presses them (xdotool, through the X
// server) in a list of the Main Server's Custom Errors page, in real windows
// under a window manager (skipped on the offscreen platform, where the test
// main runs it again in real windows): with no row chosen, the focus come to
// the list as Tab brings it, Down and Home choose the first row, Up and End
// the last, and Edit and Remove come on with it; a list of one row the same.

#include "RealWindowSweep.h"

#include "console/PropertySheetWindow.h"
#include "frame/ControlTags.h"
#include "support/FocusFrame.h"

#include <QPushButton>
#include <QTreeWidget>

#include <string>
#include <vector>

namespace corvale::test::list_keys_in_a_window_test {
namespace {

class ListKeysInAWindow : public RealWindowSweep {};

TEST_F(ListKeysInAWindow, TheKeysThatMoveInAListWithNoRowChosenChooseItsFirstOrLastRow)
{
    PropertySheetWindow* sheet = MainServerSheet("unix-2.0.conf");
    ASSERT_NE(sheet, nullptr);
    int index = 0;
    while (index < sheet->PageCount() && sheet->PageClass(index) != "ppgCustomErrors")
        ++index;
    ASSERT_LT(index, sheet->PageCount());
    sheet->ShowPage(index);
    auto* page = dynamic_cast<QWidget*>(sheet->Page(index));
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(WaitFor([&] { return page->isVisible(); }, kWindowPatience));
    auto* list = page->findChild<QTreeWidget*>("lstvError");
    auto* edit = page->findChild<QPushButton*>("cmdEditError");
    auto* remove = page->findChild<QPushButton*>("cmdRemoveError");
    ASSERT_TRUE(list && edit && remove);
    ASSERT_GE(list->topLevelItemCount(), 2);

    std::vector<std::string> faults;
    // From no row chosen, the focus given as Tab gives it (the list makes
    // its first row current, unchosen), the key pressed must choose `row`.
    const auto pressFromNone = [&](const char* key, int row, const std::string& where) {
        list->clearSelection();
        list->setCurrentItem(nullptr, 0, QItemSelectionModel::NoUpdate);
        if (!GiveFocusTo(*list, Qt::TabFocusReason) || !WaitFor([&] { return !edit->isEnabled(); }, kWindowPatience)) {
            faults.push_back(where + ": the list did not take the focus with no row chosen");
            return;
        }
        if (!PressKeys(key, sheet)) {
            faults.push_back(where + ": " + key + " did not reach the window");
            return;
        }
        QTreeWidgetItem* wanted = list->topLevelItem(row);
        const auto chosen = [&] {
            return list->currentItem() == wanted && wanted->isSelected() && list->selectedItems().size() == 1;
        };
        if (!WaitFor([&] { return chosen() && edit->isEnabled() && remove->isEnabled(); }, kWindowPatience))
            faults.push_back(where + ": " + key + " left row " +
                             std::to_string(list->indexOfTopLevelItem(list->currentItem())) +
                             (chosen() ? " chosen" : " current, chosen: " + std::to_string(list->selectedItems().size())) +
                             (edit->isEnabled() ? "" : ", Edit off") + (remove->isEnabled() ? "" : ", Remove off"));
    };
    const int last = list->topLevelItemCount() - 1;
    for (const auto& [key, row] : std::vector<std::pair<const char*, int>>{{"Down", 0}, {"Home", 0}, {"Up", last}, {"End", last}})
        pressFromNone(key, row, "rows " + std::to_string(last + 1));

    while (list->topLevelItemCount() > 1)
        delete list->topLevelItem(1);
    for (const char* key : {"Down", "Up", "Home", "End"})
        pressFromNone(key, 0, "one row");

    for (const std::string& fault : faults)
        ADD_FAILURE() << fault;
    sheet->CancelSheet();
}

}  // namespace
}  // namespace corvale::test::list_keys_in_a_window_test
