#pragma once

#include "frame/EntryDialog.h"
#include "frame/HeldListEditor.h"

#include <QStringList>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace corvale {

// "Index Options" (found as "frmIndexOptions"): the Documents page's held
// editor of the scope's IndexOptions rows and the two texts of its
// IndexOrderDefault. It never writes the model: the page loads it, shows it
// from "Advanced..." and reads it at Apply. Cancel, Esc and the close box
// put back what it held when it was opened.
class IndexOptionsEditor : public HeldListEditor {
public:
    IndexOptionsEditor(const DialogHost& host, QWidget* parent);

    QGroupBox* fraIndexOptions;
    QTreeWidget* lstvIndexOptions;
    QPushButton* cmdAddIndxOption;
    QPushButton* cmdEditIndxOption;
    QPushButton* cmdDeleteIndxOption;
    QGroupBox* fraIndexOrderDefault;
    QLabel* lblSortOrder;
    QComboBox* cmbIndexOrderSort;
    QLabel* lblIndexOrderPrimaryKey;
    QComboBox* cmbIndexOrderPrimaryKey;
    QPushButton* cmdOk;
    QPushButton* CmdCancel;
};

// "Index Option" (found as "frmAddIndexOption"): one IndexOptions keyword,
// picked from the list or typed.
class IndexOptionEntry : public EntryDialog {
public:
    explicit IndexOptionEntry(const DialogHost& host, QWidget* parent = nullptr);

    // The keywords the list offers.
    static QStringList Keywords();

    QLabel* lblOption;
    QComboBox* txtOption;
    QPushButton* cmdOk;
    QPushButton* CmdCancel;
};

// One file name (found as "frmAddDefaultDoc"): a default document ("Add
// Document") or a name left out of listings ("Add Index"); the opener sets
// the caption.
class DefaultDocumentEntry : public EntryDialog {
public:
    explicit DefaultDocumentEntry(const DialogHost& host, QWidget* parent = nullptr);

    QLabel* lblDefaultDoc;
    QLineEdit* txtDefaultDoc;
    QPushButton* cmdOk;
    QPushButton* CmdCancel;
};

}  // namespace corvale
