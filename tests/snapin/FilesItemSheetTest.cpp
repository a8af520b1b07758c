#include "support/ShellFixture.h"

#include "console/PropertySheetWindow.h"
#include "console/ResultView.h"
#include "frame/SelectionState.h"
#include "pages/directory/DirectorySecurityPage.h"
#include "support/FormControls.h"

#include <QLineEdit>

namespace corvale::test::files_item_sheet_test {
namespace {

// The console as it is, recording whom each change notification names.
class RecordingConsole : public ConsoleWindow {
public:
    struct Sent {
        QPointer<ScopeNode> node;
        QPointer<ListItem> item;
        QString data;
    };
    void PostPropertyChanged(QPointer<ScopeNode> node, QPointer<ListItem> item, const QString& data) override
    {
        sent.push_back({node, item, data});
        ConsoleWindow::PostPropertyChanged(node, item, data);
    }
    std::vector<Sent> sent;
};

class FilesItemSheetTest : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        WriteServer("alpha", kEverySectionKind);
        auto recording = std::make_unique<RecordingConsole>();
        console = recording.get();
        window = std::move(recording);
        root = &window->AddSnapIn(std::make_unique<Corvale>());
        shell = static_cast<Corvale*>(&root->Owner());
        AnswerPrompts(false);
        ExpandAll(Get("alpha"));
    }

    // Shows the sheet's Directory Security page, types a Deny list and
    // applies: the page writes and notifies.
    void EditAndApply(PropertySheetWindow& sheet)
    {
        ASSERT_GE(sheet.PageCount(), 1);
        sheet.ShowPage(0);
        auto* page = dynamic_cast<DirectorySecurityPage*>(sheet.Page(0));
        ASSERT_NE(page, nullptr);
        Type(*page, "txtDeny", "10.0.0.3");
        console->sent.clear();
        sheet.Apply();
        Pump();
    }

    RecordingConsole* console = nullptr;
};

TEST_F(FilesItemSheetTest, APageOnAFilesItemNotifiesThatItemNotTheNodeRecordedBefore)
{
    ScopeNode& directory = Get("/var/www", &Get("alpha"));
    ListItem& index = FileItem(directory, "index.html");

    // The usual way: the item selected, then Properties.
    window->SelectListItems({&index});
    PropertySheetWindow* sheet = window->OpenProperties();
    ASSERT_NE(sheet, nullptr);
    EditAndApply(*sheet);
    ASSERT_EQ(console->sent.size(), 1u);
    EXPECT_EQ(console->sent[0].item.data(), &index);
    EXPECT_EQ(console->sent[0].node.data(), nullptr);
    EXPECT_EQ(console->sent[0].data, "RefreshTreeView");
    sheet->close();
    Pump();

    // Pages asked for the item while the selection still records its
    // directory's node: the sheet holds no node, and the item is notified.
    ListItem& again = FileItem(Get("/var/www", &Get("alpha")), "index.html");
    const Selection item = Selection::OfListItems(window->CurrentResultView(), {&again});
    PropertySheetWindow stale(shell->PageClasses(), item, window.get());
    shell->CreatePropertyPages(item, stale);
    auto* context = dynamic_cast<SheetContext*>(stale.Context());
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(context->selection.selectedScopeItem.data(), nullptr);
    EditAndApply(stale);
    ASSERT_EQ(console->sent.size(), 1u);
    EXPECT_EQ(console->sent[0].item.data(), &again);
    EXPECT_EQ(console->sent[0].node.data(), nullptr);
}

TEST_F(FilesItemSheetTest, APageOnANodeNotifiesThatNode)
{
    ScopeNode& directory = Get("/var/www", &Get("alpha"));
    // The selection moved on to another node since.
    window->SelectScopeNode(directory);
    const Selection opened = window->CurrentSelection();
    window->SelectScopeNode(Get("/status", &Get("alpha")));
    PropertySheetWindow sheet(shell->PageClasses(), opened, window.get());
    shell->CreatePropertyPages(opened, sheet);
    EditAndApply(sheet);
    ASSERT_EQ(console->sent.size(), 1u);
    EXPECT_EQ(console->sent[0].node.data(), &directory);
}

}  // namespace
}  // namespace corvale::test::files_item_sheet_test
