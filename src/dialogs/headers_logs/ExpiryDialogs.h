#pragma once

#include "frame/EntryDialog.h"
#include "frame/HeldListEditor.h"
#include "model/ConfigFile.h"

#include <cstdint>

class QComboBox;
class QLineEdit;
class QTreeWidget;

namespace corvale {

// frmExpirationTime: one expiry row, a MIME type chosen from those the
// scope's and the server level's AddType lines declare, and a time.
class ExpirationTimeEntry : public EntryDialog {
public:
    ExpirationTimeEntry(const DialogHost& host, const ConfigFile* model, std::int32_t scopeNo,
                        QWidget* parent = nullptr);

    // The row's fields, which the editor fills for an edit and reads on OK.
    QComboBox* MimeType() const { return cmbMimeType; }
    QLineEdit* Time() const { return txtTime; }

private:
    QComboBox* cmbMimeType;
    QLineEdit* txtTime;
};

// frmExpireByType: the ExpiresByType rows of the HTTP Headers page. The page
// fills and reads the list, and hands over its model and scope before each
// show for the entry's choice of types; the editor itself reads nothing from
// the model.
class ExpireByTypeEditor : public HeldListEditor {
public:
    explicit ExpireByTypeEditor(const DialogHost& host, QWidget* parent = nullptr);

    void SetScope(const ConfigFile* model, std::int32_t scopeNo)
    {
        m_model = model;
        m_scopeNo = scopeNo;
    }

    // The expiry rows, which the page fills and reads.
    QTreeWidget* List() const { return lstvExpiresByType; }

private:
    void AddRow();
    void EditRow();

    QTreeWidget* lstvExpiresByType;

    const ConfigFile* m_model = nullptr;
    std::int32_t m_scopeNo = ServerLevelNo;
};

}  // namespace corvale
