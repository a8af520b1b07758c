/*
 * Gathers services that pages and dialogs share: the help file's path, the refresh notice sent to
 * the shell, F1 help, the text and box of a trapped error, and a file picker that fills a line
 * edit. DialogHost carries the selection state and the starting page from dialog to dialog, and
 * NotifyRefresh uses both. ShowErrorBox builds its text through ErrorBoxText and ErrorNumberText.
 */
#include "frame/FrameServices.h"

#include "frame/ControlTags.h"
#include "frame/ModalDialogs.h"
#include "frame/TextBytes.h"
#include "platform/MessageBox.h"
#include "platform/ProgramFolder.h"
#include "platform/TextUtil.h"
#include "console/Help.h"
#include "console/PropertyPage.h"
#include "console/ScopeNode.h"

#include <QFileDialog>
#include <QLineEdit>

namespace corvale {

std::string ProgramHelpFile()
{
    return ProgramPath("Corvale.chm");
}

void NotifyRefresh(const DialogHost& host)
{
    // The selected scope item is used only while it exists and has not been removed. Otherwise the
    // host page is told instead. The QPointer becomes null once the page is destroyed, and then
    // nothing is notified.
    if (host.state && host.state->selectedScopeItem && !host.state->selectedScopeItem->IsRemoved()) {
        host.state->selectedScopeItem->PropertyChanged(kRefreshTreeView);
        return;
    }
    if (host.page)
        host.page->PropertyChanged(kRefreshTreeView);
}

void ShowContextHelp(QWidget* activeControl, const SelectionState& state)
{
    if (!activeControl)
        return;
    ShowHelpContext(state.helpFilePath, HelpContextIdAt(activeControl));
}

std::string ErrorNumberText(std::uint32_t number, const std::string& text)
{
    // The cast shows large numbers as negative: 4294967295 becomes "Error -1 (text)".
    return "Error " + std::to_string(static_cast<std::int32_t>(number)) + " (" + text + ")";
}

std::string ErrorBoxText(std::uint32_t number, const std::string& text, const std::string& procedure, UnitKind kind,
                         const std::string& unit)
{
    return ErrorNumberText(number, text) + " in procedure " + procedure +
           (kind == UnitKind::PropertyPage ? " of Property Page " : " of Form ") + unit;
}

void ShowErrorBox(std::uint32_t number, const std::string& text, const std::string& procedure, UnitKind kind,
                  const std::string& unit)
{
    ShowMessage(ErrorBoxText(number, text, procedure, kind, unit), "Corvale", MsgButtons::Ok, MsgIcon::None);
}

void BrowseForFile(QWidget* parent, QLineEdit* target, FileToChoose choose)
{
    QFileDialog dialog(parent);
    dialog.setFileMode(choose == FileToChoose::NewFile ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // Our own dialog, so tests can drive it like any other.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // Cancel or closing the dialog returns here, leaving `target` unchanged.
    if (ExecModal(dialog) != QDialog::Accepted)
        return;
    const QStringList chosen = dialog.selectedFiles();
    // A name that is empty once trimmed is not written, even though the dialog accepted it.
    if (chosen.isEmpty() || Trim(TextToBytes(chosen.front())).empty())
        return;
    if (target)
        target->setText(chosen.front());
}

}  // namespace corvale
