#include "frame/HeldListEditor.h"

#include "frame/ModalDialogs.h"

#include <QPushButton>

namespace corvale {

HeldListEditor::HeldListEditor(const DialogHost& host, QWidget* parent) : DirectiveDialog(host, parent) {}

bool HeldListEditor::Edit()
{
    SaveToBackUpListView();
    ExecModal(*this);
    return m_PressedOk;
}

void HeldListEditor::BindButtons(QPushButton* ok, QPushButton* cancel)
{
    if (ok) {
        ok->setDefault(true);
        connect(ok, &QPushButton::clicked, this, &HeldListEditor::accept);
    }
    if (cancel) {
        cancel->setAutoDefault(false);
        connect(cancel, &QPushButton::clicked, this, &HeldListEditor::reject);
    }
}

void HeldListEditor::accept()
{
    m_PressedOk = true;
    SaveToBackUpListView();
    QDialog::accept();
}

void HeldListEditor::reject()
{
    m_PressedOk = false;
    RestoreFromBackUpListView();
    QDialog::reject();
}

}  // namespace corvale
