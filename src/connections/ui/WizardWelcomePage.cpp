/*
 * Builds the wizard's first page in one of two forms, chosen by the record's upload mode, which
 * the constructor reads once. It always clears connectFailed in the record. Without upload mode it
 * shows the welcome text, hides the output box and returns early. In upload mode it runs
 * RunUploadSyntaxCheck synchronously during construction and keeps the runner in m_runner for the
 * page's lifetime. OnNext then sends a welcome page to Connect. An upload page goes to Connecting
 * only when ConfirmUploadAfterCheck accepts the output shown, and otherwise ends the chain.
 */
#include "connections/ui/WizardWelcomePage.h"

#include "connections/CommandRunner.h"
#include "connections/SyntaxCheck.h"
#include "connections/WizardRecord.h"
#include "frame/FormBuilding.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvale {

WizardWelcomePage::WizardWelcomePage(WizardRecord& record, QWidget* parent) : WizardPage(record, "frmWelcome", parent)
{
    const bool upload = m_record.uploadMode;
    // Cleared each time the page is built, so a failure from an earlier run does not carry over.
    m_record.connectFailed = false;

    QLabel* label3 = AddText(Make<QLabel>(this, "Label3"));
    txtOutputs = Make<QPlainTextEdit>(this, "txtOutputs");
    txtOutputs->setReadOnly(true);
    // Apache's messages name long paths: each line is shown whole, wrapped
    // where it does not fit, even inside a path.
    txtOutputs->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    txtOutputs->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    Body()->addWidget(txtOutputs, 1);
    QLabel* label1 = AddText(Make<QLabel>(this, "Label1", QStringLiteral("Click Next to continue.")));

    auto* next = AddButton(FormButton(this, "cmdNext", QStringLiteral("&Next >")));
    next->setDefault(true);
    auto* cancel = AddButton(FormButton(this, "CmdCancel", QStringLiteral("Cancel")));
    connect(next, &QPushButton::clicked, this, &WizardWelcomePage::OnNext);
    connect(cancel, &QPushButton::clicked, this, &WizardWelcomePage::Cancel);

    if (!upload) {
        SetHeading(
            QStringLiteral("Welcome to Corvale connection wizard"),
            QStringLiteral("This wizard will help you configure new connections to Apache server config files."));
        label3->setText(QStringLiteral(
            "This Corvale connection wizard will guide you through the necessary steps in configuring and "
            "connecting to Apache server config file."));
        // The description stands lower on the welcome page.
        Body()->insertSpacing(0, 48);
        txtOutputs->hide();
        // The hidden box's stretch is dropped, so the trailing stretch added next takes the spare
        // height.
        Body()->setStretch(Body()->indexOf(txtOutputs), 0);
        Body()->addStretch(1);
        return;
    }

    SetHeading(QString::fromLatin1(UploadWelcomeTexts::kCaption),
               QString::fromLatin1(UploadWelcomeTexts::kLabel2));
    label3->setText(QString::fromLatin1(UploadWelcomeTexts::kLabel3));
    label1->setText(QString::fromLatin1(UploadWelcomeTexts::kLabel1));
    // The upload form needs a larger minimum size to show the checker output.
    setMinimumSize(560, 420);

    // The check runs before the page shows, so it opens with the whole output.
    m_runner = std::make_unique<CommandRunner>();
    const std::string output = RunUploadSyntaxCheck(m_record, *m_runner);
    // The explicit length keeps the whole output, and it is decoded with the platform's local
    // 8-bit encoding.
    txtOutputs->setPlainText(QString::fromLocal8Bit(output.data(), static_cast<qsizetype>(output.size())));
    // Moving the cursor to the end scrolls the box to the last lines of the output.
    txtOutputs->moveCursor(QTextCursor::End);
}

// The destructor is defined here, where CommandRunner is complete, as the unique_ptr member
// requires, because the header only forward-declares it.
WizardWelcomePage::~WizardWelcomePage() = default;

void WizardWelcomePage::OnNext()
{
    if (!m_record.uploadMode) {
        CloseTo(WizardStep::Connect);
        return;
    }
    const std::string output = txtOutputs->toPlainText().toStdString();
    // The page closes as cancelled before the question is asked. A positive answer calls CloseTo
    // again, which overwrites both the step and the dialog result with Connecting.
    CloseTo(WizardStep::End);
    if (ConfirmUploadAfterCheck(output))
        CloseTo(WizardStep::Connecting);
}

}  // namespace corvale
