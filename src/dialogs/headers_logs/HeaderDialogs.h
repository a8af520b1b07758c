#pragma once

#include "frame/EntryDialog.h"
#include "frame/HeldListEditor.h"

#include <optional>
#include <string>
#include <vector>

class QComboBox;
class QLineEdit;
class QTreeWidget;

namespace corvale {

// frmAddHTTPHeader: one header rule (name, action, value), offering the
// actions the server's Apache takes for the rule's directive
// (HeaderActions).
class HeaderEntryDialog : public EntryDialog {
public:
    HeaderEntryDialog(const DialogHost& host, const std::vector<std::string>& actions, QWidget* parent = nullptr);

    // The rule's fields, which the editor fills for an edit and reads on OK.
    QLineEdit* Name() const { return txtHeaderName; }
    QComboBox* Action() const { return cmbAction; }
    QLineEdit* Value() const { return txtValue; }

private:
    QLineEdit* txtHeaderName;
    QComboBox* cmbAction;
    QLineEdit* txtValue;
};

// Which rules the header editor shows.
enum class HeaderKind { Response, Request };

// frmHTTPHeaders: the header rules of the HTTP Headers page, response rules
// (Header) and request rules (RequestHeader) in two lists laid over one
// another; the page chooses the one shown before each show, and every button
// works on that one. The page fills and reads both lists.
class HeaderListEditor : public HeldListEditor {
public:
    explicit HeaderListEditor(const DialogHost& host, QWidget* parent = nullptr);

    // Shows one list, titles the editor after it, and runs it (snapshot,
    // modal show). True when OK closed it.
    bool EditRules(HeaderKind kind);
    QTreeWidget* ActiveList() const;
    QTreeWidget* ListOf(HeaderKind kind) const { return kind == HeaderKind::Response ? lstvResponse : lstvRequest; }

private:
    void AddRule();
    void EditRule();
    // Asks for a rule: `shownValue` is the value column shown for an edit,
    // nothing for an addition.
    bool AskRule(ListViewRow& row, const QString& caption, const std::optional<std::string>& shownValue);

    QTreeWidget* lstvResponse;
    QTreeWidget* lstvRequest;
};

}  // namespace corvale
