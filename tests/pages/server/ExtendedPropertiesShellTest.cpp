// The Extended Properties page inside Corvale's own shell. The page is found
// by its registered name and driven by its controls' names, as a user sees it.
#include "support/CatalogueKit.h"

#include "console/PropertyPage.h"
#include "console/PropertySheetWindow.h"
#include "support/ShellFixture.h"

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

namespace corvale::test::extended_properties_shell_test {
namespace {

class ExtendedPropertiesShellTest : public ShellFixture {
protected:
    void StartAlpha()
    {
        folder.Write("Corvale.dll", CatalogueXml({{.name = "SetEnvIf", .module = "mod_setenvif", .directory = true,
                                                  .supported = "FALSE"}}));
        WriteServer("alpha", kEverySectionKind);
        Start();
        ExpandAll(Get("alpha"));
    }
    std::string WorkingCopy() { return folder.Read("alpha/WorkArea/httpd.conf"); }

    // The Extended Properties page of a sheet, with its tab title.
    static PropertyPage* ExtendedPageOf(PropertySheetWindow* sheet, QString* title = nullptr)
    {
        if (!sheet)
            return nullptr;
        for (int i = 0; i < sheet->PageCount(); ++i)
            if (sheet->PageClass(i) == "ppgUnSupportedDirectives") {
                sheet->ShowPage(i);
                Pump();
                if (title)
                    *title = sheet->PageTitle(i);
                return sheet->Page(i);
            }
        return nullptr;
    }
};

TEST_F(ExtendedPropertiesShellTest, EveryNodeKindWithPagesHasTheExtendedPage)
{
    StartAlpha();
    ScopeNode& alpha = Get("alpha");
    for (const char* name : {"alpha", "Main Server", "www.alpha.example", "/var/www", "/status", "mod_ssl.c"}) {
        SCOPED_TRACE(name);
        window->SelectScopeNode(std::string(name) == "alpha" ? alpha : Get(name, &alpha));
        PropertySheetWindow* sheet = window->OpenProperties();
        QString title;
        EXPECT_NE(ExtendedPageOf(sheet, &title), nullptr);
        EXPECT_EQ(title, "Extended Properties");
        sheet->close();
        Pump();
    }
    window->SelectListItems({&FileItem(Get("/var/www", &alpha), "index.html")});
    PropertySheetWindow* sheet = window->OpenProperties();
    EXPECT_NE(ExtendedPageOf(sheet), nullptr);
    sheet->close();
    Pump();
}

// Ctrl+Tab and Ctrl+PgDn turn to the next page, Ctrl+Shift+Tab and
// Ctrl+PgUp to the one before (round the row), also from the Modules box,
// whose own choice stays as it was.
TEST_F(ExtendedPropertiesShellTest, CtrlTabAndCtrlPageDownLeaveThePageFromTheModulesBox)
{
    StartAlpha();
    window->SelectScopeNode(Get("Main Server", &Get("alpha")));
    PropertySheetWindow* sheet = window->OpenProperties();
    ASSERT_NE(sheet, nullptr);
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int step;
    } cases[] = {
        {Qt::Key_Tab, Qt::ControlModifier, 1},
        {Qt::Key_PageDown, Qt::ControlModifier, 1},
        {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, -1},
        {Qt::Key_PageUp, Qt::ControlModifier, -1},
    };
    const int count = sheet->PageCount();
    for (const auto& c : cases) {
        SCOPED_TRACE(QKeySequence(c.key | c.modifiers).toString().toStdString());
        PropertyPage* page = ExtendedPageOf(sheet);
        ASSERT_NE(page, nullptr);
        const int at = sheet->Tabs()->currentIndex();
        auto& modules = *test::ControlOf<QComboBox>(*page, "cmbModules");
        modules.setFocus();
        const int chosen = modules.currentIndex();
        QTest::keyClick(&modules, c.key, c.modifiers);
        Pump();
        EXPECT_EQ(sheet->Tabs()->currentIndex(), (at + c.step + count) % count);
        EXPECT_EQ(modules.currentIndex(), chosen);
    }
    sheet->close();
    Pump();
}

// The page tells the shell after its Apply, and the shell's next command
// starts from what the page wrote.
TEST_F(ExtendedPropertiesShellTest, ANewDirectoryAfterAnApplyKeepsThePagesLine)
{
    StartAlpha();
    ScopeNode& main = Get("Main Server", &Get("alpha"));
    window->SelectScopeNode(main);
    PropertySheetWindow* sheet = window->OpenProperties();
    PropertyPage* page = ExtendedPageOf(sheet);
    ASSERT_NE(page, nullptr);
    test::ControlOf<QListWidget>(*page, "lstDirectives")->setCurrentRow(0);
    Type(*page, "txtValue", "Host x added");
    Click(*page, "cmdAdd");
    sheet->Apply();
    Pump();
    ASSERT_NE(WorkingCopy().find("SetEnvIf Host x added"), std::string::npos);
    sheet->close();
    Pump();

    New("Directory", main, "/var/new");
    EXPECT_NE(WorkingCopy().find("<Directory \"/var/new\">"), std::string::npos);
    EXPECT_NE(WorkingCopy().find("SetEnvIf Host x added"), std::string::npos);

    // And the page's delete holds against a later Delete from the tree.
    window->SelectScopeNode(main);
    sheet = window->OpenProperties();
    page = ExtendedPageOf(sheet);
    ASSERT_NE(page, nullptr);
    auto& listed = *test::ControlOf<QTreeWidget>(*page, "lstvUnSupported");
    ASSERT_EQ(listed.topLevelItemCount(), 1);
    listed.setCurrentItem(listed.topLevelItem(0));
    Click(*page, "cmdDelete");
    sheet->Apply();
    Pump();
    sheet->close();
    Pump();
    answers = {MsgResult::Yes};
    window->SelectScopeNode(Get("/var/new", &Get("alpha")));
    ASSERT_TRUE(window->InvokeVerb(Verb::Delete));
    Pump();
    EXPECT_EQ(WorkingCopy().find("SetEnvIf"), std::string::npos);
    EXPECT_EQ(WorkingCopy().find("/var/new"), std::string::npos);
}

}  // namespace
}  // namespace corvale::test::extended_properties_shell_test
