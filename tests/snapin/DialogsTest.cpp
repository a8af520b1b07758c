/*
 * Tests of the snap-in's dialogs: the New prompt, the About box and the message prompt. A prompt
 * runs its own modal loop, so AskAndDrive reaches it through a zero-delay timer that checks its
 * starting state and then drives it, while a ten-second timer closes a prompt left open and counts
 * that as a failure. MessageScript records the message boxes a test causes. The About box cases
 * check the title and build labels taken from the version string, and check that the company label
 * opens the address given in the comments field.
 */
#include "support/FormControls.h"
#include "support/MessageScript.h"
#include "support/TabRound.h"

#include "snapin/AboutDialog.h"
#include "snapin/MessagePrompt.h"
#include "snapin/NewNodePrompt.h"

#include <QApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace corvale::dialogs_test {
namespace {

using test::ControlOf;
using test::MessageScript;

// Shows a fresh prompt modally and drives it once its modal display runs; a
// prompt that the driving left open is closed after a while, as a failure.
NamePromptAnswer AskAndDrive(const std::function<void(NewNodePrompt&)>& drive)
{
    // Both timers use guard as their context, so once Ask returns and guard is destroyed, the
    // pending ten-second timer is dropped and cannot fire during a later test.
    QObject guard;
    // A zero delay runs on the first pass of the event loop, which is the one inside Ask's modal
    // display, so the active modal widget is the prompt.
    QTimer::singleShot(0, &guard, [&] {
        auto* prompt = dynamic_cast<NewNodePrompt*>(QApplication::activeModalWidget());
        if (!prompt) {
            ADD_FAILURE() << "no prompt shown";
            return;
        }
        EXPECT_EQ(prompt->windowTitle(), "New Location");
        EXPECT_EQ(ControlOf<QLabel>(*prompt, "lblNodeType")->text(), "Location Name:");
        EXPECT_TRUE(ControlOf<QLineEdit>(*prompt, "txtNewItemValue")->text().isEmpty());
        EXPECT_FALSE(prompt->WasAccepted());
        drive(*prompt);
    });
    QTimer::singleShot(10000, &guard, [] {
        ADD_FAILURE() << "the prompt stayed open";
        if (QWidget* open = QApplication::activeModalWidget())
            open->close();
    });
    // Blocks until the prompt closes, by the drive callback or by the watchdog.
    return NewNodePrompt::Ask("New Location", "Location Name:");
}

TEST(NewNodePrompt, ClosedByOkCancelEscOrTheCloseBox)
{
    struct Case {
        const char* what;
        const char* typed;
        std::function<void(NewNodePrompt&)> close;
        bool pressedOk;
    };
    const auto click = [](const char* button) {
        return [button](NewNodePrompt& prompt) { ControlOf<QPushButton>(prompt, button)->click(); };
    };
    // The texts are kept untrimmed, so "  /status 2 " comes back with its blanks. A text of blanks
    // alone passes OK, unlike an empty one (see the next test).
    const Case cases[] = {
        {"OK keeps the text as typed", "  /status 2 ", click("cmdOk"), true},
        {"Enter presses OK", "/x", [](NewNodePrompt& p) { QTest::keyClick(ControlOf<QLineEdit>(p, "txtNewItemValue"), Qt::Key_Return); },
         true},
        {"OK with blanks only is accepted here", "   ", click("cmdOk"), true},
        {"Cancel", "/x", click("CmdCancel"), false},
        {"Esc", "/x", [](NewNodePrompt& p) { QTest::keyClick(ControlOf<QLineEdit>(p, "txtNewItemValue"), Qt::Key_Escape); },
         false},
        {"the close box", "/x", [](NewNodePrompt& p) { p.close(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MessageScript messages;
        const NamePromptAnswer answer = AskAndDrive([&](NewNodePrompt& prompt) {
            QTest::keyClicks(ControlOf<QLineEdit>(prompt, "txtNewItemValue"), c.typed);
            c.close(prompt);
        });
        EXPECT_EQ(answer.pressedOk, c.pressedOk);
        // The typed text is returned even when the prompt was closed without OK.
        EXPECT_EQ(answer.text, c.typed);
        EXPECT_TRUE(messages.Asked().empty());
    }
}

TEST(NewNodePrompt, OkWithAnEmptyTextAsksForANameAndStaysOpen)
{
    MessageScript messages;
    const NamePromptAnswer answer = AskAndDrive([&](NewNodePrompt& prompt) {
        ControlOf<QPushButton>(prompt, "cmdOk")->click();
        // The empty-name message was shown and dismissed inside the click, so the prompt is still
        // open and the drive goes on in the same callback.
        EXPECT_TRUE(prompt.isVisible());
        EXPECT_FALSE(prompt.WasAccepted());
        ASSERT_EQ(messages.Asked().size(), 1u);
        EXPECT_EQ(messages.Asked()[0].text, "Please Enter New Location Name");
        EXPECT_EQ(messages.Asked()[0].title, "Corvale");
        EXPECT_EQ(messages.Asked()[0].icon, MsgIcon::Information);
        QTest::keyClicks(ControlOf<QLineEdit>(prompt, "txtNewItemValue"), "/status");
        ControlOf<QPushButton>(prompt, "cmdOk")->click();
    });
    EXPECT_TRUE(answer.pressedOk);
    EXPECT_EQ(answer.text, "/status");
    // The second OK, with a name typed, asks nothing further.
    EXPECT_EQ(messages.Asked().size(), 1u);
}

// Records the addresses the desktop would open.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void Open(const QUrl& url) { opened.push_back(url); }
};

TEST(AboutBox, ShowsProductVersionBuildAndCompany)
{
    struct Case {
        const char* version;
        const char* title;
        const char* build;
    };
    const Case cases[] = {
        {"2.3.0.1305", "Corvale 2.3", "Build: 1305"},
        {" 10.12.4.7 ", "Corvale 10.12", "Build: 7"},
        // A value that cannot be read leaves its label as it was.
        {"2.3", "Corvale 2.3", ""},
        {"", "Corvale", ""},
        {"x.y.z.w", "Corvale", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        ProgramVersionInfo info;
        info.version = c.version;
        // Each showing takes a fresh box with the same texts.
        for (int showing = 0; showing < 2; ++showing) {
            AboutDialog box(info);
            EXPECT_EQ(box.windowTitle(), "About Corvale");
            EXPECT_EQ(ControlOf<QLabel>(box, "lblTitle")->text(), c.title);
            EXPECT_EQ(ControlOf<QLabel>(box, "lblBuild")->text(), c.build);
            EXPECT_EQ(ControlOf<QLabel>(box, "lblCompany")->text(), "Veltrane");
            EXPECT_EQ(ControlOf<QLabel>(box, "lblCompany")->cursor().shape(), Qt::PointingHandCursor);
            EXPECT_FALSE(ControlOf<QLabel>(box, "Label3")->text().isEmpty());
            EXPECT_FALSE(ControlOf<QLabel>(box, "lblDisclaimer")->text().isEmpty());
            EXPECT_FALSE(ControlOf<QLabel>(box, "Image1")->pixmap().isNull());
        }
    }
}

// Tab and Shift+Tab go round each dialog's controls once, in reading order.
TEST(SnapInDialogs, TabGoesRoundInReadingOrder)
{
    AboutDialog about(ProgramVersionInfo{});
    NewNodePrompt prompt;
    MessagePrompt message;
    // Each dialog is paired with the object names of its controls in the order Tab must visit
    // them. ReadingRoundFault returns an empty string when that order holds.
    const std::pair<QDialog*, std::vector<std::string>> dialogs[] = {
        {&about, {"cmdOK"}},
        {&prompt, {"txtNewItemValue", "cmdOk", "CmdCancel"}},
        {&message, {"cmdOk", "cmdClose"}},
    };
    for (const auto& [dialog, order] : dialogs) {
        dialog->show();
        EXPECT_EQ(test::ReadingRoundFault(*dialog, order), "") << dialog->objectName().toStdString();
        dialog->hide();
    }
}

TEST(AboutBox, OkAndEscClose)
{
    const std::function<void(AboutDialog&)> closers[] = {
        [](AboutDialog& box) { ControlOf<QPushButton>(box, "cmdOK")->click(); },
        [](AboutDialog& box) { QTest::keyClick(&box, Qt::Key_Escape); },
    };
    for (const auto& close : closers) {
        AboutDialog box(ProgramVersionInfo{});
        box.show();
        ASSERT_TRUE(box.isVisible());
        close(box);
        EXPECT_FALSE(box.isVisible());
    }
}

TEST(AboutBox, TheCompanyNameOpensTheMakersAddress)
{
    UrlRecorder recorder;
    // From here on, every https address the desktop is asked to open goes to recorder's Open slot
    // instead of a browser. Open is a slot, so the moc output is included at the end of the file.
    QDesktopServices::setUrlHandler("https", &recorder, "Open");
    for (const char* address : {"https://veltrane.example/corvale", "", "   "}) {
        SCOPED_TRACE(address);
        recorder.opened.clear();
        ProgramVersionInfo info;
        info.comments = address;
        AboutDialog box(info);
        box.show();
        QTest::mouseClick(ControlOf<QLabel>(box, "lblCompany"), Qt::LeftButton);
        // The box stays open either way; an empty address opens nothing.
        EXPECT_TRUE(box.isVisible());
        // An address of blanks only counts as empty.
        if (QString(address).trimmed().isEmpty())
            EXPECT_TRUE(recorder.opened.isEmpty());
        else
            EXPECT_EQ(recorder.opened, QList<QUrl>{QUrl(address)});
    }
    // The handler points at this test's recorder, so it is removed before the recorder goes out of
    // scope.
    QDesktopServices::unsetUrlHandler("https");
}

}  // namespace
}  // namespace corvale::dialogs_test

#include "DialogsTest.moc"
