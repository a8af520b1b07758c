// The log format specifier tree over its format box: ticks write and remove
// specifiers, a stored format ticks the nodes it holds.

#include "support/SettingsDialogFixture.h"

#include "dialogs/headers_logs/CustomLogDialog.h"
#include "dialogs/headers_logs/LogFormatTree.h"
#include "frame/TextBytes.h"
#include "model/LogFormatLimits.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTreeWidget>

#include <string>
#include <vector>

namespace corvale::test::log_format_tree_test {
namespace {

using Keys = std::vector<std::string>;

class LogFormatTreeTest : public ::testing::Test {
protected:
    LogFormatTreeTest() : tree(&widget, &format) { tree.Fill(); }

    // A user's click on a node's check box.
    void Click(const std::string& key, bool ticked)
    {
        tree.Node(key)->setCheckState(0, ticked ? Qt::Checked : Qt::Unchecked);
    }
    Keys Ticked() const
    {
        Keys keys;
        for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(&widget)); *it; ++it)
            if ((*it)->checkState(0) == Qt::Checked)
                keys.push_back(LogFormatTree::KeyOf(*it));
        return keys;
    }
    std::string Format() const { return ControlText(&format); }

    QTreeWidget widget;
    QLineEdit format;
    LogFormatTree tree;
};

TEST_F(LogFormatTreeTest, FilledWithTheTimeNodesAndTwoExpandedGroups)
{
    ASSERT_EQ(widget.topLevelItemCount(), 5);
    EXPECT_EQ(widget.topLevelItem(3)->childCount(), 27);
    EXPECT_EQ(widget.topLevelItem(4)->childCount(), 2);
    EXPECT_TRUE(widget.topLevelItem(3)->isExpanded());
    EXPECT_TRUE(widget.topLevelItem(4)->isExpanded());
    EXPECT_TRUE(Ticked().empty());
    EXPECT_NE(tree.Node("%a"), tree.Node("%A"));
}

TEST_F(LogFormatTreeTest, TicksWriteAndRemoveSpecifiers)
{
    Click("%h", true);
    EXPECT_EQ(Format(), "%h");
    Click("%t", true);
    EXPECT_EQ(Format(), "%h%t");  // joined without a blank, in the tree's order
    // A ticked key deleted by hand comes back at the next tick of any node.
    format.setText("%t ");
    Click("%r", true);
    EXPECT_EQ(Format(), "%t %h%r");

    format.setText("%h %l");
    tree.CheckFromContent();
    Click("%l", false);
    EXPECT_EQ(Format(), "%h ");
}

TEST_F(LogFormatTreeTest, AGroupTicksAndUnticksItsChildren)
{
    Click("Extended Properties", true);
    EXPECT_EQ(Format(), "%%%a%A%B%b%{Foobar}C%D%{FOOBAR}e%f%h%H%{Foobar}i%l%m%{Foobar}n%{Foobar}o%p%q%r%s%u%U%v%V%X%I%O");
    EXPECT_EQ(Ticked().size(), 28u);
    Click("Extended Properties", false);
    EXPECT_EQ(Format(), "");
    EXPECT_TRUE(Ticked().empty());
}

// A 1.3 server keeps every node, but those whose specifier 1.3 refuses are
// greyed out: not ticked, even through their group, so every tick gives a
// format 1.3 takes. For 2.0 every node is offered.
TEST_F(LogFormatTreeTest, ANodeTheServersApacheRefusesCannotBeTicked)
{
    const auto offered = [this] {
        Keys keys;
        for (QTreeWidgetItemIterator it(&widget); *it; ++it)
            if ((*it)->flags().testFlag(Qt::ItemIsEnabled))
                keys.push_back(LogFormatTree::KeyOf(*it));
        return keys;
    };
    tree.OfferFor(ApacheLine::Apache20);
    EXPECT_EQ(offered().size(), 34u);

    tree.OfferFor(ApacheLine::Apache13);
    Keys refused;
    for (QTreeWidgetItemIterator it(&widget); *it; ++it)
        if (!(*it)->flags().testFlag(Qt::ItemIsEnabled))
            refused.push_back(LogFormatTree::KeyOf(*it));
    EXPECT_EQ(refused, (Keys{"%%", "%{Foobar}C", "%D", "%I", "%O"}));
    EXPECT_EQ(offered().size(), 29u);
    Click("Extended Properties", true);
    EXPECT_EQ(Format(), "%a%A%B%b%{FOOBAR}e%f%h%H%{Foobar}i%l%m%{Foobar}n%{Foobar}o%p%q%r%s%u%U%v%V%X");
    EXPECT_EQ(LogFormatRefusal(Format(), ApacheLine::Apache13), "");
    EXPECT_EQ(Ticked().size(), 23u);

    tree.OfferFor(ApacheLine::Apache20);
    EXPECT_EQ(offered().size(), 34u);
}

class LogFormatTreeInItsDialog : public SettingsDialogFixture {};

// Custom Log keeps every node on either version; on a 1.3 server those whose
// specifier 1.3 refuses (the percent sign among them) are greyed out, so the
// tree never offers what the Save would refuse there.
TEST_F(LogFormatTreeInItsDialog, TheTreeOfA13ServerGreysOutWhat13Refuses)
{
    for (const char* version : {"1.3.29", "2.0.49"}) {
        SCOPED_TRACE(version);
        Install(Crlf({"ServerName main.test", "LogFormat \"%h %l\" short"}), version);
        auto dialog = Open<CustomLogDialog>(ServerLevelNo);
        const bool apache13 = version[0] == '1';
        for (const char* key : {"%%", "%{Foobar}C", "%D", "%I", "%O"})
            EXPECT_EQ(dialog->Specifiers().Node(key)->flags().testFlag(Qt::ItemIsEnabled), !apache13) << key;
        for (const char* key : {"%h", "%{Foobar}i", "%P", "%{format}t"})
            EXPECT_TRUE(dialog->Specifiers().Node(key)->flags().testFlag(Qt::ItemIsEnabled)) << key;
        EXPECT_EQ(dialog->findChild<QTreeWidget*>("tvLoggingOptions")->topLevelItemCount(), 5);
    }
}

// Apache's common and combined formats and some edge forms, as stored.
TEST_F(LogFormatTreeTest, AStoredFormatTicksTheNodesItHolds)
{
    const struct {
        const char* format;
        Keys ticked;
    } cases[] = {
        {"%h %l %u %t \\\"%r\\\" %>s %b", {"%t", "%b", "%h", "%l", "%r", "%u"}},
        {"%h %l %u %t \\\"%r\\\" %>s %O \\\"%{Referer}i\\\" \\\"%{User-Agent}i\\\"",
         {"%t", "%h", "%{Foobar}i", "%l", "%r", "%u", "%O"}},
        {"%{%d/%m/%Y}t", {"%{format}t", "%m"}},
        {"%b %{abc}c", {"%b"}},
        {"%{x}C Extended Properties", {"Extended Properties", "%{Foobar}C"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        format.setText(c.format);
        tree.CheckFromContent();
        EXPECT_EQ(Ticked(), c.ticked);
        EXPECT_EQ(Format(), c.format);
    }
    tree.Clear();
    EXPECT_TRUE(Ticked().empty());
}

TEST_F(LogFormatTreeTest, AFamilyKeyIsWrittenWithItsPlaceholder)
{
    format.setText("%h %{Referer}i");
    tree.CheckFromContent();
    Click("%t", true);
    EXPECT_EQ(Format(), "%h %{Referer}i%t%{Foobar}i");
}

}  // namespace
}  // namespace corvale::test::log_format_tree_test
