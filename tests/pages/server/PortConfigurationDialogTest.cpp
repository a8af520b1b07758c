#include "pages/server/ServerPagesKit.h"

#include "pages/server/PortConfigurationDialog.h"

#include "frame/ListRows.h"

#include <QTest>
#include <QTreeWidget>

namespace corvale::test::port_configuration_dialog_test {
namespace {

class PortConfigurationDialogTest : public ::testing::Test {
protected:
    std::vector<std::string> Rows() const { return RowTextsOf(dialog.List()); }
    // The rows a page's load leaves.
    void Fill(const std::vector<std::string>& texts)
    {
        std::vector<ListViewRow> rows;
        for (const std::string& text : texts)
            rows.push_back(ListViewRow{text, {}});
        FillRows(dialog.List(), rows);
        dialog.TakeSnapshot();
    }

    void TypeInRow(const std::string& text) { test::TypeInRow(dialog.List(), text); }
    void Click(const char* button) { ControlOf<QAbstractButton>(&dialog, button)->click(); }

    ScriptedMessageBoxes messages;
    ModalScript modals;
    SelectionState state;
    PortConfigurationDialog dialog{DialogHost{&state, nullptr}};
};

// A port from 1 to 65535, after an address or not, is taken trimmed; any
// other text but digits is no number; a port outside the range, or after an
// address Apache cannot read (an empty one, numbers past 255 or with an
// empty one between dots, an octal 08), is refused saying so, and one 2.0
// reads as another saying which. A refused text leaves the row as it was;
// an address Apache reads (1.2.3 is 1.2.0.3) is taken.
TEST_F(PortConfigurationDialogTest, TypedRowsAreCheckedAndTrimmed)
{
    enum class Said { Nothing, NoNumber, NoAddress, ReadAsAnother };
    const struct {
        const char* typed;
        Said said;
        const char* row;
    } cases[] = {
        {"80", Said::Nothing, "80"},
        {" 192.168.0.1:80 ", Said::Nothing, "192.168.0.1:80"},
        {".:", Said::NoNumber, "443"},
        {"", Said::Nothing, ""},
        {"65536", Said::NoAddress, "443"},
        {"0", Said::NoAddress, "443"},
        {"127.0.0.1:4294967376", Said::ReadAsAnother, "443"},
        {"10.0.0.1", Said::NoNumber, "443"},
        {"8o", Said::NoNumber, "443"},
        {"1 80", Said::NoNumber, "443"},
        {"[::1]:80", Said::NoNumber, "443"},
        {"80/tcp", Said::NoNumber, "443"},
        {":80", Said::NoAddress, "443"},
        {"999.1.1.1:80", Said::NoAddress, "443"},
        {"1..2.3:80", Said::NoAddress, "443"},
        {"08.0.0.1:80", Said::NoAddress, "443"},
        {"1.2.3:80", Said::Nothing, "1.2.3:80"},
        {"10.0.0.255:8080", Said::Nothing, "10.0.0.255:8080"},
    };
    dialog.show();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        Fill({"443"});
        dialog.List()->setCurrentItem(dialog.List()->topLevelItem(0));
        Click("cmdEdit");
        TypeInRow(c.typed);
        EXPECT_EQ(Rows(), std::vector<std::string>{c.row});
        EXPECT_EQ(messages.Count("Port number must be numeric"), c.said == Said::NoNumber ? 1 : 0);
        const std::string written =
            "\"" + TrimWhiteSpace(c.typed) + "\" cannot be written in Listen: Apache 2.0 would ";
        const auto said = [&](const std::string& start) {
            return std::count_if(messages.asked.begin(), messages.asked.end(),
                                 [&](const MessageRequest& asked) { return asked.text.starts_with(start); });
        };
        EXPECT_EQ(said(written + "refuse it, and the server would not start ("), c.said == Said::NoAddress ? 1 : 0);
        EXPECT_EQ(said(written + "read it otherwise than it is written (Apache 2.0 reads the port 4294967376 as 80"),
                  c.said == Said::ReadAsAnother ? 1 : 0);
        messages.asked.clear();
    }
}

// Up and Down give the list the focus, also at its ends where nothing moves.
TEST_F(PortConfigurationDialogTest, UpAndDownFocusTheListAlsoAtItsEnds)
{
    const struct {
        const char* button;
        int row;
        std::vector<std::string> rows;
    } cases[] = {
        {"cmdUp", 1, {"8080", "80"}},
        {"cmdUp", 0, {"80", "8080"}},
        {"cmdDown", 1, {"80", "8080"}},
    };
    dialog.show();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " on row " + std::to_string(c.row));
        Fill({"80", "8080"});
        dialog.List()->setCurrentItem(dialog.List()->topLevelItem(c.row));
        ControlOf<QAbstractButton>(&dialog, "CmdAdd")->setFocus();
        Click(c.button);
        EXPECT_EQ(Rows(), c.rows);
        EXPECT_EQ(dialog.focusWidget(), dialog.List());
    }
}

TEST_F(PortConfigurationDialogTest, AnUneditedNewRowGoesWhenTheListIsLeft)
{
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    Fill({"[::1]:8080", "80"});
    Click("CmdAdd");
    TypeInRow("New Port");
    EXPECT_EQ(messages.Count("Port number must be numeric"), 1);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"[::1]:8080", "80", "New Port"}));
    ControlOf(&dialog, "cmdOk")->setFocus();
    Pump();
    // The row read from the file keeps its brackets: the check is for typing.
    EXPECT_EQ(Rows(), (std::vector<std::string>{"[::1]:8080", "80"}));
}

TEST_F(PortConfigurationDialogTest, OkNeverKeepsTheNewRowPlaceholder)
{
    Fill({"80"});
    modals.Then([this](QDialog&) {
        QApplication::setActiveWindow(&dialog);
        Click("CmdAdd");
        Click("cmdOk");
    });
    dialog.Edit();
    EXPECT_EQ(Rows(), std::vector<std::string>{"80"});
}

TEST_F(PortConfigurationDialogTest, CancelGivesBackTheRowsOfTheLastOkOrLoad)
{
    Fill({"80", "443"});
    auto removeFirst = [this](QDialog&) {
        dialog.List()->setCurrentItem(dialog.List()->topLevelItem(0));
        Click("cmdDelete");
    };
    modals.Then([&](QDialog& shown) {
        removeFirst(shown);
        Click("CmdCancel");
    });
    dialog.Edit();
    EXPECT_EQ(Rows(), (std::vector<std::string>{"80", "443"}));
    modals.Then([&](QDialog& shown) {
        removeFirst(shown);
        Click("cmdOk");
    });
    dialog.Edit();
    EXPECT_EQ(Rows(), std::vector<std::string>{"443"});
    modals.Then([&](QDialog& shown) {
        removeFirst(shown);
        EXPECT_TRUE(Rows().empty());
        Click("CmdCancel");
    });
    dialog.Edit();
    EXPECT_EQ(Rows(), std::vector<std::string>{"443"});
}

}  // namespace
}  // namespace corvale::test::port_configuration_dialog_test
