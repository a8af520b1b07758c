/*
 * Checks the console's menus, verbs, toolbar and help against the test snap-in. Each test adds the
 * snap-in through the fixture and moves the selection. It then reads menu texts in MenuTexts form,
 * or the events the snap-in recorded through Saw, or the message boxes and help requests the
 * fixture caught. Message boxes are answered Yes unless a test sets answer. Action menus are
 * rebuilt by emitting aboutToShow directly, without showing them.
 */
#include "ConsoleFixture.h"

#include "support/FocusFrame.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QToolBar>

namespace corvale::test::menu_verb_test {
namespace {

using MenuVerbTest = ConsoleFixture;

// Fills the menu from the window's current selection and returns its texts, where "(x)" marks a
// disabled action and "New>" a submenu.
QStringList ContextMenuOf(ConsoleWindow& window, QMenu& menu)
{
    window.FillContextMenu(menu);
    return ConsoleFixture::MenuTexts(menu);
}

TEST_F(MenuVerbTest, ContextMenusHoldTheSnapInItemsTheNewSubmenuTheEnabledVerbsAndHelp)
{
    AddTestSnapIn();
    {
        // A new QMenu for each selection keeps each expectation to the items of one fill.
        QMenu menu;
        EXPECT_EQ(ContextMenuOf(*window, menu), (QStringList{"Connect", "About", "-", "Help"}));
    }
    window->SelectScopeNode(*Find("beta"));
    {
        QMenu menu;
        EXPECT_EQ(ContextMenuOf(*window, menu), (QStringList{"Disconnect", "(x)Get", "-", "Properties", "-", "Help"}));
    }
    ScopeNode& main = SelectMainServer();
    {
        QMenu menu;
        EXPECT_EQ(ContextMenuOf(*window, menu), (QStringList{"New>", "-", "Properties", "-", "Help"}));
        // ActionNamed also searches submenus; here "New" is top-level, and its menu() is the
        // submenu whose items are checked below.
        QMenu* newMenu = ActionNamed(menu, "New")->menu();
        EXPECT_EQ(MenuTexts(*newMenu), (QStringList{"Virtual Host", "Directory", "File", "Location", "IfModule"}));
    }
    window->SelectScopeNode(*Find("/var/www"));
    {
        QMenu menu;
        EXPECT_EQ(ContextMenuOf(*window, menu),
                  (QStringList{"New>", "-", "Delete", "Rename", "Refresh", "-", "Properties", "-", "Help"}));
        // Under /var/www only "Virtual Host" is disabled, and the check at the end shows the flag
        // does not carry over to the next menu.
        EXPECT_EQ(MenuTexts(*ActionNamed(menu, "New")->menu()),
                  (QStringList{"(x)Virtual Host", "Directory", "File", "Location", "IfModule"}));
    }
    // The flags are set again for every menu: back on the Main Server,
    // "Virtual Host" is enabled again.
    window->SelectScopeNode(main);
    QMenu menu;
    window->FillContextMenu(menu);
    EXPECT_TRUE(ActionNamed(menu, "Virtual Host")->isEnabled());
}

TEST_F(MenuVerbTest, MenuItemsRunTheirHandlerWithIndexAndSelection)
{
    AddTestSnapIn();
    SelectMainServer();
    window->SelectScopeNode(*Find("/srv/cgi"));
    QMenu menu;
    window->FillContextMenu(menu);
    // 3 is Location's place in the New submenu counted from zero (Virtual Host 0, Directory 1,
    // File 2, Location 3), followed by the selected node's name.
    ActionNamed(menu, "Location")->trigger();
    EXPECT_TRUE(snapIn->Saw("Menu Location 3 /srv/cgi"));
    ActionNamed(menu, "Directory")->trigger();
    // The Directory handler adds a child named "new" under the selected node, which Find then
    // locates with /srv/cgi as its parent.
    EXPECT_TRUE(snapIn->Saw("Menu Directory added"));
    EXPECT_NE(Find("new", Find("/srv/cgi")), nullptr);
}

TEST_F(MenuVerbTest, AListItemGetsNoSnapInItemsButItsVerbs)
{
    AddTestSnapIn();
    SelectMainServer();
    // Selecting a row is reported to the snap-in, and the menu that follows has no New submenu and
    // no snap-in items.
    window->SelectListItems({window->CurrentResultView()->ListItems()[0]});
    EXPECT_TRUE(snapIn->Saw("Select item index.html"));
    QMenu menu;
    EXPECT_EQ(ContextMenuOf(*window, menu), (QStringList{"Delete", "Rename", "Refresh", "-", "Properties", "-", "Help"}));
}

TEST_F(MenuVerbTest, TheActionMenuOffersTheSameItems)
{
    AddTestSnapIn();
    window->ActionMenu()->aboutToShow();
    EXPECT_EQ(MenuTexts(*window->ActionMenu()), (QStringList{"Connect", "About", "-", "Help"}));
    // Connect adds a node named gamma, so the Action menu's items run like the context menu's.
    ActionNamed(*window->ActionMenu(), "Connect")->trigger();
    EXPECT_NE(Find("gamma"), nullptr);
    // Rebuilt each time it opens.
    window->SelectScopeNode(*Find("alpha"));
    window->ActionMenu()->aboutToShow();
    EXPECT_EQ(MenuTexts(*window->ActionMenu()).first(), "Disconnect");
}

// With the keyboard in the list and no row of it chosen, nothing is
// selected and no verb acts; the Action menu opened there is the node's, as
// the list's own menu is, for the time it is open.
TEST_F(MenuVerbTest, TheActionMenuOfAListWithNoRowChosenIsTheNodesForItsTime)
{
    AddTestSnapIn();
    SelectMainServer();
    window->SelectScopeNode(*Find("/srv/cgi"));
    window->show();
    QTreeWidget* list = window->ResultPane();
    ASSERT_TRUE(GiveFocus(*list));
    // Giving the list the focus chooses the row it stands on, so there is a single list item
    // before Ctrl+Space takes it out.
    ASSERT_TRUE(window->CurrentSelection().IsSingleListItem()) << "the row the list stands on is not chosen";
    QTest::keyClick(list, Qt::Key_Space, Qt::ControlModifier);
    EXPECT_TRUE(window->CurrentSelection().IsEmpty());
    // With nothing selected, Delete is refused and reports false.
    EXPECT_FALSE(window->InvokeVerb(Verb::Delete));

    // While the Action menu is up it shows the node's items; after aboutToHide and Pump the
    // selection is empty again and no node was deleted.
    window->ActionMenu()->aboutToShow();
    EXPECT_EQ(MenuTexts(*window->ActionMenu()),
              (QStringList{"New>", "-", "Delete", "Rename", "Refresh", "-", "Properties", "-", "Help"}));
    window->ActionMenu()->aboutToHide();
    Pump();
    EXPECT_TRUE(window->CurrentSelection().IsEmpty());
    EXPECT_NE(Find("/srv/cgi"), nullptr);
}

// Rows shown anew under the keyboard (a list item deleted from it) choose
// the row the list then stands on, and the next Delete takes that one; an
// emptied list chooses nothing, and the node behind it stays.
TEST_F(MenuVerbTest, DeleteFromTheListChoosesTheRowItThenStandsOn)
{
    AddTestSnapIn();
    SelectMainServer();
    window->SelectScopeNode(*Find("/srv/cgi"));
    window->show();
    QTreeWidget* list = window->ResultPane();
    ASSERT_TRUE(GiveFocus(*list));
    // The fixture answers the confirmation Yes, so the row goes and the remaining row, style.css,
    // becomes the chosen one.
    QTest::keyClick(list, Qt::Key_Delete);
    EXPECT_EQ(ResultColumn0(), QStringList{"style.css"});
    ASSERT_TRUE(window->CurrentSelection().IsSingleListItem());
    EXPECT_EQ(window->CurrentSelection().FirstListItem()->Text(), "style.css");
    QTest::keyClick(list, Qt::Key_Delete);
    EXPECT_EQ(ResultColumn0(), QStringList{});
    EXPECT_TRUE(window->CurrentSelection().IsEmpty());
    // A Delete on the emptied list asks nothing: two messages in all, one for each row deleted.
    QTest::keyClick(list, Qt::Key_Delete);
    EXPECT_NE(Find("/srv/cgi"), nullptr);
    EXPECT_EQ(messages.size(), 2u);
}

// A right click selects the node under the pointer before its menu opens.
TEST_F(MenuVerbTest, RightClickSelectsTheNodeFirst)
{
    AddTestSnapIn();
    window->show();
    window->ExpandNode(*root);
    ScopeNode* beta = Find("beta");
    QTreeWidget* tree = window->ScopePane();
    // The point of beta's row in viewport coordinates, as customContextMenuRequested carries it.
    const QPoint at = tree->visualItemRect(window->TreeItemOf(*beta)).center();
    QStringList shown;
    // The zero timer fires at the next event-loop turn. If a menu is up then, its texts are kept
    // and it is closed, so the emit below can return.
    QTimer::singleShot(0, [&] {
        if (auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            shown = MenuTexts(*popup);
            popup->close();
        }
    });
    emit tree->customContextMenuRequested(at);
    EXPECT_EQ(window->CurrentScopeNode(), beta);
    EXPECT_TRUE(snapIn->Saw("Select beta"));
    EXPECT_EQ(shown.first(), "Disconnect");
}

TEST_F(MenuVerbTest, VerbsFollowTheSelectionAndRunOnlyWhenEnabled)
{
    AddTestSnapIn();
    // With nothing selected no verb is enabled, and InvokeVerb reports false for one that is not.
    EXPECT_FALSE(window->Verbs().IsEnabled(Verb::Properties));
    EXPECT_FALSE(window->InvokeVerb(Verb::Refresh));
    SelectMainServer();
    EXPECT_TRUE(window->Verbs().IsEnabled(Verb::Properties));
    EXPECT_FALSE(window->Verbs().IsEnabled(Verb::Delete));
    EXPECT_FALSE(window->InvokeVerb(Verb::Delete));
    window->SelectScopeNode(*Find("/status"));
    for (Verb verb : {Verb::Rename, Verb::Delete, Verb::Refresh, Verb::Properties})
        EXPECT_TRUE(window->Verbs().IsEnabled(verb));
    EXPECT_TRUE(window->InvokeVerb(Verb::Refresh));
    EXPECT_TRUE(snapIn->Saw("Refresh /status"));
    // The selection left before the next one is made.
    window->SelectScopeNode(*Find("/var/www"));
    // Leave for the old node must come right before Select for the new one.
    const auto leave = std::find(snapIn->events.begin(), snapIn->events.end(), "Leave /status");
    ASSERT_NE(leave, snapIn->events.end());
    EXPECT_EQ(*(leave + 1), "Select /var/www");
}

TEST_F(MenuVerbTest, DeleteAsksThroughTheConsoleMessageBox)
{
    AddTestSnapIn();
    SelectMainServer();
    window->SelectScopeNode(*Find("/srv/cgi"));
    // A No answer leaves the node in place; the next call with Yes removes it and moves the
    // selection to Main Server.
    answer = MsgResult::No;
    window->InvokeVerb(Verb::Delete);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "Are you sure you want to delete the selected item ?");
    EXPECT_EQ(messages[0].title, "Corvale");
    EXPECT_EQ(messages[0].buttons, MsgButtons::YesNo);
    EXPECT_NE(Find("/srv/cgi"), nullptr);
    answer = MsgResult::Yes;
    window->InvokeVerb(Verb::Delete);
    EXPECT_EQ(Find("/srv/cgi"), nullptr);
    EXPECT_EQ(window->CurrentScopeNode()->DisplayName(), "Main Server");

    // A deleted list item: the view is shown anew without it.
    window->SelectListItems({window->CurrentResultView()->ListItems()[0]});
    window->InvokeVerb(Verb::Delete);
    // Deleting the first list item drops index.html from the rows and leaves the scope node as the
    // only selection.
    EXPECT_EQ(ResultColumn0(), (QStringList{"/var/www", "/status", "style.css"}));
    EXPECT_TRUE(window->CurrentSelection().IsSingleScopeNode());
}

TEST_F(MenuVerbTest, ToolbarButtonsAreEnabledPerSelectionAndClicksCarryTheSelection)
{
    AddTestSnapIn();
    QList<QAction*> buttons = window->ControlBarToolBar()->actions();
    // Two buttons, the first checked by its text and the second by its tool tip; Get starts
    // disabled with nothing selected.
    ASSERT_EQ(buttons.size(), 2);
    EXPECT_EQ(buttons[0]->text(), "Get");
    EXPECT_EQ(buttons[1]->toolTip(), "Synchronize Conf File");
    EXPECT_FALSE(buttons[0]->isEnabled());
    window->ExpandNode(*root);
    window->SelectScopeNode(*Find("beta"));
    EXPECT_TRUE(buttons[0]->isEnabled());
    EXPECT_TRUE(buttons[1]->isEnabled());
    buttons[1]->trigger();
    EXPECT_TRUE(snapIn->Saw("Toolbar 1 Put beta"));
    // A list item keeps the buttons as they were (the snap-in leaves them).
    window->ExpandNode(*Find("beta"));
    // Main Server under beta disables Get again, so the buttons follow each new selection.
    window->SelectScopeNode(*Find("Main Server", Find("beta")));
    EXPECT_FALSE(buttons[0]->isEnabled());
}

TEST_F(MenuVerbTest, HelpOnTheSelectionGoesThroughTheSnapIn)
{
    AddTestSnapIn();
    SelectMainServer();
    EXPECT_TRUE(window->ShowHelpForSelection());
    EXPECT_TRUE(snapIn->Saw("Help Main Server"));
    ASSERT_EQ(help.size(), 1u);
    EXPECT_EQ(help[0].topic, "Test.chm::/Overview\\Overview.htm");
    window->SelectListItems({window->CurrentResultView()->ListItems()[0]});
    // For a list item the call reports false even though the snap-in was asked, while HelpFile and
    // ShowHelpContext still use the snap-in's file.
    helpShown = false;
    EXPECT_FALSE(window->ShowHelpForSelection());
    EXPECT_TRUE(snapIn->Saw("Help item index.html"));
    EXPECT_EQ(window->HelpFile(), "/help/Test.chm");
    window->ShowHelpContext(42);
    EXPECT_EQ(help.back().contextId, 42u);
    EXPECT_EQ(help.back().helpFile, "/help/Test.chm");
}

}  // namespace
}  // namespace corvale::test::menu_verb_test
