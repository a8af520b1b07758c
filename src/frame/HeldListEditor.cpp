/*
 * A page-owned modal list editor that snapshots its lists before each show. OK keeps the edits and
 * re-snapshots them; Cancel restores the last snapshot.
 */
#include "frame/HeldListEditor.h"

#include "frame/BalloonWindow.h"
#include "frame/ModalDialogs.h"

#include <QPushButton>

namespace corvale {

HeldListEditor::HeldListEditor(const DialogHost& host, QWidget* parent) : DirectiveDialog(host, parent) {}

bool HeldListEditor::Edit()
{
    // The snapshot is taken right before showing, so Cancel returns the rows to how they stood
    // when Edit was called.
    TakeSnapshot();
    ExecModal(*this);
    return m_accepted;
}

void HeldListEditor::BindButtons(QPushButton* ok, QPushButton* cancel)
{
    MarkButtonRow({ok, cancel});
    if (ok) {
        ok->setDefault(true);
        connect(ok, &QPushButton::clicked, this, &HeldListEditor::accept);
    }
    if (cancel) {
        // Cancel is not made an autodefault button, so Enter reaches only OK.
        cancel->setAutoDefault(false);
        connect(cancel, &QPushButton::clicked, this, &HeldListEditor::reject);
    }
}

void HeldListEditor::accept()
{
    m_accepted = true;
    TakeSnapshot();
    QDialog::accept();
}

void HeldListEditor::reject()
{
    m_accepted = false;
    RestoreSnapshot();
    QDialog::reject();
}

}  // namespace corvale
