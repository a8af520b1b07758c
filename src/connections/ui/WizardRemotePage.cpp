#include "connections/ui/WizardRemotePage.h"

#include "connections/WizardRecord.h"
#include "platform/TextUtil.h"

#include <QEvent>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace corvale {

namespace {

QLineEdit* AddBox(QWidget* page, QFormLayout* form, const char* objectName, const QString& label)
{
    auto* box = new QLineEdit(page);
    box->setObjectName(QString::fromLatin1(objectName));
    form->addRow(label, box);
    return box;
}

bool Blank(const QLineEdit* box)
{
    return Trim(box->text().toStdString()).empty();
}

}  // namespace

WizardRemotePage::WizardRemotePage(WizardRecord& record, QWidget* parent) : WizardPage(record, "frmRemote", parent)
{
    Caption()->setText(QStringLiteral("FTP Server Properties"));
    Description()->setText(QStringLiteral(
        "FTP Server Properties determine the connection parameters and config file location of the remote host."));
    AddText("Label1", QStringLiteral("Specify the FTP server host name, port, user name, password and remote "
                                     "directory path where the httpd.conf file is located:"));

    auto* form = new QFormLayout;
    m_txtRemoteHost = AddBox(this, form, "txtRemoteHost", QStringLiteral("Remote Host : "));
    m_txtPort = AddBox(this, form, "txtPort", QStringLiteral("Port Number :"));
    m_txtUsername = AddBox(this, form, "txtUsername", QStringLiteral("User Name :"));
    m_txtPassword = AddBox(this, form, "txtPassword", QStringLiteral("Password :"));
    m_txtFolder = AddBox(this, form, "txtFolder", QStringLiteral("Remote Directory:"));
    Body()->addLayout(form);
    Body()->addStretch(1);
    // The port is neither shown nor edited; the box keeps what it was given.
    form->setRowVisible(m_txtPort, false);
    m_txtPassword->setEchoMode(QLineEdit::Password);
    m_txtPassword->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    m_txtFolder->installEventFilter(this);

    auto* back = AddButton("cmdBack", QStringLiteral("< Back"));
    m_cmdNext = AddButton("cmdNext", QStringLiteral("&Next >"));
    m_cmdNext->setDefault(true);
    auto* cancel = AddButton("CmdCancel", QStringLiteral("Cancel"));

    m_cmdNext->setEnabled(false);
    if (Trim(m_record.wizardPortNumber).empty())
        m_record.wizardPortNumber = "21";
    if (Trim(m_record.wizardRemoteFolder).empty())
        m_record.wizardRemoteFolder = "/";
    m_txtRemoteHost->setText(QString::fromStdString(m_record.wizardRemoteHost));
    m_txtUsername->setText(QString::fromStdString(m_record.wizardUserName));
    m_txtPort->setText(QString::fromStdString(m_record.wizardPortNumber));
    m_txtPassword->setText(QString::fromStdString(m_record.wizardPassword));
    m_txtFolder->setText(QString::fromStdString(m_record.wizardRemoteFolder));
    UpdateNext();

    for (QLineEdit* box : {m_txtRemoteHost, m_txtPort, m_txtUsername, m_txtFolder})
        connect(box, &QLineEdit::textChanged, this, &WizardRemotePage::UpdateNext);
    connect(m_cmdNext, &QPushButton::clicked, this, [this] {
        StoreFields();
        CloseTo(WizardStep::Connecting);
    });
    connect(back, &QPushButton::clicked, this, [this] {
        StoreFields();
        CloseTo(WizardStep::Connect);
    });
    connect(cancel, &QPushButton::clicked, this, &WizardRemotePage::Cancel);
}

void WizardRemotePage::Prepare()
{
    m_txtRemoteHost->clear();
    m_txtUsername->clear();
    m_txtPassword->clear();
    m_txtFolder->setText(QStringLiteral("/"));
    m_txtPort->setText(QStringLiteral("21"));
}

void WizardRemotePage::UpdateNext()
{
    m_cmdNext->setEnabled(!Blank(m_txtRemoteHost) && !Blank(m_txtPort) && !Blank(m_txtUsername) &&
                          !Blank(m_txtFolder));
}

void WizardRemotePage::StoreFields()
{
    m_record.wizardRemoteHost = m_txtRemoteHost->text().toStdString();
    m_record.wizardUserName = m_txtUsername->text().toStdString();
    m_record.wizardPassword = m_txtPassword->text().toStdString();
    m_record.wizardPortNumber = m_txtPort->text().toStdString();
    m_record.wizardRemoteFolder = m_txtFolder->text().toStdString();
}

bool WizardRemotePage::eventFilter(QObject* watched, QEvent* event)
{
    // The folder's text is selected when the box gains the focus, after the
    // box's own handling has placed the cursor.
    if (watched == m_txtFolder && event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, m_txtFolder, &QLineEdit::selectAll);
    return WizardPage::eventFilter(watched, event);
}

}  // namespace corvale
