#pragma once

#include "dialogs/headers_logs/LogFormatTree.h"
#include "frame/SettingsDialog.h"

#include <memory>
#include <string>

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace corvale {

// "Custom Log" (`frmCustomLog`): the scope's own CustomLog lines (a log file
// and a format or a format's nickname) and LogFormat lines (a format and its
// nickname), a format composed by typing or with the specifier tree. Rows
// reach the file only through Apply or OK; a loaded row keeps its line as it
// is (escaped quotes, a piped command, a condition) unless it is removed.
class CustomLogDialog : public SettingsDialog {
public:
    explicit CustomLogDialog(const DialogHost& host, QWidget* parent = nullptr);
    ~CustomLogDialog() override;

    LogFormatTree& Specifiers() { return *m_specifiers; }

protected:
    void LoadUndeclared() override;
    void Applied(ApplyOutcome outcome) override;

private:
    // Custom Log tab.
    void ShowCustomLogRow();
    void MatchFormatKind(const std::string& format);
    void OfferStored(std::int16_t parameter);
    // The list has a log of that path (as Apache reads the row's) and
    // format, each trimmed, in any letter case.
    bool ListsLog(const std::string& path, const std::string& format) const;
    // Save would add a log: the fields hold a path and a format the list
    // does not have.
    bool LogChanges() const;
    // The row Save adds from the fields; false when they hold none or a
    // row the list has.
    bool CustomLogEntered(ListViewRow& row);
    void ClearCustomLog();
    // Log Format tab.
    void ShowFormatRow();
    // The format row with that nickname (trimmed, any letter case).
    QTreeWidgetItem* FormatRowNamed(const std::string& nickname) const;
    // Save would change a row: the format of the row with the nickname
    // typed, or a new row for a format that is not blank.
    bool FormatChanges() const;
    // The row Save adds from the fields; false when a row with that
    // nickname took the format instead, or the format is blank.
    bool FormatEntered(ListViewRow& row);
    void ClearFormat();
    bool ByteCountsAllowed();

    // Custom Log tab.
    QLineEdit* txtLogFilePath;
    QRadioButton* optFormat;
    QRadioButton* optFormatName;
    QComboBox* cmbLogFormat;
    QPushButton* cmdAddCustomLog;
    QTreeWidget* lstvCustomLogs;
    // Log Format tab.
    QTreeWidget* lstvLogFormats;
    QLineEdit* txtLogFormat;
    QLineEdit* txtFormatName;
    std::unique_ptr<LogFormatTree> m_specifiers;
};

// A LogFormat parameter as the format box shows it: what Apache reads from
// it (UnquotedParameter).
std::string FormatAsShown(const std::string& stored);
// What the format box holds, as a LogFormat parameter: trimmed and quoted
// by the one rule (QuotedParameter), so Apache reads back exactly what was
// shown.
std::string FormatAsStored(const std::string& shown);
// A log file path as a CustomLog parameter: trimmed and quoted by the one
// rule (a folder name with a blank, a piped command stay one parameter).
std::string LogPathAsStored(const std::string& typed);

}  // namespace corvale
