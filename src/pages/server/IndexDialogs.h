#pragma once

#include "frame/EntryDialog.h"
#include "frame/DeclaredRows.h"
#include "frame/HeldListEditor.h"

#include <QStringList>

#include <string>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace corvale {

// Why an IndexOrderDefault of these two words cannot be written: Apache
// takes the line with both words or none (both empty remove it). "" when it
// can.
std::string IndexOrderRefusal(const std::string& sort, const std::string& key);

// "Index Options" (found as "frmIndexOptions"): the Documents page's held
// editor of the scope's IndexOptions rows and the two texts of its
// IndexOrderDefault. It never writes the model: the page loads it, shows it
// from "Advanced..." and reads it at Apply. Its OK refuses an order of one
// word typed (IndexOrderRefusal), the dialog staying open as typed; an
// order left as it was when the dialog opened passes, as an entry dialog
// passes a stored value. Cancel, Esc and the close box put back what it held
// when it was opened.
class IndexOptionsEditor : public HeldListEditor {
public:
    IndexOptionsEditor(const DialogHost& host, QWidget* parent);

    void accept() override;

    // The IndexOptions rows, and their buttons with the page's `entry`.
    QTreeWidget* Options() const { return lstvIndexOptions; }
    RowEditing OptionEditing(RowEntry entry) const;
    // The two texts of IndexOrderDefault.
    QComboBox* SortOrder() const { return cmbIndexOrderSort; }
    QComboBox* PrimaryKey() const { return cmbIndexOrderPrimaryKey; }

private:
    QTreeWidget* lstvIndexOptions;
    QPushButton* cmdAddIndxOption;
    QPushButton* cmdEditIndxOption;
    QPushButton* cmdDeleteIndxOption;
    QComboBox* cmbIndexOrderSort;
    QComboBox* cmbIndexOrderPrimaryKey;
};

// "Index Option" (found as "frmAddIndexOption"): one IndexOptions keyword,
// picked from the list or typed.
class IndexOptionEntry : public EntryDialog {
public:
    explicit IndexOptionEntry(const DialogHost& host, QWidget* parent = nullptr);

    // The keywords the list offers.
    static QStringList Keywords();

    // The keyword picked or typed.
    QComboBox* OptionBox() const { return txtOption; }

private:
    QComboBox* txtOption;
};

// One file name (found as "frmAddDefaultDoc"): a default document ("Add
// Document") or a name left out of listings ("Add Index"); the opener sets
// the caption.
class DefaultDocumentEntry : public EntryDialog {
public:
    explicit DefaultDocumentEntry(const DialogHost& host, QWidget* parent = nullptr);

    // The caption above the box, and the box.
    QLabel* NameCaption() const { return lblDefaultDoc; }
    QLineEdit* NameBox() const { return txtDefaultDoc; }

private:
    QLabel* lblDefaultDoc;
    QLineEdit* txtDefaultDoc;
};

}  // namespace corvale
