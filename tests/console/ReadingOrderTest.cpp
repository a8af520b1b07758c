// Tab in a console dialog goes in reading order from where the controls
// stand, whatever order they were made in: the tab row, the page row by row
// (a box and its button, a frame's controls together, a list before the
// column of buttons beside it, the arrows side by side left to right, boxes
// stacked left of a tall list before it), then the buttons as they stand;
// hidden and disabled controls and the options not chosen are passed by. As
// it opens the dialog's first control has the focus; a click on a tab leaves
// it on the tab row; Return and Space press a focused arrow, not OK.
// Controls laid out together are read together where they stand: a column
// of buttons beside a block of boxes or a list after it, on either side
// (arrows left of a list after the list, before the buttons right of it),
// frames side by side one after the other; a Browse button laid in its
// box's row goes with the row; controls placed by hand go by where they
// stand alone.

#include "MadeControls.h"

#include "console/ConsoleDialog.h"
#include "console/ReadingOrder.h"
#include "console/TabOrder.h"
#include "support/TabRound.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <map>
#include <ostream>
#include <memory>
#include <string>
#include <vector>

namespace corvale::test::reading_order_test {
namespace {

// A dialog of two tabs and OK, Cancel, Apply, every control made in the
// reverse of reading order.
class Fixture {
public:
    // Buttons come first, then pages, then each page's controls from bottom right to top left.
    // Creation order is thus the reverse of reading order, so a tab order that just followed
    // creation would fail the tests.
    Fixture()
    {
        auto* apply = Button("cmdApply", &dialog);
        auto* cancel = Button("cmdCancel", &dialog);
        auto* ok = Button("cmdOk", &dialog);
        auto* tabs = Named<QTabWidget>(made, "tabs", &dialog);
        auto* first = new QWidget;
        auto* second = new QWidget;

        // Second tab: two boxes stacked at the left of a list as tall as both.
        auto* tall = Named<QTreeWidget>(made, "lstTall", second);
        auto* lower = Named<QLineEdit>(made, "txtLower", second);
        auto* upper = Named<QLineEdit>(made, "txtUpper", second);
        // Upper at row 0 and lower at row 1 of column 0, with the list spanning both rows in
        // column 1. Read order: txtUpper, txtLower, lstTall.
        auto* beside = new QGridLayout(second);
        beside->addWidget(upper, 0, 0);
        beside->addWidget(lower, 1, 0);
        beside->addWidget(tall, 0, 1, 2, 1);

        // First tab.
        auto* down = Named<QToolButton>(made, "cmdDown", first);
        auto* up = Named<QToolButton>(made, "cmdUp", first);
        // Arrow types make these arrow tool buttons, the controls the Return/Space test presses.
        up->setArrowType(Qt::UpArrow);
        down->setArrowType(Qt::DownArrow);
        // The hidden and disabled buttons sit in the side column but must be missing from
        // kFirstTab.
        auto* hidden = Button("cmdHidden", first);
        auto* off = Button("cmdOff", first);
        auto* remove = Button("cmdRemove", first);
        auto* add = Button("cmdAdd", first);
        auto* rows = Named<QTreeWidget>(made, "lstRows", first);
        // Gives the list one row so it is not empty.
        new QTreeWidgetItem(rows, QStringList{"one"});
        auto* frame = Named<QGroupBox>(made, "fraOptions", first);
        auto* check = Named<QCheckBox>(made, "chkC", frame);
        auto* optionB = Named<QRadioButton>(made, "optB", frame);
        auto* optionA = Named<QRadioButton>(made, "optA", frame);
        // Only optA is checked. optB is the option not chosen and must be passed by, so kFirstTab
        // goes from optA to chkC.
        optionA->setChecked(true);
        auto* kind = Named<QComboBox>(made, "cmbKind", first);
        kind->addItems({"a", "b"});
        auto* browse = Button("cmdBrowse", first);
        auto* name = Named<QLineEdit>(made, "txtName", first);

        auto* options = new QHBoxLayout(frame);
        options->addWidget(optionA);
        options->addWidget(optionB);
        options->addWidget(check);
        auto* arrows = new QHBoxLayout;
        arrows->addWidget(up);
        arrows->addWidget(down);
        // The column holds Add, Remove, the disabled and hidden buttons, a stretch, then the arrow
        // row. Arrows are read after the buttons above them, up before down.
        auto* side = new QVBoxLayout;
        side->addWidget(add);
        side->addWidget(remove);
        side->addWidget(off);
        side->addWidget(hidden);
        side->addStretch();
        side->addLayout(arrows);
        // Row 0 is label, name, Browse; row 1 is label, kind; row 2 is the frame across all three
        // columns; row 3 is the list across two columns with the button column in the third.
        // Labels take no focus, so they never show in the order.
        auto* grid = new QGridLayout(first);
        grid->addWidget(new QLabel("Name:", first), 0, 0);
        grid->addWidget(name, 0, 1);
        grid->addWidget(browse, 0, 2);
        grid->addWidget(new QLabel("Kind:", first), 1, 0);
        grid->addWidget(kind, 1, 1);
        grid->addWidget(frame, 2, 0, 1, 3);
        grid->addWidget(rows, 3, 0, 1, 2);
        grid->addLayout(side, 3, 2);
        // Disabling and hiding happen after the layout is built, so both controls still hold their
        // place in the column.
        off->setEnabled(false);
        hidden->hide();
        tabs->addTab(first, "First");
        tabs->addTab(second, "Second");

        TabsAboveButtons(dialog, tabs, {ok, cancel, apply});
        // OK is the default button, so Return would normally press it. The arrow test checks that
        // a focused arrow takes Return instead.
        ok->setDefault(true);
        QObject::connect(ok, &QPushButton::clicked, [this] { ++okPressed; });
        QObject::connect(up, &QToolButton::clicked, [this] { ++upPressed; });
        dialog.resize(520, 360);
        // Shows the dialog and waits for it to be active, so focus and key events land. A failed
        // wait shows up in the later focus checks, not here.
        dialog.show();
        (void)QTest::qWaitForWindowActive(&dialog);
    }

    // Looks up a control by the object name it was made with.
    QWidget* operator[](const char* name) { return made.at(name); }
    // Assumes the "tabs" entry is the QTabWidget made in the constructor.
    QTabWidget& Tabs() { return *static_cast<QTabWidget*>(made.at("tabs")); }

    ConsoleDialog dialog;
    MadeControls made;
    int okPressed = 0;
    int upPressed = 0;

private:
    QPushButton* Button(const char* name, QWidget* parent) { return NamedButton(made, name, parent); }
};

// "tab row" stands for the tab bar. cmdOff, cmdHidden and optB are absent because they are
// disabled, hidden and unchecked.
const std::vector<std::string> kFirstTab = {"tab row", "txtName", "cmdBrowse", "cmbKind", "optA",     "chkC",
                                            "lstRows", "cmdAdd",  "cmdRemove", "cmdUp",   "cmdDown",  "cmdOk",
                                            "cmdCancel", "cmdApply"};
const std::vector<std::string> kSecondTab = {"tab row", "txtUpper", "txtLower", "lstTall",
                                             "cmdOk",   "cmdCancel", "cmdApply"};

TEST(ReadingOrder, TabAndShiftTabGoRoundInReadingOrderWhateverOrderTheControlsWereMadeIn)
{
    Fixture fixture;
    for (const auto& [tab, order] : {std::pair{0, kFirstTab}, std::pair{1, kSecondTab}}) {
        SCOPED_TRACE(tab);
        // Switching tabs and processing events lets the new page show before its controls are
        // read.
        fixture.Tabs().setCurrentIndex(tab);
        QApplication::processEvents();
        EXPECT_EQ(ControlNames(TabStopsInReadingOrder(fixture.dialog)), order);
        // Each round starts on the tab row, the first stop of both orders.
        fixture.Tabs().tabBar()->setFocus(Qt::OtherFocusReason);
        // Forward from the tab row, the presses visit the rest of the order and wrap back to it.
        // For the second tab: txtUpper, txtLower, lstTall, cmdOk, cmdCancel, cmdApply, tab row,
        // which is seven presses.
        std::vector<std::string> round(order.begin() + 1, order.end());
        round.push_back("tab row");
        EXPECT_EQ(PressedRound(fixture.dialog, round.size(), false), round);
        // rend() - 1 stops before "tab row", so backwards goes cmdApply, cmdCancel, cmdOk,
        // lstTall, txtLower, txtUpper, then wraps to the tab row.
        std::vector<std::string> back(order.rbegin(), order.rend() - 1);
        back.push_back("tab row");
        EXPECT_EQ(PressedRound(fixture.dialog, back.size(), true), back);
    }
}

TEST(ReadingOrder, TheFirstControlHasTheFocusAsTheDialogOpensAndAClickedTabLeavesItOnTheTabRow)
{
    Fixture fixture;
    EXPECT_EQ(ControlName(QApplication::focusWidget()), "tab row");
    // The dialog asks which stop comes first on the current page. Here that is txtName.
    EXPECT_EQ(ControlName(FirstTabStopIn(*fixture.Tabs().currentWidget(), fixture.dialog)), "txtName");
    // Focus is put inside the page first, so the click below shows that it pulls focus to the tab
    // row.
    fixture["cmdRemove"]->setFocus();
    QTabBar& row = *fixture.Tabs().tabBar();
    // Clicks the centre of the second tab's rectangle.
    QTest::mouseClick(&row, Qt::LeftButton, {}, row.tabRect(1).center());
    EXPECT_EQ(fixture.Tabs().currentIndex(), 1);
    EXPECT_EQ(ControlName(QApplication::focusWidget()), "tab row");
}

TEST(ReadingOrder, ReturnAndSpacePressTheFocusedArrowNotTheDefaultButton)
{
    Fixture fixture;
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
        // Focus is set on the arrow again before each key, so every key starts from the same
        // control.
        fixture["cmdUp"]->setFocus();
        QTest::keyClick(fixture["cmdUp"], key);
    }
    // All three keys pressed the arrow, and none reached the default OK button.
    EXPECT_EQ(fixture.upPressed, 3);
    EXPECT_EQ(fixture.okPressed, 0);
}

// A form laid out one way, and the order a reader reads it in. Controls are
// made in the reverse of that order.
struct LayoutCase {
    // Case label, also turned into the test's name.
    const char* name;
    // Makes the controls in the dialog, lays them out, and records each by name in made.
    std::function<void(QDialog& dialog, MadeControls& made)> build;
    // Expected reading order, by object name.
    std::vector<std::string> order;
};

const LayoutCase kLayoutCases[] = {
    {"a column of buttons beside rows of boxes",
     [](QDialog& dialog, MadeControls& made) {
         auto* cancel = NamedButton(made, "cmdCancel", &dialog);
         auto* ok = NamedButton(made, "cmdOK", &dialog);
         auto* rows = new QGridLayout;
         // The names run in reverse so that the rows are made bottom first.
         for (const char* name : {"txtRow3", "txtRow2", "txtRow1"}) {
             // name[6] is the digit after "txtRow". For "txtRow3" that is '3' - '1' = 2, so it
             // goes in grid row 2 with the label "Row 3:".
             const int row = name[6] - '1';
             rows->addWidget(new QLabel(QString("Row %1:").arg(row + 1), &dialog), row, 0);
             rows->addWidget(Named<QLineEdit>(made, name, &dialog), row, 1);
         }
         auto* column = new QVBoxLayout;
         column->addWidget(ok);
         column->addWidget(cancel);
         column->addStretch();
         auto* layout = new QHBoxLayout(&dialog);
         // The rows take all extra width and the button column sits at the right. All rows are
         // read before OK and Cancel.
         layout->addLayout(rows, 1);
         layout->addLayout(column);
     },
     {"txtRow1", "txtRow2", "txtRow3", "cmdOK", "cmdCancel"}},
    {"a Browse button in each box's row",
     [](QDialog& dialog, MadeControls& made) {
         auto* cancel = NamedButton(made, "cmdCancel", &dialog);
         auto* ok = NamedButton(made, "cmdOk", &dialog);
         auto* grid = new QGridLayout(&dialog);
         // Cells are filled out of order and right to left. Only the grid positions decide the
         // expected order: each box, then its Browse.
         grid->addWidget(NamedButton(made, "cmdBrowseB", &dialog), 1, 2);
         grid->addWidget(Named<QLineEdit>(made, "txtB", &dialog), 1, 1);
         grid->addWidget(NamedButton(made, "cmdBrowseA", &dialog), 0, 2);
         grid->addWidget(Named<QLineEdit>(made, "txtA", &dialog), 0, 1);
         grid->addWidget(new QLabel("A:", &dialog), 0, 0);
         grid->addWidget(new QLabel("B:", &dialog), 1, 0);
         auto* buttons = new QHBoxLayout;
         buttons->addStretch();
         buttons->addWidget(ok);
         buttons->addWidget(cancel);
         // OK and Cancel sit in their own row under both boxes, pushed right by the stretch.
         grid->addLayout(buttons, 2, 0, 1, 3);
     },
     {"txtA", "cmdBrowseA", "txtB", "cmdBrowseB", "cmdOk", "cmdCancel"}},
    {"arrows left of a list, its buttons right of it, OK and Cancel below",
     [](QDialog& dialog, MadeControls& made) {
         // Names such as "CmdCancel" and "Frame1" are used exactly as written; only the object
         // name matters.
         auto* cancel = NamedButton(made, "CmdCancel", &dialog);
         auto* ok = NamedButton(made, "cmdOk", &dialog);
         auto* frame = Named<QGroupBox>(made, "Frame1", &dialog);
         auto* edit = NamedButton(made, "cmdEdit", frame);
         auto* remove = NamedButton(made, "cmdDelete", frame);
         auto* add = NamedButton(made, "CmdAdd", frame);
         auto* list = Named<QTreeWidget>(made, "lstListen", frame);
         new QTreeWidgetItem(list, QStringList{"80"});
         auto* down = Named<QToolButton>(made, "cmdDown", frame);
         down->setArrowType(Qt::DownArrow);
         auto* up = Named<QToolButton>(made, "cmdUp", frame);
         up->setArrowType(Qt::UpArrow);
         // Stretches above and below centre the arrows vertically beside the list.
         auto* arrows = new QVBoxLayout;
         arrows->addStretch(1);
         arrows->addWidget(up);
         arrows->addWidget(down);
         arrows->addStretch(1);
         auto* edits = new QVBoxLayout;
         edits->addWidget(add);
         edits->addWidget(remove);
         edits->addWidget(edit);
         edits->addStretch(1);
         // Inside the frame: the arrow column, then the list with all the stretch, then the edit
         // buttons. Expected order: list, arrows, edit buttons.
         auto* inside = new QHBoxLayout(frame);
         inside->addLayout(arrows);
         inside->addWidget(list, 1);
         inside->addLayout(edits);
         auto* buttons = new QHBoxLayout;
         buttons->addStretch();
         buttons->addWidget(ok);
         buttons->addWidget(cancel);
         auto* column = new QVBoxLayout(&dialog);
         // The frame takes the extra height, and the OK/Cancel row sits under it.
         column->addWidget(frame, 1);
         column->addLayout(buttons);
     },
     {"lstListen", "cmdUp", "cmdDown", "CmdAdd", "cmdDelete", "cmdEdit", "cmdOk", "CmdCancel"}},
    {"two frames side by side",
     [](QDialog& dialog, MadeControls& made) {
         // The right frame and its contents are made before the left, and the bottom control
         // before the top one.
         auto* right = Named<QGroupBox>(made, "fraRight", &dialog);
         auto* optUnlimited = Named<QRadioButton>(made, "optUnlimited", right);
         auto* txtMax = Named<QLineEdit>(made, "txtMax", right);
         auto* left = Named<QGroupBox>(made, "fraLeft", &dialog);
         auto* txtTimeout = Named<QLineEdit>(made, "txtTimeout", left);
         auto* chkAllow = Named<QCheckBox>(made, "chkAllow", left);
         auto* leftColumn = new QVBoxLayout(left);
         leftColumn->addWidget(chkAllow);
         leftColumn->addWidget(txtTimeout);
         leftColumn->addStretch();
         auto* rightColumn = new QVBoxLayout(right);
         rightColumn->addWidget(txtMax);
         rightColumn->addWidget(optUnlimited);
         rightColumn->addStretch();
         // The left frame is laid first. All of its controls are read before the right frame's.
         auto* layout = new QHBoxLayout(&dialog);
         layout->addWidget(left);
         layout->addWidget(right);
     },
     {"chkAllow", "txtTimeout", "txtMax", "optUnlimited"}},
    {"controls placed by hand",
     [](QDialog& dialog, MadeControls& made) {
         // txtLeft sits at y 12 and cmdRight at y 10. cmdRight is 2 pixels higher, yet it comes
         // after txtLeft: they read as one row, left to right. txtBelow at y 50 is a later row.
         Named<QLineEdit>(made, "txtBelow", &dialog)->setGeometry(10, 50, 150, 24);
         NamedButton(made, "cmdRight", &dialog)->setGeometry(200, 10, 80, 28);
         Named<QLineEdit>(made, "txtLeft", &dialog)->setGeometry(10, 12, 150, 24);
         // With no layout, the minimum size keeps the dialog large enough to show every placed
         // control. They reach x 280 and y 74.
         dialog.setMinimumSize(300, 100);
     },
     {"txtLeft", "cmdRight", "txtBelow"}},
};

// Google Test uses this to print the case by its label in failure messages, instead of dumping the
// struct's bytes.
void PrintTo(const LayoutCase& layout, std::ostream* out)
{
    *out << layout.name;
}

class ReadingLayout : public ::testing::TestWithParam<LayoutCase> {};

// Parameterized test names may hold only letters, digits and underscores. Keeping only
// alphanumerics turns "two frames side by side" into "twoframessidebyside".
INSTANTIATE_TEST_SUITE_P(Layouts, ReadingLayout, ::testing::ValuesIn(kLayoutCases),
                         [](const ::testing::TestParamInfo<LayoutCase>& info) {
                             std::string name;
                             // The cast to unsigned char keeps std::isalnum defined for characters
                             // whose char value is negative.
                             for (const char* at = info.param.name; *at; ++at)
                                 if (std::isalnum(static_cast<unsigned char>(*at)))
                                     name += *at;
                             return name;
                         });

TEST_P(ReadingLayout, TabAndShiftTabGoRoundAsAReaderReadsTheForm)
{
    ConsoleDialog dialog;
    MadeControls made;
    GetParam().build(dialog, made);
    dialog.show();
    // Waiting for exposure, not activation, is enough here: focus is set by hand below.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    const std::vector<std::string>& order = GetParam().order;
    EXPECT_EQ(ControlNames(TabStopsInReadingOrder(dialog)), order);
    for (const bool backwards : {false, true}) {
        // Each direction starts with focus on the first control of the expected order.
        made.at(order.front())->setFocus(Qt::OtherFocusReason);
        EXPECT_EQ(PressedRound(dialog, order.size(), backwards), ExpectedRound(order, order.front(), backwards))
            << (backwards ? "Shift+Tab" : "Tab");
    }
}

}  // namespace
}  // namespace corvale::test::reading_order_test
