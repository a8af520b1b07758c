// Tab in a console dialog goes in reading order from where the controls
// stand, whatever order they were made in: the tab row, the page row by row
// (a box and its button, a frame's controls together, a list before the
// column of buttons beside it, the arrows side by side left to right, boxes
// stacked left of a tall list before it), then the buttons as they stand;
// hidden and disabled controls and the options not chosen are passed by. As
// it opens the dialog's first control has the focus; a click on a tab leaves
// it on the tab row; Return and Space press a focused arrow, not OK.

#include "console/ConsoleDialog.h"
#include "console/ReadingOrder.h"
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

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace corvale::test::reading_order_test {
namespace {

template <typename Control>
Control* Named(std::map<std::string, QWidget*>& made, const char* name, QWidget* parent)
{
    auto* control = new Control(parent);
    control->setObjectName(name);
    made[name] = control;
    return control;
}

// A dialog of two tabs and OK, Cancel, Apply, every control made in the
// reverse of reading order.
class Fixture {
public:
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
        auto* beside = new QGridLayout(second);
        beside->addWidget(upper, 0, 0);
        beside->addWidget(lower, 1, 0);
        beside->addWidget(tall, 0, 1, 2, 1);

        // First tab.
        auto* down = Named<QToolButton>(made, "cmdDown", first);
        auto* up = Named<QToolButton>(made, "cmdUp", first);
        up->setArrowType(Qt::UpArrow);
        down->setArrowType(Qt::DownArrow);
        auto* hidden = Button("cmdHidden", first);
        auto* off = Button("cmdOff", first);
        auto* remove = Button("cmdRemove", first);
        auto* add = Button("cmdAdd", first);
        auto* rows = Named<QTreeWidget>(made, "lstRows", first);
        new QTreeWidgetItem(rows, QStringList{"one"});
        auto* frame = Named<QGroupBox>(made, "fraOptions", first);
        auto* check = Named<QCheckBox>(made, "chkC", frame);
        auto* optionB = Named<QRadioButton>(made, "optB", frame);
        auto* optionA = Named<QRadioButton>(made, "optA", frame);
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
        auto* side = new QVBoxLayout;
        side->addWidget(add);
        side->addWidget(remove);
        side->addWidget(off);
        side->addWidget(hidden);
        side->addStretch();
        side->addLayout(arrows);
        auto* grid = new QGridLayout(first);
        grid->addWidget(new QLabel("Name:", first), 0, 0);
        grid->addWidget(name, 0, 1);
        grid->addWidget(browse, 0, 2);
        grid->addWidget(new QLabel("Kind:", first), 1, 0);
        grid->addWidget(kind, 1, 1);
        grid->addWidget(frame, 2, 0, 1, 3);
        grid->addWidget(rows, 3, 0, 1, 2);
        grid->addLayout(side, 3, 2);
        off->setEnabled(false);
        hidden->hide();
        tabs->addTab(first, "First");
        tabs->addTab(second, "Second");

        auto* buttons = new QHBoxLayout;
        buttons->addStretch();
        buttons->addWidget(ok);
        buttons->addWidget(cancel);
        buttons->addWidget(apply);
        auto* layout = new QVBoxLayout(&dialog);
        layout->addWidget(tabs);
        layout->addLayout(buttons);
        ok->setDefault(true);
        QObject::connect(ok, &QPushButton::clicked, [this] { ++okPressed; });
        QObject::connect(up, &QToolButton::clicked, [this] { ++upPressed; });
        dialog.resize(520, 360);
        dialog.show();
        (void)QTest::qWaitForWindowActive(&dialog);
    }

    QWidget* operator[](const char* name) { return made.at(name); }
    QTabWidget& Tabs() { return *static_cast<QTabWidget*>(made.at("tabs")); }

    ConsoleDialog dialog;
    std::map<std::string, QWidget*> made;
    int okPressed = 0;
    int upPressed = 0;

private:
    QPushButton* Button(const char* name, QWidget* parent)
    {
        auto* button = Named<QPushButton>(made, name, parent);
        button->setText(name);
        return button;
    }
};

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
        fixture.Tabs().setCurrentIndex(tab);
        QApplication::processEvents();
        EXPECT_EQ(ControlNames(TabStopsInReadingOrder(fixture.dialog)), order);
        fixture.Tabs().tabBar()->setFocus(Qt::OtherFocusReason);
        std::vector<std::string> round(order.begin() + 1, order.end());
        round.push_back("tab row");
        EXPECT_EQ(PressedRound(fixture.dialog, round.size(), false), round);
        std::vector<std::string> back(order.rbegin(), order.rend() - 1);
        back.push_back("tab row");
        EXPECT_EQ(PressedRound(fixture.dialog, back.size(), true), back);
    }
}

TEST(ReadingOrder, TheFirstControlHasTheFocusAsTheDialogOpensAndAClickedTabLeavesItOnTheTabRow)
{
    Fixture fixture;
    EXPECT_EQ(ControlName(QApplication::focusWidget()), "tab row");
    EXPECT_EQ(ControlName(FirstTabStopIn(*fixture.Tabs().currentWidget(), fixture.dialog)), "txtName");
    fixture["cmdRemove"]->setFocus();
    QTabBar& row = *fixture.Tabs().tabBar();
    QTest::mouseClick(&row, Qt::LeftButton, {}, row.tabRect(1).center());
    EXPECT_EQ(fixture.Tabs().currentIndex(), 1);
    EXPECT_EQ(ControlName(QApplication::focusWidget()), "tab row");
}

TEST(ReadingOrder, ReturnAndSpacePressTheFocusedArrowNotTheDefaultButton)
{
    Fixture fixture;
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
        fixture["cmdUp"]->setFocus();
        QTest::keyClick(fixture["cmdUp"], key);
    }
    EXPECT_EQ(fixture.upPressed, 3);
    EXPECT_EQ(fixture.okPressed, 0);
}

}  // namespace
}  // namespace corvale::test::reading_order_test
