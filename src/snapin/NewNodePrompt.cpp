/*
 * Builds the name prompt of the New commands: a label bound to one text box, with OK and Cancel
 * stacked beside it. OK runs AcceptName, which refuses an empty text with a message and keeps the
 * dialog open, else marks the prompt accepted and closes it. Cancel goes through the reject
 * override, which clears the mark. Ask ties these together: a fresh prompt gets its caption and
 * label, runs modally, and its mark and text become a NamePromptAnswer.
 */
#include "snapin/NewNodePrompt.h"

#include "frame/FormBuilding.h"
#include "platform/MessageBox.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvale {

NewNodePrompt::NewNodePrompt(QWidget* parent)
    : ConsoleDialog(parent),
      lblNodeType(Make<QLabel>(this, "lblNodeType")),
      txtNewItemValue(Make<QLineEdit>(this, "txtNewItemValue"))
{
    setObjectName("frmNewNode");
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
    MakeOkCancel(this, ok, cancel);
    // The buddy lets a mnemonic in the label's text move the focus to the text box.
    lblNodeType->setBuddy(txtNewItemValue);
    ok->setDefault(true);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addStretch();
    auto* layout = new QGridLayout(this);
    // OK and Cancel stand beside the name, after it in reading order as
    // in the order Tab goes.
    layout->addWidget(lblNodeType, 0, 0);
    layout->addWidget(txtNewItemValue, 1, 0);
    // The button column spans rows 1 and 2, and row 2 alone stretches, so extra height goes below
    // the text box rather than between it and its label.
    layout->addLayout(buttons, 1, 1, 2, 1);
    layout->setRowStretch(2, 1);
    layout->setColumnMinimumWidth(0, 260);
    setSizeGripEnabled(false);

    connect(ok, &QPushButton::clicked, this, [this] { AcceptName(); });
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
    m_accepted = false;
}

void NewNodePrompt::SetPrompt(const QString& caption, const QString& label)
{
    setWindowTitle(caption);
    lblNodeType->setText(label);
}

QString NewNodePrompt::Text() const
{
    return txtNewItemValue->text();
}

void NewNodePrompt::AcceptName()
{
    // The text is not trimmed here: the command decides what a name is.
    if (txtNewItemValue->text().isEmpty()) {
        // The message is built from the caption: "New Directory" gives "Please Enter New Directory
        // Name".
        ShowMessage("Please Enter " + windowTitle().toStdString() + " Name", "Corvale", MsgButtons::Ok,
                    MsgIcon::Information);
        txtNewItemValue->setFocus();
        return;
    }
    m_accepted = true;
    accept();
}

void NewNodePrompt::reject()
{
    m_accepted = false;
    QDialog::reject();
}

NamePromptAnswer NewNodePrompt::Ask(const std::string& caption, const std::string& label, QWidget* parent)
{
    NewNodePrompt prompt(parent);
    prompt.SetPrompt(QString::fromStdString(caption), QString::fromStdString(label));
    // The exec return value is not used; WasAccepted carries the outcome.
    prompt.exec();
    // The text is returned even when cancelled; callers read pressedOk before using it.
    return NamePromptAnswer{prompt.WasAccepted(), prompt.Text().toStdString()};
}

}  // namespace corvale
