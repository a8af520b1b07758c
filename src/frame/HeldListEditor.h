#pragma once

#include "frame/DirectiveDialog.h"
#include "frame/ListRows.h"

class QPushButton;

namespace corvale {

// A list editor that a page owns for its whole life: the page fills its
// lists while it loads, shows it when the user asks (Edit) and reads its
// lists when it applies. OK keeps the edits (and takes them as the new
// snapshot); Cancel, Esc and the close box put back the rows and combo texts
// of the last snapshot. The editor is only ever hidden, never closed for
// good, so its rows stay with the page.
class HeldListEditor : public DirectiveDialog {
public:
    explicit HeldListEditor(const DialogHost& host, QWidget* parent = nullptr);

    // OK closed the dialog the last time it was shown.
    bool WasAccepted() const { return m_accepted; }

    // What the snapshot keeps; the editor declares its lists and combos.
    ListViewSnapshot& Snapshot() { return m_snapshot; }
    void TakeSnapshot() { m_snapshot.Take(); }
    void RestoreSnapshot() { m_snapshot.Restore(); }

    // The owner's button: snapshot, then the modal show. True when OK
    // closed it.
    bool Edit();

    void accept() override;
    void reject() override;

protected:
    void BindButtons(QPushButton* ok, QPushButton* cancel);

private:
    ListViewSnapshot m_snapshot;
    bool m_accepted = false;
};

}  // namespace corvale
