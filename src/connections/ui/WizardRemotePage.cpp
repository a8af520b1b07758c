/*
 * Collects the FTP details for a remote configuration file and writes them into the wizard record.
 * The constructor first writes defaults into the record where it is blank: kDefaultFtpPort for the
 * port and "/" for the folder. It then loads the record into the boxes and wires the signals. Next
 * and Back both copy every box into the record before closing, so the record always holds what was
 * typed. Each show replaces the hidden port with the one NewServerFtpPort gives for the current
 * server name and refreshes the sentence about it. Next is enabled only while the host, port, user
 * and folder boxes hold non-blank text, so the password may be empty.
 */
#include "connections/ui/WizardRemotePage.h"

#include "connections/ServerName.h"
#include "connections/WizardRecord.h"
#include "frame/FormBuilding.h"
#include "platform/ProgramFolder.h"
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

bool Blank(const QLineEdit* box)
{
    // The text is trimmed first, so a box holding only spaces counts as blank.
    return Trim(box->text().toStdString()).empty();
}

}  // namespace

WizardRemotePage::WizardRemotePage(WizardRecord& record, QWidget* parent) : WizardPage(record, "frmRemote", parent)
{
    SetHeading(QStringLiteral("FTP Server Properties"),
               QStringLiteral("FTP Server Properties determine the connection parameters and config file location "
                              "of the remote host."));
    AddText(Make<QLabel>(this, "Label1",
                         QStringLiteral("Specify the FTP server host name, user name, password and remote "
                                        "directory path where the httpd.conf file is located:")));

    auto* form = new QFormLayout;
    txtRemoteHost = Make<QLineEdit>(this, "txtRemoteHost");
    form->addRow(QStringLiteral("Remote Host : "), txtRemoteHost);
    txtPort = Make<QLineEdit>(this, "txtPort");
    form->addRow(QStringLiteral("Port Number :"), txtPort);
    txtUsername = Make<QLineEdit>(this, "txtUsername");
    form->addRow(QStringLiteral("User Name :"), txtUsername);
    txtPassword = Make<QLineEdit>(this, "txtPassword");
    form->addRow(QStringLiteral("Password :"), txtPassword);
    txtFolder = Make<QLineEdit>(this, "txtFolder");
    form->addRow(QStringLiteral("Remote Directory:"), txtFolder);
    Body()->addLayout(form);
    lblPort = AddText(Make<QLabel>(this, "lblPort"));
    Body()->addStretch(1);
    // The port is neither shown nor edited; the box keeps what it was given.
    form->setRowVisible(txtPort, false);
    txtPassword->setEchoMode(QLineEdit::Password);
    txtPassword->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    // This lets eventFilter see the folder box's focus events.
    txtFolder->installEventFilter(this);

    auto* back = AddButton(FormButton(this, "cmdBack", QStringLiteral("< Back")));
    cmdNext = AddButton(FormButton(this, "cmdNext", QStringLiteral("&Next >")));
    cmdNext->setDefault(true);
    auto* cancel = AddButton(FormButton(this, "CmdCancel", QStringLiteral("Cancel")));

    cmdNext->setEnabled(false);
    // Defaults go into the record itself, not only into the boxes, so the record holds them even
    // if the page never stores.
    if (Trim(m_record.wizardPortNumber).empty())
        m_record.wizardPortNumber = kDefaultFtpPort;
    if (Trim(m_record.wizardRemoteFolder).empty())
        m_record.wizardRemoteFolder = "/";
    txtRemoteHost->setText(QString::fromStdString(m_record.wizardRemoteHost));
    txtUsername->setText(QString::fromStdString(m_record.wizardUserName));
    txtPort->setText(QString::fromStdString(m_record.wizardPortNumber));
    txtPassword->setText(QString::fromStdString(m_record.wizardPassword));
    txtFolder->setText(QString::fromStdString(m_record.wizardRemoteFolder));
    // Told from the start, so the page is made at the size it shows at.
    TellPort();
    UpdateNext();

    // The password is left out because it does not decide whether Next is enabled.
    for (QLineEdit* box : {txtRemoteHost, txtPort, txtUsername, txtFolder})
        connect(box, &QLineEdit::textChanged, this, &WizardRemotePage::UpdateNext);
    connect(cmdNext, &QPushButton::clicked, this, [this] {
        // Fields are stored before closing, because CloseTo ends the page's modal run.
        StoreFields();
        CloseTo(WizardStep::Connecting);
    });
    connect(back, &QPushButton::clicked, this, [this] {
        // Going back also stores the fields, so what was typed is still in the record afterwards.
        StoreFields();
        CloseTo(WizardStep::Connect);
    });
    connect(cancel, &QPushButton::clicked, this, &WizardRemotePage::Cancel);
}

void WizardRemotePage::Prepare()
{
    // Only the boxes are reset, not the record. Each change fires textChanged, so UpdateNext
    // reruns and Next turns off with the host blank.
    txtRemoteHost->clear();
    txtUsername->clear();
    txtPassword->clear();
    txtFolder->setText(QStringLiteral("/"));
    txtPort->setText(QString::fromLatin1(kDefaultFtpPort));
}

void WizardRemotePage::showEvent(QShowEvent* event)
{
    WizardPage::showEvent(event);
    // The port follows the server's name, which may have changed since the
    // page was prepared or last shown.
    txtPort->setText(QString::fromStdString(NewServerFtpPort(m_record.wizardServerName, IniPath())));
    // The sentence is rebuilt after the port changes so it names the new value.
    TellPort();
}

void WizardRemotePage::TellPort()
{
    // The placeholder %1 takes the box's current text, so with the default port it reads "FTP port
    // 21".
    lblPort->setText(QStringLiteral("The server is reached on FTP port %1. A server on another port is given its "
                                    "port before it is added: in Corvale.ini in the program folder, a section "
                                    "named exactly as the server, holding PORT_NUMBER=<port>.")
                         .arg(txtPort->text()));
}

void WizardRemotePage::UpdateNext()
{
    // The password is not tested, so Next is available with an empty password.
    cmdNext->setEnabled(!Blank(txtRemoteHost) && !Blank(txtPort) && !Blank(txtUsername) &&
                          !Blank(txtFolder));
}

void WizardRemotePage::StoreFields()
{
    m_record.wizardRemoteHost = txtRemoteHost->text().toStdString();
    m_record.wizardUserName = txtUsername->text().toStdString();
    m_record.wizardPassword = txtPassword->text().toStdString();
    m_record.wizardPortNumber = txtPort->text().toStdString();
    m_record.wizardRemoteFolder = txtFolder->text().toStdString();
}

bool WizardRemotePage::eventFilter(QObject* watched, QEvent* event)
{
    // The folder's text is selected when the box gains the focus, after the
    // box's own handling has placed the cursor.
    if (watched == txtFolder && event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, txtFolder, &QLineEdit::selectAll);
    // The base result is returned, so this filter never consumes the event and the box still
    // handles its focus normally.
    return WizardPage::eventFilter(watched, event);
}

}  // namespace corvale
