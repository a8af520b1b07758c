/*
 * Base of directive dialogs. It loads once at the first show with edits watched from then on, and
 * gates and activates at every show and after each modal child closes. An application-wide event
 * filter takes the page-turning keys and F1 for this dialog only, and is removed again in the
 * destructor.
 */
#include "frame/DirectiveDialog.h"

#include "common/IniValues.h"
#include "frame/ControlNames.h"
#include "frame/ModalDialogs.h"
#include "frame/SettingsDialog.h"
#include "platform/ProgramFolder.h"
#include "console/Guard.h"
#include "console/PageTurnKeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QShowEvent>
#include <QTabWidget>

namespace corvale {

DirectiveDialog::DirectiveDialog(const DialogHost& host, QWidget* parent)
    : ConsoleDialog(parent), FormCore(this), m_host(host)
{
    // No help button and no minimize or maximize buttons.
    setWindowFlags(windowFlags() & ~(Qt::WindowContextHelpButtonHint | Qt::WindowMinMaxButtonsHint));
    // F1 reaches the dialog before its controls.
    qApp->installEventFilter(this);
}

DirectiveDialog::~DirectiveDialog()
{
    // The filter sits on the application, which outlives the dialog, so it must be removed here.
    qApp->removeEventFilter(this);
}

SelectionState& DirectiveDialog::State()
{
    // Without a host state, the dialog uses its own, which persists only as long as the dialog.
    return m_host.state ? *m_host.state : m_ownState;
}

void DirectiveDialog::GateForServer(const std::string& serverName, const std::string& iniPath,
                                    const std::string& versionKey)
{
    std::string version;
    // The version stays empty unless the call completes, and gating still runs with it.
    GuardCall("dialog server version", [&] { version = GetServerVersion(serverName, iniPath, versionKey); });
    GateControls(version, State().catalogueFilePath);
}

void DirectiveDialog::Activate()
{
    GateForServer(State().currentServerName, IniPath(), ini::ApacheVersion.key);
    GuardCall("dialog activation", [this] { Activated(); });
}

int DirectiveDialog::OpenModal(QDialog& child)
{
    const int result = ExecModal(child);
    // A child that closed its parent too does not trigger an activation on a hidden dialog.
    if (isVisible())
        Activate();
    return result;
}

void DirectiveDialog::OpenOnScope(SettingsDialog& dialog, DialogScope)
{
    OpenModal(dialog);
}

void DirectiveDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous shows, such as a restore by the window system, skip activation.
    if (event->spontaneous())
        return;
    if (!m_loaded) {
        m_loaded = true;
        GuardCall("dialog names", [this] { NamePlacedControls(this); });
        // The watcher is suspended during load so the load's writes are not edits. ForgetEdits
        // after WatchEdits starts the dialog with none pending.
        EditWatcher::Suspend quiet(Watcher());
        GuardCall("dialog load", [this] { Load(); });
        WatchEdits();
        ForgetEdits();
        Activate();
        return;
    }
    Activate();
}

bool DirectiveDialog::TurnPage(QObject* watched, const QKeyEvent& key)
{
    const int step = PageTurnStep(key);
    auto* widget = qobject_cast<QWidget*>(watched);
    // A step of 0 means the key does not turn a page. Keys in other windows pass on untouched.
    if (!step || !widget || widget->window() != this)
        return false;
    // The first QTabWidget found below the dialog is the one turned.
    auto* tabs = findChild<QTabWidget*>();
    if (!tabs)
        return false;
    TurnTabs(*tabs, step);
    return true;
}

bool DirectiveDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Every event of the application passes here; only the keys that turn
    // the page and F1 released inside this dialog are taken.
    if (event->type() == QEvent::KeyPress)
        return TurnPage(watched, *static_cast<QKeyEvent*>(event));
    // F1 is taken on release only, and only for widgets inside this dialog.
    if (event->type() != QEvent::KeyRelease || static_cast<QKeyEvent*>(event)->key() != Qt::Key_F1)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != this)
        return false;
    GuardCall("dialog help", [this] { HelpAtFocusedControl(); });
    return true;
}

}  // namespace corvale
