/*
 * Tests of the console's scope tree and result pane, driven through ConsoleFixture, which supplies
 * the window, the root node, the test snap-in and lookup helpers. Each test first adds the test
 * snap-in, then acts on the window. It checks three things together: the node and list-item
 * objects, the Qt tree and list widgets that mirror them, and the log of calls the snap-in records
 * (read back with Saw and Count). Deleted objects are held in QPointer, and Pump runs pending
 * events, so a test can tell an object marked removed from one actually deleted.
 */
#include "ConsoleFixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

namespace corvale::test::scope_tree_test {
namespace {

using ScopeTreeTest = ConsoleFixture;

TEST_F(ScopeTreeTest, RootIsTheStaticNodeAndIsSelectedAndExpandedOnceAtStart)
{
    AddTestSnapIn();
    EXPECT_EQ(root->Key(), kStaticNodeKey);
    EXPECT_EQ(root->DisplayName(), "Test Console");
    EXPECT_TRUE(root->Tag().isNull());
    EXPECT_EQ(root->TagNumber(), 0);
    EXPECT_EQ(window->CurrentScopeNode(), root);
    EXPECT_EQ(window->ScopePane()->topLevelItem(0)->text(0), "Test Console");
    // Load, then the control bar, then the first selection enumerates the root.
    ASSERT_GE(snapIn->events.size(), 3u);
    EXPECT_EQ(snapIn->events[0], "Load");
    EXPECT_EQ(snapIn->events[1], "SetControlbar");
    EXPECT_EQ(snapIn->events[2], "Expand Test Console");
    // Expanding and selecting the root again must not enumerate it a second time, because the
    // first selection at start already did.
    window->ExpandNode(*root);
    window->SelectScopeNode(*root);
    EXPECT_EQ(snapIn->Count("Expand Test Console"), 1);
    // The root's enumeration gives the two top-level children, listed in the result pane in the
    // order the snap-in added them.
    EXPECT_EQ(ResultColumn0(), (QStringList{"alpha", "beta"}));
}

TEST_F(ScopeTreeTest, ExpandingInTheTreeRaisesTheEventOnceAndAgainOnlyAfterChildrenAreRemoved)
{
    AddTestSnapIn();
    ScopeNode* alpha = Find("alpha");
    QTreeWidgetItem* item = window->TreeItemOf(*alpha);
    // Collapsing and reopening the tree item must not re-enumerate alpha, so the count stays at
    // one and the single child is not added twice.
    item->setExpanded(true);
    item->setExpanded(false);
    item->setExpanded(true);
    EXPECT_EQ(snapIn->Count("Expand alpha"), 1);
    ASSERT_EQ(alpha->Children().size(), 1u);
    EXPECT_EQ(item->childCount(), 1);

    // Removing the children clears both the node and its tree item and resets the expanded flag,
    // so the next ExpandNode asks the snap-in again (count 2) and the child comes back.
    window->RemoveChildren(*alpha);
    EXPECT_TRUE(alpha->Children().empty());
    EXPECT_EQ(item->childCount(), 0);
    EXPECT_FALSE(alpha->HasBeenExpanded());
    window->ExpandNode(*alpha);
    EXPECT_EQ(snapIn->Count("Expand alpha"), 2);
    EXPECT_EQ(alpha->Children().size(), 1u);
}

TEST_F(ScopeTreeTest, NodesCarryTheirIdentityAndCreationKeysAreUnique)
{
    AddTestSnapIn();
    ScopeNode& main = SelectMainServer();
    EXPECT_EQ(main.NodeType(), "DefaultVHost");
    // Main Server carries a negative tag number, so the number is not limited to non-negative
    // values.
    EXPECT_EQ(main.TagNumber(), -1);
    EXPECT_EQ(main.Key(), "/srv/alpha/httpd.conf");
    ScopeNode* www = Find("/var/www");
    ASSERT_NE(www, nullptr);
    EXPECT_EQ(www->TagNumber(), 10);
    EXPECT_EQ(www->Data("From").toInt(), 0);
    EXPECT_EQ(www->ColumnTexts(), (QStringList{"/var/www", "Directory"}));
    EXPECT_EQ(www->ColumnHeaders().size(), 2u);
    // A creation key finds its node back, and a key already in use or an empty key makes
    // AddScopeNode refuse with null.
    EXPECT_EQ(window->FindScopeNode(www->CreationKey()), www);
    EXPECT_EQ(window->AddScopeNode(main, "Directory", www->CreationKey()), nullptr);
    EXPECT_EQ(window->AddScopeNode(main, "Directory", ""), nullptr);
}

TEST_F(ScopeTreeTest, TagNumberReadsNumbersOnly)
{
    const struct {
        QVariant tag;
        int number;
    } cases[] = {{QVariant(), 0}, {QVariant(-2), -2}, {QVariant("17"), 17}, {QVariant(" -1 "), -1},
                 {QVariant("x"), 0}, {QVariant(qlonglong(1) << 40), 0}};
    for (const auto& c : cases)
        EXPECT_EQ(TagToNumber(c.tag), c.number) << c.tag.toString().toStdString();
}

TEST_F(ScopeTreeTest, ResultViewListsChildNodesThenListItemsUnderTheNodeTypeColumns)
{
    AddTestSnapIn();
    SelectMainServer();
    QTreeWidget* list = window->ResultPane();
    // The columns come from the node type: two of them, Name and Type, with the first 200 wide.
    ASSERT_EQ(list->columnCount(), 2);
    EXPECT_EQ(list->headerItem()->text(0), "Name");
    EXPECT_EQ(list->headerItem()->text(1), "Type");
    EXPECT_EQ(list->columnWidth(0), 200);
    // Child scope nodes come first (three directories), then the view's list items (two files), so
    // row 3 is the first file.
    EXPECT_EQ(ResultColumn0(), (QStringList{"/var/www", "/srv/cgi", "/status", "index.html", "style.css"}));
    EXPECT_EQ(list->topLevelItem(0)->text(1), "Directory");
    EXPECT_EQ(list->topLevelItem(3)->text(1), "File");
    ResultView* view = window->CurrentResultView();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->ListItems().size(), 2u);
    ListItem* item = view->ListItems()[0];
    EXPECT_EQ(item->Key(), "/srv/alpha/httpd.conf");
    EXPECT_EQ(item->TagNumber(), 101);
    // A list item's creation key is unique within its view, so reusing it returns null.
    EXPECT_EQ(view->AddListItem(item->CreationKey(), "again"), nullptr);
}

// The pane measures a text once and keeps its width for the next showing:
// a text never measured, and every text in a larger font, are measured anew.
TEST_F(ScopeTreeTest, TheResultPaneShowsItsTextsWholeAsTheyAndTheFontChange)
{
    AddTestSnapIn();
    SelectMainServer();
    window->show();
    QTreeWidget* list = window->ResultPane();
    // For every cell, the width its content asks for must fit in the width it is given; a failure
    // names the stage and the cut text.
    auto expectWhole = [&](const char* when) {
        for (int row = 0; row < list->topLevelItemCount(); ++row)
            for (int column = 0; column < list->columnCount(); ++column) {
                const QModelIndex index = list->model()->index(row, column);
                EXPECT_LE(list->sizeHintForIndex(index).width(), list->visualRect(index).width())
                    << when << ": \"" << index.data().toString().toStdString() << "\" is cut";
            }
    };
    expectWhole("first shown");
    // Sixty 'w' characters plus ".html" make a text far wider than any shown before, so it cannot
    // reuse an earlier measurement.
    std::string longer(60, 'w');
    longer += ".html";
    snapIn->files.push_back(longer);
    window->ShowResultViewAnew();
    expectWhole("a longer text");
    QFont larger = list->font();
    // Doubling the point size makes every stored width too small, so each text must be measured
    // again.
    larger.setPointSizeF(larger.pointSizeF() * 2);
    list->setFont(larger);
    window->ShowResultViewAnew();
    expectWhole("a larger font");
}

TEST_F(ScopeTreeTest, ShowingTheViewAnewStartsFromAnEmptyViewAndDropsTheOldItems)
{
    AddTestSnapIn();
    SelectMainServer();
    // The first list item is watched through a QPointer so its deletion can be seen later.
    QPointer<ListItem> old = window->CurrentResultView()->ListItems()[0];
    snapIn->files.push_back("extra.html");
    window->ShowResultViewAnew();
    // Each initialisation found an empty view.
    EXPECT_EQ(snapIn->Count("InitializeResultView Main Server 0"), 2);
    // Right after the refresh the old item is either already gone or marked removed.
    EXPECT_TRUE(!old || old->IsRemoved());
    // The first three rows are the directory nodes; the files follow in the snap-in's order, with
    // the new one last.
    EXPECT_EQ(ResultColumn0().mid(3), (QStringList{"index.html", "style.css", "extra.html"}));
    Pump();
    // The old item is actually deleted only once pending events have run.
    EXPECT_TRUE(old.isNull());
}

TEST_F(ScopeTreeTest, RemovingTheShownNodeSelectsItsParentAndForgetsTheSubtree)
{
    AddTestSnapIn();
    ScopeNode& main = SelectMainServer();
    ScopeNode* alpha = Find("alpha");
    const std::string wwwKey = Find("/var/www")->CreationKey();
    QPointer<ScopeNode> www = Find("/var/www");
    // Removing the shown node selects its parent, alpha, in both the window and the tree widget,
    // and leaves alpha with no children, since Main Server was its only child.
    ASSERT_TRUE(window->RemoveScopeNode(main));
    EXPECT_TRUE(www->IsRemoved());
    // Creation keys of the removed subtree are forgotten, so the lookup returns null.
    EXPECT_EQ(window->FindScopeNode(wwwKey), nullptr);
    EXPECT_EQ(window->CurrentScopeNode(), alpha);
    EXPECT_EQ(window->ScopePane()->currentItem(), window->TreeItemOf(*alpha));
    EXPECT_EQ(window->TreeItemOf(*alpha)->childCount(), 0);
    EXPECT_TRUE(alpha->Children().empty());
    EXPECT_TRUE(snapIn->Saw("Select alpha"));
    // The root cannot be removed.
    EXPECT_FALSE(window->RemoveScopeNode(*root));
    Pump();
    EXPECT_TRUE(www.isNull());
}

TEST_F(ScopeTreeTest, RemovingAListedChildUpdatesTheResultPane)
{
    AddTestSnapIn();
    SelectMainServer();
    window->RemoveScopeNode(*Find("/srv/cgi"));
    // Removing a listed child drops only its row; the rows after it move up.
    EXPECT_EQ(ResultColumn0(), (QStringList{"/var/www", "/status", "index.html", "style.css"}));
    Find("/status")->SetDisplayName("/server-status");
    // After SetDisplayName the node is found under its new name; both the result row and the tree
    // item show the new text.
    Find("/server-status")->SetColumnText(0, "/server-status");
    EXPECT_EQ(ResultColumn0()[1], "/server-status");
    EXPECT_EQ(window->TreeItemOf(*Find("/server-status"))->text(0), "/server-status");
}

// Renaming in place: the typed text goes to the snap-in, and the label shown
// is the one the snap-in leaves.
TEST_F(ScopeTreeTest, InPlaceRenameLetsTheSnapInDecideTheLabel)
{
    AddTestSnapIn();
    SelectMainServer();
    ScopeNode* www = Find("/var/www");
    window->SelectScopeNode(*www);
    window->show();
    // The tree has the keyboard throughout: an editor closed while the
    // window is not active yet leaves the focus to the next pane.
    ASSERT_TRUE(WaitFor([&] { return window->ScopePane()->hasFocus(); }));
    const struct {
        QString typed;
        QString label;
    } cases[] = {{"\"/var/html\"", "/var/html"}, {"  \"\" ", "/var/html"}, {"", "/var/html"}};
    for (const auto& c : cases) {
        ASSERT_TRUE(window->BeginRename());
        auto* editor = window->ScopePane()->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        editor->setText(c.typed);
        QTest::keyClick(editor, Qt::Key_Return);
        Pump();
        // The first case renames from /var/www and later ones from the current name, so either
        // form of the logged message is accepted.
        EXPECT_TRUE(snapIn->Saw("Rename " + www->DisplayName().toStdString() + " to " + c.typed.toStdString()) ||
                    snapIn->Saw("Rename /var/www to " + c.typed.toStdString()));
        EXPECT_EQ(www->DisplayName(), c.label);
        EXPECT_EQ(window->TreeItemOf(*www)->text(0), c.label) << c.typed.toStdString();
    }
}

TEST_F(ScopeTreeTest, RenameOfAListItemGoesToTheSnapInWithItsView)
{
    AddTestSnapIn();
    SelectMainServer();
    ListItem* item = window->CurrentResultView()->ListItems()[1];
    window->SelectListItems({item});
    window->show();
    ASSERT_TRUE(window->BeginRename());
    auto* editor = window->ResultPane()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->setText("site.css");
    QTest::keyClick(editor, Qt::Key_Return);
    Pump();
    // A list item's rename reaches the snap-in as RenameItem; only column 0 changes, and the Type
    // column keeps "File".
    EXPECT_TRUE(snapIn->Saw("RenameItem style.css to site.css"));
    EXPECT_EQ(item->Text(), "site.css");
    EXPECT_EQ(window->ResultRowOf(item)->text(0), "site.css");
    EXPECT_EQ(window->ResultRowOf(item)->text(1), "File");
}

TEST_F(ScopeTreeTest, RenameNeedsTheVerb)
{
    AddTestSnapIn();
    ScopeNode& main = SelectMainServer();
    // Main Server lacks the rename verb, so no editor opens and RenameSelection neither changes
    // the name nor calls the snap-in.
    EXPECT_FALSE(window->BeginRename());
    window->RenameSelection("Other");
    EXPECT_EQ(main.DisplayName(), "Main Server");
    EXPECT_FALSE(snapIn->Saw("Rename Main Server to Other"));
}

// No exception of a snap-in reaches the event loop: the handler ends, the
// console goes on.
TEST_F(ScopeTreeTest, ExceptionsOfTheSnapInAreContained)
{
    auto added = std::make_unique<TestSnapIn>();
    // Each name listed makes the test snap-in throw from that handler.
    added->throwIn = {"Load", "Select", "InitializeResultView", "Rename", "AddTopMenuItems"};
    AddTestSnapIn(std::move(added));
    // Load throws, yet the control bar is still set and the root's children are still listed.
    EXPECT_TRUE(snapIn->Saw("Load"));
    EXPECT_TRUE(snapIn->Saw("SetControlbar"));
    EXPECT_EQ(ResultColumn0(), (QStringList{"alpha", "beta"}));
    // Expand throws only from here on, after start-up.
    snapIn->throwIn.insert("Expand");
    ScopeNode* alpha = Find("alpha");
    window->SelectScopeNode(*alpha);
    EXPECT_TRUE(snapIn->Saw("Expand alpha"));
    // The selection still moves to alpha even though its expansion threw.
    EXPECT_EQ(window->CurrentScopeNode(), alpha);
    QMenu menu;
    window->FillContextMenu(menu);
    // AddTopMenuItems throws, yet the menu still gets the console's own Help entry.
    EXPECT_NE(ActionNamed(menu, "Help"), nullptr);
}

}  // namespace
}  // namespace corvale::test::scope_tree_test
