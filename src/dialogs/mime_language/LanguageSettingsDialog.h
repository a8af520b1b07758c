#pragma once

#include "dialogs/mime_language/MimeEntryDialogs.h"
#include "frame/EntryDialog.h"
#include "frame/SettingsDialog.h"

#include <string>
#include <vector>

class QComboBox;
class QTreeWidget;

namespace corvale {

// frmAddLanguage and frmAddCharSet: a language (or character set) and the
// extensions it belongs to.
extern const ExtensionEntryForm kLanguageEntry;
extern const ExtensionEntryForm kCharsetEntry;

// frmSelectLanguage: picks (or takes a typed) language for the priority list.
class LanguageChoiceDialog : public EntryDialog {
public:
    explicit LanguageChoiceDialog(const DialogHost& host, QWidget* parent = nullptr);

    // The languages offered, the first one chosen.
    void Offer(const std::vector<std::string>& languages);
    // At OK: the language picked or typed, one word as typed (throws
    // UnwritableValue).
    std::string Language() const;

private:
    QComboBox* cmbLanguage;
};

// frmLanguages, "Language Settings": content negotiation of one scope.
// AddLanguage and AddCharset keep one row per line, every extension of the
// line in the second column; LanguagePriority is one line of all rows.
class LanguageSettingsDialog : public SettingsDialog {
public:
    explicit LanguageSettingsDialog(const DialogHost& host, QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool AskRow(const ExtensionEntryForm& form, ListViewRow& row);
    bool AskPriority(ListViewRow& row);
    Result WriteCache(ValueStore& store, const std::string& value);

    QTreeWidget* lstvLanguages = nullptr;
    QTreeWidget* lstvCharacterSet = nullptr;
    QComboBox* cmbDefaultLanguage = nullptr;
    QComboBox* cmbDefaultCharset = nullptr;
};

}  // namespace corvale
