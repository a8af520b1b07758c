// A save is whole or writes nothing. A save that fails midway, whatever
// failed, writes no byte of either file, leaves the model as the files hold
// it, says so once, naming the server and what failed, tells the shell
// nothing and keeps the sheet open with every edit; once the failure is
// gone, the next OK writes exactly what the user changed.

#include "support/BlockedFile.h"
#include "support/ModelTestKit.h"
#include "support/PageDriver.h"
#include "support/WorkingCopyLines.h"

#include "frame/DirectivePage.h"
#include "frame/TextBytes.h"
#include "model/ModelErrors.h"

#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace corvale::test::whole_save_test {
namespace {

// Lines in the layout the model writes (no sections, no blanks), so that
// what a save changes is all that changes in the file.
const std::vector<std::string> kLines = {
    "ServerRoot /etc/apache",
    "ServerAdmin admin@example.test",
    "ServerName old.example",
    "# the end of the server's own lines",
};

// The lines padded with comments to as many lines as a model holds: it
// takes no line more.
std::vector<std::string> FullModelLines()
{
    std::vector<std::string> lines = kLines;
    while (lines.size() < static_cast<std::size_t>(kMaxModelLines))
        lines.push_back("# " + std::to_string(lines.size()));
    return lines;
}

// A failure as the model raises it when it takes no line more.
[[noreturn]] void ModelFull()
{
    RaiseConfigFileError(ErrDirectiveAdd, kTextDirectiveAdd);
}

// Three values saved in turn: the administrator, the document root (a line
// the file lacks, so the save adds it) and the server name, written by a
// step of the page's own; then the page's hand-written step. Each failure
// can be switched on.
class MidwayPage : public DirectivePage {
public:
    MidwayPage()
    {
        auto* layout = new QVBoxLayout(this);
        for (QLineEdit** box : {&txtServerAdmin, &txtDocumentRoot, &txtServerName}) {
            *box = new QLineEdit(this);
            layout->addWidget(*box);
        }
        DeclareText(txtServerAdmin, "ServerAdmin", {.tip = TipSource::None});
        DeclareText(txtDocumentRoot, "DocumentRoot", {.tip = TipSource::None});
        DeclareValue({{txtServerName, "ServerName", {.tip = TipSource::None}}},
                     {.show = [this](const ValueStore& now) {
                          txtServerName->setText(QString::fromStdString(now.Read("ServerName").value_or("")));
                      },
                      .compose = [this](const ValueStore&) {
                          return std::optional<ComposedValues>({{"ServerName", ControlText(txtServerName)}});
                      },
                      .write = [this](ValueStore& store, const std::string& key, const std::string& value) {
                          Result written = store.Write(key, value);
                          if (failWhileWriting)
                              ModelFull();
                          return written;
                      }});
    }

    bool failWhileWriting = false;
    bool failAtTheEnd = false;

    QLineEdit* txtServerAdmin;
    QLineEdit* txtDocumentRoot;
    QLineEdit* txtServerName;

protected:
    Result SaveUndeclared() override
    {
        if (failAtTheEnd)
            ModelFull();
        return Result::Done();
    }
};

class WholeSaveTest : public FrameFixture {
protected:
    void SetUp() override
    {
        home.AddServer("Alpha", "2.0.49");
        harness.Register<MidwayPage>("ppgMidway", "Midway");
    }

    std::string Snapshot() const { return home.Read(FrameHome::SnapshotOf("Alpha")); }

    // The lines the files hold now, as a fresh model reads them back.
    std::vector<LineView> FilesLines() const
    {
        ConfigFile files;
        files.SetFileName(home.WorkingCopyPath("Alpha"));
        EXPECT_TRUE(files.DeSerialize());
        return LinesOf(files);
    }
};

TEST_F(WholeSaveTest, ASaveThatFailsMidwayWritesNothingSaysSoOnceAndARetryWritesTheEdits)
{
    const std::string notSaved = ": your changes were not saved (server \"Alpha\").";
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        // Makes the save fail; its answer mends the failure again.
        std::function<std::function<void()>(MidwayPage&)> fail;
        std::string said;
        MsgIcon icon;
    };
    std::optional<BlockedFile> blocked;
    const std::vector<std::string> full = FullModelLines();
    const Case cases[] = {
        {"the model reports a failure after every value was saved", kLines,
         [](MidwayPage& page) -> std::function<void()> {
             page.failAtTheEnd = true;
             return [&page] { page.failAtTheEnd = false; };
         },
         std::string(kTextDirectiveAdd) + notSaved, MsgIcon::Error},
        // The administrator's line is set; the document root's, new, is
        // one line more than the model takes, and the store answers false.
        {"a step answers that it failed, after a line was saved", full,
         [this, full](MidwayPage&) -> std::function<void()> {
             return [this, full] {
                 // Edited outside Corvale meanwhile: a line fewer.
                 std::vector<std::string> fewer = full;
                 fewer.pop_back();
                 home.Write(FrameHome::WorkingCopyOf("Alpha"), CrlfLines(fewer));
             };
         },
         "A DocumentRoot line could not be written" + notSaved, MsgIcon::Error},
        // Said by the Apply, as every failure of a save is, not by the step.
        {"the model reports a failure inside a step of the page's own", kLines,
         [](MidwayPage& page) -> std::function<void()> {
             page.failWhileWriting = true;
             return [&page] { page.failWhileWriting = false; };
         },
         std::string(kTextDirectiveAdd) + notSaved, MsgIcon::Error},
        {"the working copy cannot be written", kLines,
         [this, &blocked](MidwayPage&) -> std::function<void()> {
             blocked.emplace(home.WorkingCopyPath("Alpha"));
             return [&blocked] { blocked.reset(); };
         },
         "Error while writing to the configuration file (server \"Alpha\").", MsgIcon::Error},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        home.InstallWorkingCopy("Alpha", CrlfLines(c.lines));
        MidwayPage* page = OpenMainServerPage<MidwayPage>("Alpha");
        ASSERT_NE(page, nullptr);
        QPointer<PropertySheetWindow> open(sheet);
        page->txtServerAdmin->setText("new@example.test");
        page->txtDocumentRoot->setText("/srv/new");
        page->txtServerName->setText("new.example");
        const std::string workingCopy = WorkingCopy();
        const std::string snapshot = Snapshot();
        const std::function<void()> mend = c.fail(*page);
        messages.asked.clear();
        harness.snapIn->notifications.clear();

        open->Ok();
        Pump();
        ASSERT_FALSE(open.isNull());
        EXPECT_TRUE(open->isVisible());
        EXPECT_TRUE(open->IsApplyEnabled());
        EXPECT_EQ(page->txtDocumentRoot->text(), "/srv/new");
        ASSERT_EQ(messages.asked.size(), 1u);
        EXPECT_EQ(messages.asked[0].text, c.said);
        EXPECT_EQ(messages.asked[0].title, "Corvale");
        EXPECT_EQ(messages.asked[0].icon, c.icon);
        EXPECT_TRUE(harness.snapIn->notifications.empty());
        EXPECT_EQ(Snapshot(), snapshot);
        EXPECT_EQ(LinesOf(*page->Model()), FilesLines());
        // A blocked working copy is read once it is released.
        const bool isBlocked = blocked.has_value();
        if (!isBlocked) {
            EXPECT_EQ(WorkingCopy(), workingCopy);
        }
        mend();
        if (isBlocked) {
            EXPECT_EQ(WorkingCopy(), workingCopy);
        }

        // The files as they stand now, with the user's three values.
        std::string expected = WorkingCopy();
        expected.replace(expected.find("ServerAdmin admin@example.test"), 30, "ServerAdmin new@example.test");
        expected.replace(expected.find("ServerName old.example"), 22, "ServerName new.example");
        expected += "DocumentRoot /srv/new\r\n";
        messages.asked.clear();
        open->Ok();
        Pump();
        EXPECT_TRUE(open.isNull());
        EXPECT_EQ(WorkingCopy(), expected);
        EXPECT_TRUE(messages.asked.empty());
        ASSERT_EQ(harness.snapIn->notifications.size(), 1u);
        EXPECT_EQ(harness.snapIn->notifications[0].data, "RefreshTreeView");
        if (open) {
            open->close();
            Pump();
        }
    }
}

}  // namespace
}  // namespace corvale::test::whole_save_test
