// A form that declares its Tab order (DeclareTabOrder) is gone round in that
// order, across its tabs, the tab row where the form puts it: only the
// controls Tab stops at now (a disabled or hidden one passed by, the chosen
// option standing for its group, each option while none is chosen), a
// control the form leaves out keeping its place in reading order, the
// window's others (a sheet's buttons) untouched. The dialog opens on the
// first control of that order; declared again, the order replaces the one
// before.

#include "MadeControls.h"

#include "console/ConsoleDialog.h"
#include "console/TabOrder.h"
#include "support/TabRound.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace corvale::test::tab_order_test {
namespace {

// A dialog of two tabs: on the first two options, a name box, a Browse
// button and a button shown only at times, with a check box below that the
// declaration leaves out; on the second one box; OK, Cancel and Apply below.
// It declares: the name box, the options, the shown-at-times button, Browse,
// the tab row, the second tab's box, OK, Apply, Cancel.
class Fixture {
public:
    Fixture()
    {
        auto* tabs = Named<QTabWidget>(made, "tabs", &dialog);
        auto* first = new QWidget;
        auto* second = new QWidget;
        auto* optA = Named<QRadioButton>(made, "optA", first);
        auto* optB = Named<QRadioButton>(made, "optB", first);
        auto* group = new QButtonGroup(&dialog);
        group->addButton(optA);
        group->addButton(optB);
        auto* txtName = Named<QLineEdit>(made, "txtName", first);
        auto* cmdBrowse = Button("cmdBrowse", first);
        auto* cmdAtTimes = Button("cmdAtTimes", first);
        auto* chkLeftOut = Named<QCheckBox>(made, "chkLeftOut", first);
        auto* grid = new QGridLayout(first);
        grid->addWidget(optA, 0, 0);
        grid->addWidget(optB, 0, 1);
        grid->addWidget(txtName, 1, 0);
        grid->addWidget(cmdBrowse, 1, 1);
        grid->addWidget(cmdAtTimes, 1, 2);
        grid->addWidget(chkLeftOut, 2, 0);
        auto* txtOther = Named<QLineEdit>(made, "txtOther", second);
        (new QVBoxLayout(second))->addWidget(txtOther);
        tabs->addTab(first, "First");
        tabs->addTab(second, "Second");
        auto* ok = Button("cmdOk", &dialog);
        auto* cancel = Button("cmdCancel", &dialog);
        auto* apply = Button("cmdApply", &dialog);
        ok->setDefault(true);
        TabsAboveButtons(dialog, tabs, {ok, cancel, apply});
        DeclareTabOrder(dialog, {txtName, optA, optB, cmdAtTimes, cmdBrowse, tabs, txtOther, ok, apply, cancel});
        cmdBrowse->setEnabled(false);
        cmdAtTimes->hide();
    }

    void Show()
    {
        dialog.show();
        (void)QTest::qWaitForWindowExposed(&dialog);
    }

    QWidget* operator[](const char* name) { return made.at(name); }

    ConsoleDialog dialog;
    MadeControls made;

private:
    QPushButton* Button(const char* name, QWidget* parent) { return NamedButton(made, name, parent); }
};

struct DeclaredCase {
    const char* name;
    std::function<void(Fixture&)> state;
    std::vector<std::string> order;
};

void PrintTo(const DeclaredCase& declared, std::ostream* out)
{
    *out << declared.name;
}

const DeclaredCase kDeclaredCases[] = {
    {"as it opens: no option chosen, Browse disabled, a button hidden",
     [](Fixture&) {},
     {"txtName", "optA", "optB", "tab row", "chkLeftOut", "cmdOk", "cmdApply", "cmdCancel"}},
    {"an option chosen stands for the group",
     [](Fixture& form) { static_cast<QRadioButton*>(form["optB"])->setChecked(true); },
     {"txtName", "optB", "tab row", "chkLeftOut", "cmdOk", "cmdApply", "cmdCancel"}},
    {"controls enabled and shown take their declared places",
     [](Fixture& form) {
         form["cmdBrowse"]->setEnabled(true);
         form["cmdAtTimes"]->show();
     },
     {"txtName", "optA", "optB", "cmdAtTimes", "cmdBrowse", "tab row", "chkLeftOut", "cmdOk", "cmdApply",
      "cmdCancel"}},
    {"the second tab",
     [](Fixture& form) { static_cast<QTabWidget*>(form["tabs"])->setCurrentIndex(1); },
     {"tab row", "txtOther", "cmdOk", "cmdApply", "cmdCancel"}},
    {"Apply disabled",
     [](Fixture& form) { form["cmdApply"]->setEnabled(false); },
     {"txtName", "optA", "optB", "tab row", "chkLeftOut", "cmdOk", "cmdCancel"}},
};

class DeclaredOrder : public ::testing::TestWithParam<DeclaredCase> {};

INSTANTIATE_TEST_SUITE_P(States, DeclaredOrder, ::testing::ValuesIn(kDeclaredCases),
                         [](const ::testing::TestParamInfo<DeclaredCase>& info) { return std::to_string(info.index); });

TEST_P(DeclaredOrder, TabAndShiftTabGoRoundTheDeclaredControlsTabStopsAtNow)
{
    Fixture form;
    form.Show();
    GetParam().state(form);
    QApplication::processEvents();
    const std::vector<std::string>& order = GetParam().order;
    EXPECT_EQ(ControlNames(TabStops(form.dialog)), order);
    QWidget* first = FirstTabStopIn(form.dialog, form.dialog);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(ControlName(first), order.front());
    for (const bool backwards : {false, true}) {
        first->setFocus(Qt::OtherFocusReason);
        EXPECT_EQ(PressedRound(form.dialog, order.size(), backwards), ExpectedRound(order, order.front(), backwards))
            << (backwards ? "Shift+Tab" : "Tab");
    }
}

TEST(TabOrder, TheDialogOpensOnTheFirstDeclaredControlAndADeclarationReplacesTheOneBefore)
{
    Fixture form;
    form.Show();
    EXPECT_EQ(ControlName(QApplication::focusWidget()), "txtName");
    // Reading order within the part the form names: a page of a sheet keeps
    // the sheet's own controls where they stand.
    DeclareTabOrder(*static_cast<QTabWidget*>(form["tabs"])->widget(0),
                    {form["chkLeftOut"], form["txtName"], form["optA"], form["optB"]});
    DeclareTabOrder(form.dialog, {});
    EXPECT_EQ(ControlNames(TabStops(form.dialog)),
              (std::vector<std::string>{"tab row", "chkLeftOut", "txtName", "optA", "optB", "cmdOk", "cmdCancel",
                                        "cmdApply"}));
}

}  // namespace
}  // namespace corvale::test::tab_order_test
