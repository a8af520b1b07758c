#include "dialogs/headers_logs/LogDialogs.h"

#include "dialogs/headers_logs/HelpIds.h"
#include "frame/FormBuilding.h"
#include "frame/TextBytes.h"
#include "platform/TextUtil.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace corvale {

namespace {

constexpr const char* kSystemLogPrefix = "syslog:";

const LogFileForm kTransferLogForm{"frmTransferLog", "Transfer Log", "lblTLogToFile", "Log To File:",
                                   "txtTransferLogToFile", "TransferLog", help::kTransferLog, true, false};
const LogFileForm kCookieLogForm{"frmCookieLog", "Cookie Log", "lblCookieFile", "Cookie file:",
                                 "txtCookieFile", "CookieLog", help::kCookieLog, false, true};

}  // namespace

bool NamesSystemLog(const std::string& value)
{
    return ToUpper(Trim(value).substr(0, 7)) == "SYSLOG:";
}

LogFileDialog::LogFileDialog(const LogFileForm& form, const DialogHost& host, QWidget* parent)
    : SettingsDialog(host, parent)
{
    setObjectName(form.formName);
    DeclareFormHelp(form.help);
    setWindowTitle(form.caption);
    auto* tabs = Make<QTabWidget>(this, "SSTab1");
    auto* page = new QWidget(tabs);
    tabs->addTab(page, form.caption);
    auto* label = Make<QLabel>(page, form.labelName, form.labelCaption);
    auto* file = Make<QLineEdit>(page, form.boxName);
    file->setMinimumWidth(400);
    auto* grid = new QGridLayout(page);
    grid->addWidget(label, 0, 0);
    grid->addWidget(file, 0, 1);
    grid->setRowStretch(1, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    QPushButton* cmdOk = nullptr;
    QPushButton* CmdCancel = nullptr;
    QPushButton* cmdApply = nullptr;
    layout->addLayout(OkCancelApplyRow(this, cmdOk, CmdCancel, cmdApply));

    DeclarePath(file, form.key, {.label = label, .help = form.help});
    BindButtons(cmdOk, CmdCancel, cmdApply);
    if (form.okFirstInTabOrder)
        DeclareTabOrder({cmdOk, file, cmdApply, CmdCancel});
    else
        DeclareTabOrder({file, cmdOk, CmdCancel, cmdApply});
    if (!form.escapeCancels)
        KeepOpenOnEscape();
}

TransferLogDialog::TransferLogDialog(const DialogHost& host, QWidget* parent)
    : LogFileDialog(kTransferLogForm, host, parent)
{
}

CookieLogDialog::CookieLogDialog(const DialogHost& host, QWidget* parent) : LogFileDialog(kCookieLogForm, host, parent)
{
}

ErrorLogDialog::ErrorLogDialog(const DialogHost& host, QWidget* parent) : SettingsDialog(host, parent)
{
    setObjectName("frmErrorLog");
    DeclareFormHelp(help::kErrorLog);
    setWindowTitle("Error Log");
    auto* sstIcons = Make<QTabWidget>(this, "sstIcons");
    auto* page = new QWidget(sstIcons);
    sstIcons->addTab(page, "Error Log");
    auto* optFileLog = Make<QRadioButton>(page, "optFileLog", "Use File Log");
    auto* optSystemLog = Make<QRadioButton>(page, "optSystemLog", "Use System Log");
    auto* group = new QButtonGroup(this);
    group->addButton(optFileLog);
    group->addButton(optSystemLog);
    auto* lblErrorLogToFile = Make<QLabel>(page, "lblErrorLogToFile", "File Name:");
    auto* txtErrorLogToFile = Make<QLineEdit>(page, "txtErrorLogToFile");
    txtErrorLogToFile->setMinimumWidth(300);
    auto* lblLogLevel = Make<QLabel>(page, "lblLogLevel", "Log Level:");
    auto* cmbLogLevel = Make<QComboBox>(page, "cmbLogLevel");
    cmbLogLevel->addItems({"emerg", "alert", "crit", "error", "warn", "notice", "info", "debug"});
    cmbLogLevel->setCurrentIndex(-1);

    auto* grid = new QGridLayout(page);
    auto* options = new QHBoxLayout;
    options->addWidget(optFileLog);
    options->addWidget(optSystemLog);
    options->addStretch();
    grid->addLayout(options, 0, 0, 1, 2);
    grid->addWidget(lblErrorLogToFile, 1, 0);
    grid->addWidget(txtErrorLogToFile, 1, 1);
    grid->addWidget(lblLogLevel, 2, 0);
    grid->addWidget(cmbLogLevel, 2, 1, Qt::AlignLeft);
    grid->setRowStretch(3, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(sstIcons);
    QPushButton* cmdOk = nullptr;
    QPushButton* CmdCancel = nullptr;
    QPushButton* cmdApply = nullptr;
    layout->addLayout(OkCancelApplyRow(this, cmdOk, CmdCancel, cmdApply));

    // The box is a path box (a file, a pipe or the system log): it shows the
    // target as Apache reads it and writes it as every path box does. With
    // the system log chosen, a facility typed without its prefix is stored
    // with it, and an empty box as the prefix alone.
    DeclareValue({{txtErrorLogToFile, "ErrorLog", {.label = lblErrorLogToFile, .help = help::kErrorLog}}, optFileLog,
                  optSystemLog},
                 {.show =
                      [txtErrorLogToFile, optFileLog, optSystemLog, lblErrorLogToFile](const ValueStore& now) {
                          SetControlText(txtErrorLogToFile, ValueShown(Trim(now.Read("ErrorLog").value_or(""))));
                          const bool system = NamesSystemLog(ControlText(txtErrorLogToFile));
                          (system ? optSystemLog : optFileLog)->setChecked(true);
                          lblErrorLogToFile->setText(system ? "System Log" : "File Name");
                      },
                  .compose = [txtErrorLogToFile, optSystemLog](const ValueStore& now) {
                      std::string typed = ControlText(txtErrorLogToFile);
                      if (optSystemLog->isChecked()) {
                          const std::string meant = OneWordMeant(typed);
                          if (!NamesSystemLog(meant))
                              typed = OneWordTyped(kSystemLogPrefix + meant);
                      }
                      const std::string held = Trim(now.Read("ErrorLog").value_or(""));
                      return std::optional<ComposedValues>({{"ErrorLog", PathParameter(typed, held)}});
                  }});
    DeclareChoice(cmbLogLevel, "LogLevel", {.label = lblLogLevel, .help = help::kErrorLog});
    BindButtons(cmdOk, CmdCancel, cmdApply);
    DeclareTabOrder({optFileLog, optSystemLog, txtErrorLogToFile, cmbLogLevel, cmdOk, cmdApply, CmdCancel});

    OnChosen(optFileLog, [txtErrorLogToFile] { txtErrorLogToFile->clear(); });
    OnChosen(optSystemLog, [txtErrorLogToFile] { txtErrorLogToFile->setText(QString::fromLatin1(kSystemLogPrefix)); });
}

}  // namespace corvale
