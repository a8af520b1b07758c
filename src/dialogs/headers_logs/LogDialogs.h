#pragma once

#include "frame/SettingsDialog.h"

#include <cstdint>
#include <string>

namespace corvale {

// What tells the transfer log dialog and the cookie log dialog apart: one
// design, one text box for one single-valued directive of the scope.
struct LogFileForm {
    const char* formName;
    const char* caption;  // the form's and its tab's
    const char* labelName;
    const char* labelCaption;
    const char* boxName;
    const char* key;
    std::uint32_t help;
    bool escapeCancels;
    // Tab goes OK, the box, Apply, Cancel; else the box, OK, Cancel, Apply.
    bool okFirstInTabOrder;
};

// The scope's first line of the form's directive, in a path box: the log's
// file or piped program as Apache reads it; blanks or an empty box delete
// the line.
class LogFileDialog : public SettingsDialog {
public:
    LogFileDialog(const LogFileForm& form, const DialogHost& host, QWidget* parent);
};

// "Transfer Log" (`frmTransferLog`): TransferLog.
class TransferLogDialog : public LogFileDialog {
public:
    explicit TransferLogDialog(const DialogHost& host, QWidget* parent = nullptr);
};

// "Cookie Log" (`frmCookieLog`): CookieLog.
class CookieLogDialog : public LogFileDialog {
public:
    explicit CookieLogDialog(const DialogHost& host, QWidget* parent = nullptr);
};

// "Error Log" (`frmErrorLog`): ErrorLog, to a file or to the system log
// ("syslog:" and a facility), and LogLevel.
class ErrorLogDialog : public SettingsDialog {
public:
    explicit ErrorLogDialog(const DialogHost& host, QWidget* parent = nullptr);
};

// True when the value names the system log: its first seven characters are
// "syslog:" in any letter case.
bool NamesSystemLog(const std::string& value);

}  // namespace corvale
