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
    // What the path and the format box write for a new log; throw
    // UnwritableValue (and MisquotedValue) for a text refused.
    std::string LogPathParameter() const;
    std::string LogFormatParameter() const;
    // The list has a log of that path and format (as written), each as
    // Apache reads it, in any letter case.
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
    // The format row with the nickname typed.
    QTreeWidgetItem* FormatRowNamed(const std::string& nickname) const;
    // What the format box writes for its text (trimmed); throws as
    // FormatAsStored does.
    std::string FormatParameter(const std::string& shown) const;
    // Save would change a row: the format of the row with the nickname
    // typed, or a new row for a format that is not blank.
    bool FormatChanges() const;
    // The row Save adds from the fields; false when a row with that
    // nickname took the format instead, or the format is blank.
    bool FormatEntered(ListViewRow& row);
    void ClearFormat();
    bool ByteCountsAllowed();
    // A format as written (a log's format word, a LogFormat line's format)
    // that the server's Apache would refuse (RefuseWhatApacheRefuses) is
    // refused, saying why: throws RefusedWords.
    void RefuseFormat(const std::string& written);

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

// A format's box (the Log Format tab's, and the Custom Log tab's for a
// format typed) holds the format as the user means it, by the rule of a box
// of one argument: white space at its ends is trimmed, and a pair of quotes,
// double or single, around the whole text is quoting; other quotes are the
// format's own (a format often quotes fields), as are its backslashes.

// A LogFormat or CustomLog parameter as a format's box shows it: what Apache
// reads from it, in double quotes where the box would take it otherwise (a
// pair of quotes around it, a quote left open, white space at its ends). A
// parameter with words after it shows as the file has it.
std::string FormatAsShown(const std::string& stored);
// What a format's box writes for its text: "" for none, else the format
// meant by the one writer (QuotedParameter), so Apache 1.3 and 2.0 read it
// as typed. Throws MisquotedValue for a quote opened at its start and never
// closed, and UnwritableValue for quotes around nothing and as
// QuotedParameter does.
std::string FormatAsStored(const std::string& typed);

}  // namespace corvale
