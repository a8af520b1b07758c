/*
 * Tests for the property sheet window that the console opens on a selection. Most tests add the
 * test snap-in, select a node or list item, open properties, and then check the sheet's pages,
 * tabs, buttons and focus against the events the snap-in records. The helpers share the fixture's
 * window and snapIn. OpenOn must run before any sheet query. PageEvents narrows the snap-in's log
 * to page events. Tests that compare exact page events clear snapIn->events first, so events from
 * opening and showing pages don't count. Two tests build a PropertySheetWindow straight from a
 * PageRegistry, with no console behind it.
 */
#include "ConsoleFixture.h"

#include "console/PropertyPage.h"
#include "console/PropertySheetWindow.h"
#include "support/FormControls.h"

#include <QApplication>
#include <QLineEdit>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

namespace corvale::test::property_sheet_test {
namespace {

class PropertySheetTest : public ConsoleFixture {
protected:
    // Adds the test snap-in, selects the main server and then the scope node at the given path,
    // and returns what OpenProperties gives. That is null when no sheet opens. Find(name) is
    // dereferenced, so the path must exist in the tree.
    PropertySheetWindow* OpenOn(const QString& name)
    {
        AddTestSnapIn();
        SelectMainServer();
        window->SelectScopeNode(*Find(name));
        return window->OpenProperties();
    }

    std::vector<std::string> PageEvents() const
    {
        std::vector<std::string> events;
        // rfind with start 0 can only match at position 0, so this is a prefix test. "ppgGeneral
        // Close ..." is kept and "PropertyChanged ..." is dropped.
        for (const std::string& event : snapIn->events)
            if (event.rfind("ppg", 0) == 0)
                events.push_back(event);
        return events;
    }
};

TEST_F(PropertySheetTest, PagesAreAddedByClassNameAndANameWithoutAClassIsSkipped)
{
    PropertySheetWindow* sheet = OpenOn("/var/www");
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->windowTitle(), "/var/www Properties");
    ASSERT_EQ(sheet->PageCount(), 2);
    EXPECT_EQ(sheet->PageClass(0), "ppgGeneral");
    EXPECT_EQ(sheet->PageTitle(0), "General");
    EXPECT_EQ(sheet->PageTitle(1), "Notes");
    EXPECT_EQ(sheet->Tabs()->tabText(1), "Notes");
    // The sheet is modeless: it is already visible when OpenProperties returns, and it does not
    // block the console.
    EXPECT_FALSE(sheet->isModal());
    EXPECT_TRUE(sheet->isVisible());
}

TEST_F(PropertySheetTest, AGivenTitleReplacesThePagesOwn)
{
    AddTestSnapIn();
    SelectMainServer();
    // Selects the first list item of the result view, which the window title below shows to be
    // index.html.
    window->SelectListItems({window->CurrentResultView()->ListItems()[0]});
    PropertySheetWindow* sheet = window->OpenProperties();
    ASSERT_NE(sheet, nullptr);
    // The page takes the title given for it ("File Security") in place of its own.
    EXPECT_EQ(sheet->PageTitle(0), "File Security");
    EXPECT_EQ(sheet->windowTitle(), "index.html Properties");
}

TEST_F(PropertySheetTest, PagesAreMadeWhenFirstShownWithTheirContextAndSelection)
{
    PropertySheetWindow* sheet = OpenOn("/var/www");
    ASSERT_NE(sheet, nullptr);
    // Only the first tab has been shown.
    EXPECT_EQ(PageEvents(), (std::vector<std::string>{"ppgGeneral Initialize /srv/alpha/httpd.conf",
                                                      "ppgGeneral SelectionChanged /srv/alpha/httpd.conf"}));
    // Page 1 is null because a page object is made only when its tab is first shown.
    EXPECT_EQ(sheet->Page(1), nullptr);
    // ContextAs casts the page's context to the snap-in's context type. Its selected scope item
    // must be the node the sheet was opened on.
    auto* context = sheet->Page(0)->ContextAs<TestContext>();
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(context->selectedScopeItem, Find("/var/www"));
    EXPECT_EQ(sheet->Page(0)->SelectedNode(), Find("/var/www"));
    EXPECT_EQ(ControlOf<QLineEdit>(sheet->Page(0), "txtName")->text(), "/var/www");
}

TEST_F(PropertySheetTest, ApplyAndOkApplyEveryShownPageInTabOrder)
{
    // Clears the fixture's pointer before a custom snap-in is added. The lines below use snapIn's
    // event log, so after AddTestSnapIn it must point at this instance.
    snapIn = nullptr;
    auto added = std::make_unique<TestSnapIn>();
    // Tab order is Notes (0), Throws (1), General (2) and a second Notes (3). The duplicate class
    // name makes its own page.
    added->nodePages = {"ppgNotes", "ppgThrows", "ppgGeneral", "ppgNotes"};
    AddTestSnapIn(std::move(added));
    SelectMainServer();
    window->SelectScopeNode(*Find("/status"));
    PropertySheetWindow* sheet = window->OpenProperties();
    ASSERT_NE(sheet, nullptr);
    // Page 0 was shown at open; pages 2 and then 1 are shown here, out of order. Apply must still
    // run in tab order 0, 1, 2, and it must skip page 3.
    sheet->ShowPage(2);
    sheet->ShowPage(1);
    // Drops the Initialize and SelectionChanged events from showing pages, so only Apply's events
    // are compared.
    snapIn->events.clear();
    sheet->Apply();
    // The failing page does not stop the others; the fourth was never shown.
    EXPECT_EQ(PageEvents(), (std::vector<std::string>{"ppgNotes ApplyChanges", "ppgGeneral ApplyChanges /srv/alpha/httpd.conf"}));
    // QPointer turns null when the sheet is deleted. This lets the test check deletion without
    // touching a dangling pointer.
    QPointer<PropertySheetWindow> guard(sheet);
    snapIn->events.clear();
    // Ok applies the same pages in the same order, then closes them. Of these pages only
    // ppgGeneral logs a Close.
    sheet->Ok();
    EXPECT_EQ(PageEvents(), (std::vector<std::string>{"ppgNotes ApplyChanges",
                                                      "ppgGeneral ApplyChanges /srv/alpha/httpd.conf",
                                                      "ppgGeneral Close /srv/alpha/httpd.conf"}));
    // The sheet is deleted later, not inside Ok. Pumping the event loop runs that deletion, and
    // the page then logs Terminate.
    Pump();
    EXPECT_TRUE(guard.isNull());
    EXPECT_TRUE(snapIn->Saw("ppgGeneral Terminate /srv/alpha/httpd.conf"));
}

// The sheet opens as a dialog does: the first field of its first page has
// the focus, so the first keys typed go into it.
TEST_F(PropertySheetTest, TheFirstKeysTypedGoIntoTheFirstFieldOfTheFirstPage)
{
    PropertySheetWindow* sheet = OpenOn("/var/www");
    ASSERT_NE(sheet, nullptr);
    // Waits until the window is really active, so focusWidget reflects the sheet's own focus and
    // not a test default.
    ASSERT_TRUE(QTest::qWaitForWindowActive(sheet));
    auto* name = ControlOf<QLineEdit>(sheet->Page(0), "txtName");
    EXPECT_EQ(QApplication::focusWidget(), name);
    // The key goes to the window and not to the field, so it lands wherever the focus is.
    QTest::keyClick(sheet->windowHandle(), 'x');
    EXPECT_EQ(name->text(), "/var/wwwx");
    // Typing marks the page changed, and that alone enables Apply.
    EXPECT_TRUE(sheet->IsApplyEnabled());
}

TEST_F(PropertySheetTest, TheChangedFlagEnablesApplyUntilApplied)
{
    PropertySheetWindow* sheet = OpenOn("/var/www");
    ASSERT_NE(sheet, nullptr);
    // A freshly opened sheet with no edits starts with Apply disabled.
    EXPECT_FALSE(sheet->IsApplyEnabled());
    auto* name = ControlOf<QLineEdit>(sheet->Page(0), "txtName");
    QTest::keyClicks(name, "x");
    EXPECT_TRUE(sheet->Page(0)->IsChanged());
    EXPECT_TRUE(sheet->IsApplyEnabled());
    // Apply clears the page's changed flag, which disables Apply again.
    sheet->Apply();
    EXPECT_FALSE(sheet->IsApplyEnabled());
    EXPECT_FALSE(sheet->Page(0)->IsChanged());
}

TEST_F(PropertySheetTest, CancelAsksEveryShownPageAndAPageCanKeepTheSheetOpen)
{
    PropertySheetWindow* sheet = OpenOn("/var/www");
    ASSERT_NE(sheet, nullptr);
    QPointer<PropertySheetWindow> guard(sheet);
    auto* name = ControlOf<QLineEdit>(sheet->Page(0), "txtName");
    // With this text the test page refuses QueryCancel, so each of the three attempts below must
    // leave the sheet open.
    name->setText("keep open");
    // Cancel, Esc and the close box are all Cancel.
    EXPECT_FALSE(sheet->CancelSheet());
    QTest::keyClick(name, Qt::Key_Escape);
    EXPECT_FALSE(sheet->close());
    Pump();
    ASSERT_FALSE(guard.isNull());
    EXPECT_TRUE(sheet->isVisible());
    // One QueryCancel per attempt: the button, Esc and the close box each asked the page once.
    EXPECT_EQ(snapIn->Count("ppgGeneral QueryCancel /srv/alpha/httpd.conf"), 3);
    EXPECT_FALSE(snapIn->Saw("ppgGeneral Cancel /srv/alpha/httpd.conf"));
    name->setText("fine");
    // Now the page agrees. Cancel and Close are logged, and ApplyChanges is not, because
    // cancelling drops the edit.
    QTest::keyClick(name, Qt::Key_Escape);
    EXPECT_TRUE(snapIn->Saw("ppgGeneral Cancel /srv/alpha/httpd.conf"));
    EXPECT_TRUE(snapIn->Saw("ppgGeneral Close /srv/alpha/httpd.conf"));
    EXPECT_FALSE(snapIn->Saw("ppgGeneral ApplyChanges /srv/alpha/httpd.conf"));
    Pump();
    EXPECT_TRUE(guard.isNull());
}

TEST_F(PropertySheetTest, ClosingTheConsoleCancelsItsSheets)
{
    PropertySheetWindow* sheet = OpenOn("/var/www");
    ASSERT_NE(sheet, nullptr);
    // The console window is shown so that its close() and isVisible() behave as they do for a real
    // window.
    window->show();
    ControlOf<QLineEdit>(sheet->Page(0), "txtName")->setText("keep open");
    // Closing the console cancels its open sheets. A page that refuses to cancel blocks the
    // console's close too.
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    ControlOf<QLineEdit>(sheet->Page(0), "txtName")->setText("fine");
    EXPECT_TRUE(window->close());
    EXPECT_TRUE(snapIn->Saw("ppgGeneral Cancel /srv/alpha/httpd.conf"));
}

TEST_F(PropertySheetTest, APageNotificationReachesTheSnapInOnTheNextTurn)
{
    PropertySheetWindow* sheet = OpenOn("/var/www");
    ASSERT_NE(sheet, nullptr);
    // Apply makes the page post a PropertyChanged notification. The snap-in gets it only when the
    // event loop runs.
    sheet->Apply();
    EXPECT_FALSE(snapIn->Saw("PropertyChanged /var/www RefreshTreeView"));
    Pump();
    EXPECT_TRUE(snapIn->Saw("PropertyChanged /var/www RefreshTreeView"));
}

TEST_F(PropertySheetTest, TheSameNotificationStillWaitingIsToldOnce)
{
    PropertySheetWindow* sheet = OpenOn("/var/www");
    ASSERT_NE(sheet, nullptr);
    sheet->Apply();
    // Two Applies before the loop runs queue one notification. After delivery, a third Apply
    // queues a new one, so the count goes 1 then 2.
    sheet->Apply();
    Pump();
    EXPECT_EQ(snapIn->Count("PropertyChanged /var/www RefreshTreeView"), 1);
    sheet->Apply();
    Pump();
    EXPECT_EQ(snapIn->Count("PropertyChanged /var/www RefreshTreeView"), 2);
}

TEST_F(PropertySheetTest, ANotificationForAListItemReachesTheSnapInWithTheItem)
{
    AddTestSnapIn();
    SelectMainServer();
    // List item 1 is style.css. The notification carries the item, which shows in the log as "item
    // style.css".
    window->SelectListItems({window->CurrentResultView()->ListItems()[1]});
    PropertySheetWindow* sheet = window->OpenProperties();
    ASSERT_NE(sheet, nullptr);
    sheet->Apply();
    Pump();
    EXPECT_TRUE(snapIn->Saw("PropertyChanged item style.css RefreshTreeView"));
}

TEST_F(PropertySheetTest, ANotificationForANodeThatIsGoneIsDropped)
{
    PropertySheetWindow* sheet = OpenOn("/var/www");
    ASSERT_NE(sheet, nullptr);
    sheet->Apply();
    // The node is removed while its notification still waits. When the notification is delivered
    // it is dropped.
    window->RemoveScopeNode(*Find("/var/www"));
    Pump();
    EXPECT_FALSE(snapIn->Saw("PropertyChanged /var/www RefreshTreeView"));
    // The open sheet's page finds no node any more, and says nothing.
    EXPECT_EQ(sheet->Page(0)->SelectedNode(), nullptr);
    sheet->Apply();
    Pump();
    // Apply still reaches the page after the node is gone: two ApplyChanges in all, one from each
    // Apply.
    EXPECT_EQ(snapIn->Count("ppgGeneral ApplyChanges /srv/alpha/httpd.conf"), 2);
}

TEST_F(PropertySheetTest, PropertiesTwiceBringsTheOpenSheetBack)
{
    PropertySheetWindow* sheet = OpenOn("/var/www");
    ASSERT_NE(sheet, nullptr);
    // A second Properties on the same selection returns the open sheet. The snap-in is not asked
    // for pages again, so the count stays 1.
    EXPECT_EQ(window->OpenProperties(), sheet);
    EXPECT_EQ(snapIn->Count("QueryPagesFor /var/www"), 1);
    // A different node gets its own, separate sheet.
    window->SelectScopeNode(*Find("/status"));
    PropertySheetWindow* other = window->OpenProperties();
    EXPECT_NE(other, nullptr);
    EXPECT_NE(other, sheet);
}

TEST_F(PropertySheetTest, NoSheetOpensWithoutPages)
{
    // No node is selected, so Properties asks the root, "Test Console".
    AddTestSnapIn();
    // The root answers that it has pages but adds none.
    EXPECT_EQ(window->OpenProperties(), nullptr);
    EXPECT_TRUE(snapIn->Saw("QueryPagesFor Test Console"));
    // No sheet window is left behind as a child of the console.
    EXPECT_EQ(window->findChildren<PropertySheetWindow*>().size(), 0);
}

TEST_F(PropertySheetTest, FOneInsideAPageAsksThePageForHelp)
{
    PropertySheetWindow* sheet = OpenOn("/var/www");
    ASSERT_NE(sheet, nullptr);
    auto* name = ControlOf<QLineEdit>(sheet->Page(0), "txtName");
    // Only a key release is sent. The help request to the page is logged from that release.
    QTest::keyRelease(name, Qt::Key_F1);
    EXPECT_TRUE(snapIn->Saw("ppgGeneral Help /srv/alpha/httpd.conf"));
}

// A sheet also works outside the console, as page tests will use it.
TEST_F(PropertySheetTest, ASheetBuiltDirectlyFromARegistry)
{
    PageRegistry registry;
    int applied = 0;
    // Its ApplyChanges counts calls in the test's variable and returns true, since ++count is at
    // least 1 from a start of 0.
    struct CountingPage : PropertyPage {
        explicit CountingPage(int& count) : count(count) {}
        bool ApplyChanges() override { return ++count > 0; }
        int& count;
    };
    // The factory runs only when the page is made, so the count shows whether the page exists yet.
    registry.Register("ppgCount", "Count", [&applied] { return new CountingPage(applied); });
    PropertySheetWindow sheet(registry, Selection());
    EXPECT_TRUE(sheet.AddPage("ppgCount"));
    // An unregistered class name returns false and adds no tab, leaving one page.
    EXPECT_FALSE(sheet.AddPage("ppgNone"));
    EXPECT_EQ(sheet.PageCount(), 1);
    sheet.Apply();
    // Apply before the tab is shown calls nothing, because the page does not exist yet.
    EXPECT_EQ(applied, 0);
    sheet.ShowPage(0);
    sheet.Apply();
    EXPECT_EQ(applied, 1);
    // The sheet was given an empty Selection and no console, so the page has no context.
    EXPECT_EQ(sheet.Page(0)->Context(), nullptr);
}

// The tab widget asks for a short tab row and scrolls the rest: the sheet
// opens wide enough for every tab's caption, or as wide as the screen
// allows when the row is wider still.
TEST_F(PropertySheetTest, TheSheetOpensWideEnoughForItsWholeTabRow)
{
    // Seven tabs fit within the screen; sixty make a row wider than any screen.
    for (const int pages : {7, 60}) {
        SCOPED_TRACE(std::to_string(pages) + " pages");
        PageRegistry registry;
        for (int i = 1; i <= pages; ++i)
            registry.Register("ppg" + std::to_string(i), QString("Settings %1").arg(i), [] { return new PropertyPage; });
        auto* sheet = new PropertySheetWindow(registry, Selection());
        for (int i = 1; i <= pages; ++i)
            sheet->AddPage("ppg" + std::to_string(i));
        sheet->show();
        Pump();
        const QTabBar* row = sheet->Tabs()->tabBar();
        const int screenWidth = sheet->screen()->availableGeometry().width();
        // The tab row's preferred width exceeds the sheet's minimum width. The sheet's width
        // therefore comes from sizing to the row, not from its minimum.
        EXPECT_GT(row->sizeHint().width(), sheet->minimumWidth());
        if (pages == 7) {
            // The 40-pixel margin makes sure this case really fits, so the check below tests
            // fitting and not clamping.
            ASSERT_LT(row->sizeHint().width(), screenWidth - 40);
            EXPECT_GE(row->width(), row->sizeHint().width());
        } else {
            // The row is too wide, so the sheet's outer frame is clamped to the available screen
            // width.
            EXPECT_EQ(sheet->frameGeometry().width(), screenWidth);
        }
        // The sheet was made with new. As the earlier tests show, cancelling deletes it when the
        // loop runs, which Pump does before the next round.
        sheet->CancelSheet();
        Pump();
    }
}

}  // namespace
}  // namespace corvale::test::property_sheet_test
