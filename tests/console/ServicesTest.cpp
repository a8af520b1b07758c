/*
 * Tests of the console's message-box and help services against real Qt widgets. The message tests
 * swap the current handler for the real dialog and put the old one back at the end; each case
 * queues a zero-delay timer that runs inside the modal box's own event loop, reads the box,
 * presses a key or button, and then ShowMessage returns the matching result. The help tests write
 * topic files and a Map.ini into a temporary program folder and check how topics and context ids
 * resolve to files. They also check that the help window shows a topic, closes on Escape, and
 * stays usable above modal dialogs until they close.
 */
#include "console/ConsoleMessageBox.h"
#include "console/Help.h"
#include "console/HelpWindow.h"
#include "support/TempProgramFolder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace corvale::test::services_test {
namespace {

TEST(MessageDialogTest, TheSeamShowsARealBoxTitledCorvaleAndGivesTheButtonPressed)
{
    // The handler in place is kept so it can be restored at the end, leaving later tests as they
    // were.
    const MessageHandler previous = SetMessageHandler({});
    InstallMessageDialog();
    const struct {
        MsgButtons buttons;
        MsgIcon icon;
        QMessageBox::StandardButton press;
        MsgResult result;
        QMessageBox::Icon shownIcon;
    } cases[] = {
        {MsgButtons::Ok, MsgIcon::Information, QMessageBox::Ok, MsgResult::Ok, QMessageBox::Information},
        {MsgButtons::YesNo, MsgIcon::Error, QMessageBox::Yes, MsgResult::Yes, QMessageBox::Critical},
        {MsgButtons::YesNo, MsgIcon::Question, QMessageBox::NoButton, MsgResult::No, QMessageBox::Question},
        {MsgButtons::OkCancel, MsgIcon::Warning, QMessageBox::Cancel, MsgResult::Cancel, QMessageBox::Warning},
        {MsgButtons::RetryCancel, MsgIcon::None, QMessageBox::Retry, MsgResult::Retry, QMessageBox::NoIcon},
        {MsgButtons::YesNoCancel, MsgIcon::None, QMessageBox::NoButton, MsgResult::Cancel, QMessageBox::NoIcon},
    };
    for (const auto& c : cases) {
        QString title;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        // A zero-delay timer fires only once the box's modal loop is running, so the box is then
        // the active modal widget.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            title = box->windowTitle();
            icon = box->icon();
            // NoButton stands for pressing Escape: on YesNo that gives No, on YesNoCancel it gives
            // Cancel.
            if (c.press == QMessageBox::NoButton)
                QTest::keyClick(box, Qt::Key_Escape);
            else
                box->button(c.press)->click();
        });
        EXPECT_EQ(ShowMessage("Do you really wish to disconnect the server", "Corvale", c.buttons, c.icon),
                  c.result);
        EXPECT_EQ(title, "Corvale");
        EXPECT_EQ(icon, c.shownIcon);
    }
    // A request without a title still says "Corvale".
    QString title;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        box->accept();
    });
    // The title is left empty here, and the box must still be titled Corvale.
    ShowMessageDialog(MessageRequest{"text", "", MsgButtons::Ok, MsgIcon::None});
    EXPECT_EQ(title, "Corvale");
    SetMessageHandler(previous);
}

// The default button a question asks for is the one Enter presses; without
// one, or with one the box does not have, the box keeps its first button.
TEST(MessageDialogTest, EnterPressesTheDefaultButtonAskedFor)
{
    const MessageHandler previous = SetMessageHandler({});
    InstallMessageDialog();
    const struct {
        MsgButtons buttons;
        std::optional<MsgResult> asked;
        MsgResult result;
    } cases[] = {
        {MsgButtons::YesNo, MsgResult::No, MsgResult::No},
        {MsgButtons::YesNo, std::nullopt, MsgResult::Yes},
        {MsgButtons::YesNoCancel, MsgResult::Cancel, MsgResult::Cancel},
        {MsgButtons::OkCancel, MsgResult::No, MsgResult::Ok},
    };
    for (const auto& c : cases) {
        QMessageBox::StandardButton shownDefault = QMessageBox::NoButton;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            if (box->defaultButton())
                shownDefault = box->standardButton(box->defaultButton());
            QTest::keyClick(box, Qt::Key_Return);
        });
        EXPECT_EQ(ShowMessage("Do you really wish to disconnect the server", "Corvale", c.buttons, MsgIcon::Error,
                              c.asked),
                  c.result);
        // The shown default is checked only where the request was honoured, which in these cases
        // means No or Cancel.
        if (c.asked && c.asked == c.result) {
            EXPECT_EQ(shownDefault, c.asked == MsgResult::No ? QMessageBox::No : QMessageBox::Cancel);
        }
    }
    SetMessageHandler(previous);
}

TEST(HelpTest, TopicsAndContextIdsResolveInsideTheHelpFolder)
{
    TempProgramFolder folder;
    folder.Write("help/Overview/Corvale-OverView1.htm", "<html><body>Overview</body></html>");
    folder.Write("help/Pages/Ports.htm", "<html><body>Ports</body></html>");
    // Id 2010 maps to a path written with a backslash; 2020 maps to a file that does not exist.
    folder.Write("help/Map.ini", "[Map]\n2010=Pages\\Ports.htm\n2020=Pages/Missing.htm\n");
    // A file placed outside the help folder, which no topic may reach.
    folder.Write("secret.htm", "outside");
    const std::string help = folder.PathOf("help/");
    const struct {
        std::string topic;
        std::uint32_t id;
        std::string file;
    } cases[] = {
        {"Corvale.chm::/Overview\\Corvale-OverView1.htm", 0, help + "Overview/Corvale-OverView1.htm"},
        {"Overview/Corvale-OverView1.htm", 0, help + "Overview/Corvale-OverView1.htm"},
        {"Corvale.chm::/Overview/Nothing.htm", 0, ""},
        {"Corvale.chm::/../secret.htm", 0, ""},
        {"", 2010, help + "Pages/Ports.htm"},
        {"", 2020, ""},
        {"", 7, ""},
    };
    for (const auto& c : cases) {
        HelpRequest request;
        request.topic = c.topic;
        request.contextId = c.id;
        EXPECT_EQ(ResolveHelpFile(request), c.file) << c.topic << " " << c.id;
    }
    // With an index, an unmapped id opens it.
    folder.Write("help/index.htm", "<html><body>Index</body></html>");
    HelpRequest unmapped;
    unmapped.contextId = 7;
    // Once index.htm exists, the unmapped id 7 resolves to it instead of to nothing.
    EXPECT_EQ(ResolveHelpFile(unmapped), help + "index.htm");
}

TEST(HelpTest, TheHelpWindowShowsTheTopic)
{
    TempProgramFolder folder;
    folder.Write("help/Overview/Corvale-OverView1.htm", "<html><body><p>Corvale overview</p></body></html>");
    HelpWindow window;
    HelpRequest request;
    request.topic = "Corvale.chm::/Overview\\Corvale-OverView1.htm";
    ASSERT_TRUE(window.Show(request));
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.CurrentFile().toStdString(), folder.PathOf("help/Overview/Corvale-OverView1.htm"));
    EXPECT_TRUE(window.Browser()->toPlainText().contains("Corvale overview"));
    request.topic = "Corvale.chm::/Missing.htm";
    // A topic that does not exist makes Show return false.
    EXPECT_FALSE(window.Show(request));
    // Esc in the topic closes the window.
    QTest::keyClick(window.Browser(), Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
}

// A dialog that asks for its topic on F1, as the program's dialogs do.
class HelpAskingDialog : public QDialog {
public:
    using QDialog::QDialog;

protected:
    // F1 asks for the dialog's topic; every other key keeps QDialog's handling, so Escape still
    // closes the dialog.
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_F1)
            ShowHelpTopic("Corvale.chm::/Dialogs\\Modules.htm");
        else
            QDialog::keyPressEvent(event);
    }
};

// Runs `dialog` modally as the program does; `whileShown` acts while it
// runs, and the dialog is closed after it in any case.
void RunModal(QDialog& dialog, const std::function<void()>& whileShown)
{
    // The dialog is the timer's context, and the lambda runs once exec's loop is running; reject
    // then ends exec after whileShown returns.
    QTimer::singleShot(0, &dialog, [&] {
        whileShown();
        dialog.reject();
    });
    dialog.exec();
}

// Returns the first visible HelpWindow among the top-level widgets, or null if none is shown.
HelpWindow* ShownHelpWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* help = qobject_cast<HelpWindow*>(widget); help && help->isVisible())
            return help;
    return nullptr;
}

// Modules, then Add, then F1: the topic comes up above the dialog that asked
// for it, and it is read (a word picked with the mouse), scrolled and closed
// while the dialogs wait; it stays open, usable, as they close.
TEST(HelpTest, TheHelpWindowTakesInputAboveTheModalDialogsItIsOpenedFrom)
{
    TempProgramFolder folder;
    std::string topic = "<html><body><p>Modules help</p>";
    // Three hundred paragraphs make the topic taller than the window, so Page Down has somewhere
    // to scroll.
    for (int line = 0; line < 300; ++line)
        topic += "<p>Line " + std::to_string(line) + "</p>";
    folder.Write("help/Dialogs/Modules.htm", topic + "</body></html>");
    const HelpHandler previous = SetHelpHandler({});
    InstallHelpWindow();
    QWidget console;
    console.show();

    QPointer<HelpWindow> help;
    auto scrolled = [&] { return help->Browser()->verticalScrollBar()->value(); };
    // Input reaches the window through the window system, where a modal
    // dialog's block applies.
    auto pageDown = [&] {
        // Returns true only if the key actually moved the scroll bar, which shows the window took
        // the input.
        const int before = scrolled();
        QTest::keyClick(help->windowHandle(), Qt::Key_PageDown);
        return scrolled() > before;
    };
    HelpAskingDialog modules(&console);
    RunModal(modules, [&] {
        HelpAskingDialog add(&modules);
        RunModal(add, [&] {
            QTest::keyClick(add.windowHandle(), Qt::Key_F1);
            help = ShownHelpWindow();
            ASSERT_NE(help, nullptr);
            // The help window is made transient for the dialog that asked for it.
            EXPECT_EQ(help->windowHandle()->transientParent(), add.windowHandle());
            // The topic's first word.
            QTest::mouseDClick(help->windowHandle(), Qt::LeftButton, {},
                               help->Browser()->viewport()->mapTo(help, QPoint(12, 10)));
            EXPECT_EQ(help->Browser()->textCursor().selectedText(), "Modules");
            EXPECT_TRUE(pageDown());
            QTest::keyClick(help->windowHandle(), Qt::Key_Escape);
            // After Escape the window is either deleted or hidden.
            EXPECT_TRUE(!help || !help->isVisible());
            // Opened again, it is left open as Add closes.
            QTest::keyClick(add.windowHandle(), Qt::Key_F1);
            help = ShownHelpWindow();
        });
        ASSERT_NE(help, nullptr);
        EXPECT_TRUE(help->isVisible());
        // Once Add has closed, the still-open help window is parented to Modules instead.
        EXPECT_EQ(help->windowHandle()->transientParent(), modules.windowHandle());
        EXPECT_TRUE(pageDown());
    });
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    // With every dialog closed, the help window has no transient parent and still scrolls.
    EXPECT_EQ(help->windowHandle()->transientParent(), nullptr);
    EXPECT_TRUE(pageDown());
    delete help.data();
    SetHelpHandler(previous);
}

TEST(HelpTest, WithoutAHandlerNoHelpIsShown)
{
    const HelpHandler previous = SetHelpHandler({});
    // With no help handler set, both topic and context requests return false.
    EXPECT_FALSE(ShowHelpTopic("Corvale.chm::/Overview\\Corvale-OverView1.htm"));
    EXPECT_FALSE(ShowHelpContext("Corvale.chm", 1));
    SetHelpHandler(previous);
}

}  // namespace
}  // namespace corvale::test::services_test
