#pragma once

#include "dialogs/mime_language/MimeEntryDialogs.h"
#include "frame/EntryDialog.h"
#include "frame/SettingsDialog.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

#include <cstdint>
#include <optional>
#include <string>

namespace corvale {

// frmAddLanguage and frmAddCharSet: a language (or character set) and the
// extensions it belongs to.
extern const ExtensionEntryForm kLanguageEntry;
extern const ExtensionEntryForm kCharsetEntry;

// frmSelectLanguage: picks (or takes a typed) language for the priority list.
class LanguageChoiceDialog : public EntryDialog {
public:
    explicit LanguageChoiceDialog(const DialogHost& host, QWidget* parent = nullptr);

    QLabel* lblLanguageName;
    QComboBox* cmbLanguage;
    QPushButton* cmdOk;
    QPushButton* CmdCancel;
};

// frmLanguages, "Language Settings": content negotiation of one scope.
// AddLanguage and AddCharset keep one row per line, every extension of the
// line in the second column; LanguagePriority is one line of all rows.
class LanguageSettingsDialog : public SettingsDialog {
public:
    explicit LanguageSettingsDialog(const DialogHost& host, QWidget* parent = nullptr);

    QTabWidget* SSTab1;
    QTreeWidget* lstvLanguages;
    QPushButton *cmdAddLanguage, *cmdRemoveLanguage, *cmdEditLanguage;
    QTreeWidget* lstvCharacterSet;
    QPushButton *cmdAddCharset, *Command5, *cmdEditCharset;
    QTreeWidget* lstvLanguagePriority;
    QPushButton *cmdAddLanguagePriority, *cmdDeleteLanguagePriority, *cmdMoveUp, *cmdMoveDown;
    QLabel* lblForceLanguagePriority;
    QComboBox* cmbForceLanguagePriority;
    QLabel* lblCacheNegotiatedDocs;
    QComboBox* cmbCacheNegotiatedDocs;
    QLabel* lblDefaultLanguage;
    QComboBox* cmbDefaultLanguage;
    QLabel* lblDefaultCharset;
    QComboBox* cmbDefaultCharset;
    QPushButton *cmdOk, *CmdCancel, *cmdApply;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool AskRow(const ExtensionEntryForm& form, ListViewRow& row);
    bool AskPriority(ListViewRow& row);
    bool WriteCache(ValueStore& store, const std::string& value);
};

}  // namespace corvale
