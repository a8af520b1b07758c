/*
 * Page bound to the scope of the selected console node. SelectionChanged drops the old binding,
 * binds the new node's scope, gates controls and loads them. SaveControls and ApplyChanges write
 * the declared and then the undeclared values back. OpenOnScope runs a settings dialog on the
 * page's scope or on the server level.
 */
#include "frame/DirectivePage.h"

#include "common/IniValues.h"
#include "common/ServerPaths.h"
#include "frame/ModalDialogs.h"
#include "platform/MessageBox.h"
#include "frame/SettingsDialog.h"
#include "model/CatalogueChecksum.h"
#include "platform/ProgramFolder.h"
#include "console/Guard.h"
#include "console/ListItem.h"
#include "console/ScopeNode.h"

namespace corvale {

DirectivePage::DirectivePage(PageFrameOptions options, QWidget* parent)
    : DeclaredPage(options.setsSelectionState, options.contextHelp, parent), m_options(options)
{
}

DirectivePage::~DirectivePage() = default;

std::optional<std::int32_t> DirectivePage::ScopeForNode(int tag) const
{
    return PageBinding::ScopeOfTag(tag);
}

void DirectivePage::SelectionChanged()
{
    // The old binding and the catalogue trust are dropped first, so a selection that fails to bind
    // leaves the page unbound.
    m_binding.Release();
    m_catalogueTrusted = false;
    const ConsoleItem* item = SelectedNode();
    // A list item stands in only when there is no node and the options accept one.
    if (!item && m_options.acceptsListItem)
        item = SelectedItem();
    if (!item)
        return;
    const std::string workingCopy = item->Key();
    const int tag = item->TagNumber();
    PageBinding::Result bound = PageBinding::Result::NotBound;
    GuardCall("page binding", [&] { bound = m_binding.Bind(workingCopy, ScopeForNode(tag)); });
    // When binding fails, nothing is loaded and no message is shown.
    if (bound != PageBinding::Result::Bound)
        return;

    EditWatcher::Suspend quiet(Watcher());
    // Only pages that set the selection state record the server name and gate by version. Other
    // pages apply only the enable rules.
    if (m_options.setsSelectionState) {
        SelectionState& state = State();
        GuardCall("page server name", [&] { state.currentServerName = ServerNameFromConfigPath(Model()->FileName()); });
        std::string version;
        GuardCall("page server version", [&] {
            version = GetServerVersion(ServerNameFromConfigPath(Model()->FileName()), IniPath(),
                                       ini::ApacheVersion.key);
        });
        m_catalogueTrusted = GateControls(version, CataloguePath());
        // The catalogue path is recorded only when gating trusted it.
        if (m_catalogueTrusted)
            state.catalogueFilePath = CataloguePath();
    } else {
        GuardCall("page enable rules", [this] { ApplyEnableRules(); });
    }
    bool declaredLoaded = false;
    // `loaded` is true only when the guarded call completed and LoadDeclared reported success.
    const bool loaded = GuardCall("page load", [&] {
        declaredLoaded = LoadDeclared(ScopeValues(*Model(), ScopeNo()));
        LoadUndeclared();
    }) && declaredLoaded;
    ForgetEdits();
    // A binding that is not whole reports the load error even after a successful load.
    if (!loaded || !m_binding.IsWhole())
        ShowMessage(ErrorNumberText(m_options.loadError, kTextInitializingProperties), "", MsgButtons::Ok,
                    MsgIcon::Error);
}

Result DirectivePage::SaveControls()
{
    // Without a scope there is nothing to save.
    if (!Model() || !IsBound())
        return Result::Done();
    ScopeValues store(*Model(), ScopeNo());
    Result saved = SaveDeclared(store);
    // A failed step ends the save: nothing of it is written.
    if (saved.IsDone())
        saved = SaveUndeclared();
    return SavedIntoScope(*Model(), ScopeNo(), std::move(saved));
}

bool DirectivePage::ApplyChanges()
{
    // An empty page has nothing to save, so it rewrites nothing either.
    if (!IsBound())
        return true;
    ApplyOutcome outcome = ApplyOutcome::NoScope;
    GuardCall("page apply", [&] {
        DialogHost host = Host();
        auto save = [this] { return SaveControls(); };
        // The host is passed only to pages that notify; others get an empty host.
        outcome = m_options.notifies ? ApplyAndNotify(Model(), save, host) : ApplyAndNotify(Model(), save, {});
    });
    // A refusal wrote nothing: every edit still waits to be saved.
    if (outcome == ApplyOutcome::Written)
        GuardCall("page saved", [this] { RememberSaved(); });
    GuardCall("page applied", [&] { Applied(outcome); });
    // Having no scope counts as success, as an unbound page does.
    return outcome == ApplyOutcome::Written || outcome == ApplyOutcome::NoScope;
}

void DirectivePage::OpenOnScope(SettingsDialog& dialog, DialogScope at)
{
    // The server level needs only the model; the page's own scope needs a
    // binding whose section is still there (none on a connection node).
    if (at == DialogScope::ServerLevel ? !Model() : !(IsBound() && Scope()))
        return;
    dialog.SetScope(Model(), at == DialogScope::ServerLevel ? ServerLevelNo : ScopeNo());
    ExecModal(dialog);
}

void DirectivePage::Terminate()
{
    // The base terminates first, then the binding is released.
    DeclaredPage::Terminate();
    m_binding.Release();
}

}  // namespace corvale
