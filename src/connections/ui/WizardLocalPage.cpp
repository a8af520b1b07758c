/*
 * Asks for the path of a local config file and moves on to the transfer step only once the path
 * exists and passes the file checks. As the text changes, a name test enables Next: it accepts
 * "httpd.conf" anywhere in the path, or a file name ending in ".conf". A hint shows while a typed
 * path fails that test. The path goes into the record on both Next and Back, so returning shows it
 * again; Prepare clears the box for a new run.
 */
#include "connections/ui/WizardLocalPage.h"

#include "common/FileChecks.h"
#include "connections/WizardRecord.h"
#include "frame/FormBuilding.h"
#include "platform/MessageBox.h"
#include "platform/TextUtil.h"

#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <string_view>

namespace corvale {

WizardLocalPage::WizardLocalPage(WizardRecord& record, QWidget* parent) : WizardPage(record, "frmLocal", parent)
{
    SetHeading(QStringLiteral("Config File On Local Machine"),
               QStringLiteral("Config File On Local Machine determines the path of the config file to be "
                              "administered."));
    AddText(Make<QLabel>(this, "Label1",
                         QStringLiteral("Specify the absolute path of the config file located on this machine:")));

    auto* row = new QHBoxLayout;
    txtFilename = Make<QLineEdit>(this, "txtFilename");
    row->addWidget(txtFilename, 1);
    auto* browse = FormButton(this, "cmdBrowse", QStringLiteral("Browse..."));
    row->addWidget(browse);
    Body()->addLayout(row);
    lblNextHint = AddText(Make<QLabel>(this, "lblNextHint", QString::fromLatin1(kNextHint)));
    // Hidden until UpdateNext finds a non-blank path it rejects.
    lblNextHint->setVisible(false);
    Body()->addStretch(1);

    auto* back = AddButton(FormButton(this, "cmdBack", QStringLiteral("< Back")));
    cmdNext = AddButton(FormButton(this, "cmdNext", QStringLiteral("&Next >")));
    cmdNext->setDefault(true);
    auto* cancel = AddButton(FormButton(this, "CmdCancel", QStringLiteral("Cancel")));

    // Taken from the record, so a page made afresh shows the last path entered. This setText comes
    // before the textChanged connection, hence the explicit UpdateNext below.
    txtFilename->setText(QString::fromStdString(m_record.wizardLocalConf));
    cmdNext->setEnabled(false);
    UpdateNext();

    connect(txtFilename, &QLineEdit::textChanged, this, &WizardLocalPage::UpdateNext);
    connect(browse, &QPushButton::clicked, this, &WizardLocalPage::OnBrowse);
    connect(cmdNext, &QPushButton::clicked, this, &WizardLocalPage::OnNext);
    connect(back, &QPushButton::clicked, this, [this] {
        m_record.wizardLocalConf = txtFilename->text().toStdString();
        CloseTo(WizardStep::Connect);
    });
    connect(cancel, &QPushButton::clicked, this, &WizardLocalPage::Cancel);
}

void WizardLocalPage::Prepare()
{
    txtFilename->clear();
}

QString WizardLocalPage::BrowseFolder()
{
    const QString apache = QStringLiteral("/etc/apache2");
    // Opens in /etc/apache2 when it exists, otherwise at the filesystem root.
    return QDir(apache).exists() ? apache : QDir::rootPath();
}

QStringList WizardLocalPage::BrowseFilters()
{
    return {QStringLiteral("Apache configuration (*.conf)"), QStringLiteral("All files (*)")};
}

bool WizardLocalPage::AcceptsPath(const std::string& path)
{
    if (Trim(path).empty())
        return false;
    // A substring test: the text may stand anywhere in the path.
    if (path.find("httpd.conf") != std::string::npos)
        return true;
    // Distributions name the main file otherwise (apache2.conf): any file
    // the chooser lists as a configuration file is one.
    const std::string name = path.substr(path.rfind('/') + 1);
    constexpr std::string_view kConf = ".conf";
    return name.size() > kConf.size() && name.compare(name.size() - kConf.size(), kConf.size(), kConf) == 0;
}

void WizardLocalPage::UpdateNext()
{
    const std::string text = txtFilename->text().toStdString();
    const bool accepted = AcceptsPath(text);
    cmdNext->setEnabled(accepted);
    // A disabled Next says why, once there is a path to judge.
    lblNextHint->setVisible(!accepted && !Trim(text).empty());
}

void WizardLocalPage::OnBrowse()
{
    QFileDialog chooser(this, QStringLiteral("Connection Wizard"), BrowseFolder());
    chooser.setObjectName(QStringLiteral("dlgBrowse"));
    chooser.setFileMode(QFileDialog::ExistingFile);
    chooser.setAcceptMode(QFileDialog::AcceptOpen);
    chooser.setNameFilters(BrowseFilters());
    chooser.setOption(QFileDialog::DontUseNativeDialog);
    // A cancelled dialog, or no selection, leaves the box as it was.
    if (chooser.exec() != QDialog::Accepted || chooser.selectedFiles().isEmpty())
        return;
    const QString chosen = chooser.selectedFiles().constFirst();
    // setText fires textChanged, so UpdateNext judges the chosen path.
    if (!Trim(chosen.toStdString()).empty())
        txtFilename->setText(chosen);
}

void WizardLocalPage::OnNext()
{
    const std::string path = txtFilename->text().toStdString();
    // Existence is checked only here on Next, not while typing.
    if (!FileExists(path)) {
        ShowMessage("File Not Found! Please verify the path you entered.", "Connection Wizard", MsgButtons::Ok,
                    MsgIcon::Error);
        return;
    }
    // A FIFO or a device would hang the copy that follows, a huge file fill
    // memory: say so here, while the path can still be changed.
    if (const std::string refusal = ConfigFileRefusal(path); !refusal.empty()) {
        ShowMessage(refusal, "Connection Wizard", MsgButtons::Ok, MsgIcon::Error);
        return;
    }
    // Stored only after both checks pass.
    m_record.wizardLocalConf = path;
    CloseTo(WizardStep::Connecting);
}

}  // namespace corvale
