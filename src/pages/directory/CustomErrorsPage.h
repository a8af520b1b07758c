#pragma once

#include "frame/DirectivePage.h"
#include "frame/EntryDialog.h"
#include "frame/ListRows.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace corvale {

namespace errors {

// The status codes the page offers, with their standard texts, in order.
const std::vector<std::pair<std::string, std::string>>& StatusCodes();
// The standard text of a code; empty for a code not offered.
std::string StandardText(const std::string& code);
// "URL" when the document names HTTP anywhere (any case), "Default" when it
// is the code's standard text (exactly, in quotes or not), otherwise "File".
std::string DocumentType(const std::string& code, const std::string& document);
// The server runs Apache 1.3 (its version begins with "1."), whose
// ErrorDocument takes the rest of the line as it stands.
bool IsApache13(const std::string& apacheVersion);
// The document as ErrorDocument's second parameter on a server of
// `apacheVersion`, the text typed read by the rule of every box of one
// argument (OneWordMeant: a pair of quotes around the whole text is
// quoting). Apache 2.0: a message of several words goes in one pair of
// quotes (inner quotes escaped), so Apache reads it whole. Apache 1.3: a
// message (anything but a local path beginning with / or a URL) gets its
// opening quote only, since 1.3 shows the rest of the line, a closing quote
// included. Throws MisquotedValue, and UnwritableValue (2.0 only).
std::string DocumentParameter(const std::string& document, const std::string& apacheVersion);
// The parameters of the line for a code and its document.
std::string LineParameters(const std::string& code, const std::string& document, const std::string& apacheVersion);
// The document a line's parameters (the code first, as they stand written)
// give a row: on 1.3 what the server reads after the code, without the
// quote that makes it a message; on 2.0 the second word as the server reads
// it, a message keeping its quotes (a closing one too where the message ends
// in its quote), so that what stands in them is what 2.0 sends.
std::string ShownDocument(std::string_view parameters, const std::string& apacheVersion);
// Why the document cannot be written for a server of `apacheVersion`, or
// nothing: a quote left open, quotes around nothing or white space alone, a
// text no written form gives back (UnwritableValue), or, for Apache 2.0, a
// path or URL with a blank in it, which 2.0 sends as a message (1.3 serves
// the page).
std::optional<std::string> DocumentRefusal(const std::string& document, const std::string& apacheVersion);

}  // namespace errors

// "Custom Errors" (ppgCustomErrors): the scope's ErrorDocument lines, one
// row per line. Apply rewrites the lines only when the rows changed; a row
// the user did not touch is written with every parameter it was read with.
// A row shows what the server reads from the line it writes, so it shows the
// same once the sheet is opened again.
class CustomErrorsPage : public DirectivePage {
public:
    CustomErrorsPage();

private:
    void AddError();
    void EditError();
    void RemoveError();
    // Each row as the line it writes.
    std::vector<std::string> LinesOfRows();
    void ShowRows(const ValueStore& now);
    // Sets the row for a line of `parameters`: its code, the document the
    // server reads from them, and the type that document has, whatever type
    // the dialog chose, so a row added or edited shows what it shows once
    // the page is opened again.
    void SetLineRow(QTreeWidgetItem* item, const std::string& code, const std::string& parameters);
    Result WriteRows(ValueStore& store);

    QTreeWidget* lstvError;
};

// "Add Custom Errors" (frmAddErrorDoc): one status code, the kind of its
// document and the document.
class ErrorDocumentDialog : public EntryDialog {
public:
    explicit ErrorDocumentDialog(const DialogHost& host, QWidget* parent = nullptr);

    // The codes offered; `locked` (a row's code, added when not offered) is
    // chosen and cannot be changed.
    void FillCodes(const std::string& locked = {});
    // An edit's start: the row's type chosen (when offered), then its
    // document shown.
    void Preset(const std::string& type, const std::string& document);
    // The document as the row takes it: for "Default" the standard text (a
    // "Default" row edited keeps its own), otherwise the box as typed.
    std::string Document() const;
    // The row the dialog's answer makes: code, document and type.
    ListViewRow Row() const;

protected:
    bool FieldsAccepted() override;
    void Activated() override;

private:
    void ChooseCode();
    void ChooseType();

    QComboBox* CmbErrorCode;
    QComboBox* CmbType;
    QLabel* LblDefault;
    QLabel* lblDocument;
    QLineEdit* txtDocument;
    QPushButton* cmdBrowseFile;
    // The row an edit started from: its type and document.
    std::optional<std::pair<std::string, std::string>> m_preset;
};

}  // namespace corvale
