/*
 * Tracks property sheets against their targets and settles them when the console closes. Entries
 * hold QPointers, so a deleted sheet or target reads as null. SettleUnapplied asks about edits
 * that were not applied, and CancelAll cancels without asking. Either stops at the first refusal.
 */
#include "console/OpenSheets.h"

#include "console/PropertySheetWindow.h"
#include "platform/MessageBox.h"

namespace corvale {

PropertySheetWindow* OpenSheets::Of(const QObject* target)
{
    // Entries whose sheet was deleted are pruned here, so the list does not grow with closed
    // sheets.
    std::erase_if(m_open, [](const Open& open) { return !open.sheet; });
    for (Open& open : m_open)
        if (open.target == target)
            return open.sheet;
    return nullptr;
}

void OpenSheets::Add(QObject* target, PropertySheetWindow* sheet)
{
    m_open.push_back(Open{target, sheet});
}

void OpenSheets::Forget(const QObject* target)
{
    for (Open& open : m_open)
        if (open.target == target)
            open.target = nullptr;
}

bool OpenSheets::SettleUnapplied()
{
    for (Open& open : m_open) {
        PropertySheetWindow* sheet = open.sheet;
        // Hidden or deleted sheets, and ones with nothing to apply, are passed over without a
        // question.
        if (!sheet || !sheet->isVisible() || !sheet->IsApplyEnabled())
            continue;
        // The question names the sheet, and the sheet stands in front.
        sheet->raise();
        sheet->activateWindow();
        const std::string text = "The changes made in \"" + sheet->windowTitle().toStdString() +
                                 "\" have not been applied.\n\nApply them before closing?";
        switch (ShowMessage(text, "Corvale", MsgButtons::YesNoCancel, MsgIcon::Question)) {
        case MsgResult::Yes:
            sheet->Ok();
            // A sheet still shown after OK means a write failed or a page refused, so closing
            // stops there.
            if (open.sheet && open.sheet->isVisible())
                return false;
            break;
        case MsgResult::No:
            // A page refused to cancel, so the console stays open with that sheet.
            if (!sheet->CancelSheet())
                return false;
            break;
        // Cancel, or any other answer, keeps the console open and leaves any remaining sheets
        // unasked.
        default:
            return false;
        }
    }
    return true;
}

bool OpenSheets::CancelAll()
{
    for (Open& open : m_open)
        if (open.sheet && open.sheet->isVisible() && !open.sheet->CancelSheet())
            return false;
    return true;
}

void OpenSheets::DeleteAll()
{
    // Deleting through data() is harmless for an entry whose sheet is already gone, since that
    // deletes null.
    for (Open& open : m_open)
        delete open.sheet.data();
    m_open.clear();
}

}  // namespace corvale
