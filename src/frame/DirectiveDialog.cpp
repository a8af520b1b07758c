#include "frame/DirectiveDialog.h"

#include "common/IniValues.h"
#include "frame/ControlTags.h"
#include "frame/ModalDialogs.h"
#include "platform/ProgramFolder.h"
#include "console/Guard.h"

#include <QApplication>
#include <QKeyEvent>
#include <QShowEvent>

namespace corvale {

DirectiveDialog::DirectiveDialog(const DialogHost& host, QWidget* parent)
    : QDialog(parent), m_host(host), m_tooltips(new DirectiveTooltips(this)),
      m_watcher(new EditWatcher(this, [this] { Edited(); }))
{
    setWindowFlags(windowFlags() & ~(Qt::WindowContextHelpButtonHint | Qt::WindowMinMaxButtonsHint));
    m_tooltips->WatchSurface(this);
    // F1 reaches the dialog before its controls.
    qApp->installEventFilter(this);
}

DirectiveDialog::~DirectiveDialog()
{
    qApp->removeEventFilter(this);
}

SelectionState& DirectiveDialog::State()
{
    return m_host.state ? *m_host.state : m_ownState;
}

void DirectiveDialog::ParseMe(const std::string& serverName, const std::string& filePath,
                              const std::string& versionVariableName)
{
    GuardCall("dialog version gating", [&] {
        VerifyAndGateControls(this, GetServerVersion(serverName, filePath, versionVariableName),
                              State().catalogueFilePath);
    });
}

void DirectiveDialog::Activate()
{
    ParseMe(State().currentServerName, IniPath(), kApacheVersionKey);
    GuardCall("dialog activation", [this] { Activated(); });
}

int DirectiveDialog::OpenModal(QDialog& child)
{
    const int result = ExecModal(child);
    if (isVisible())
        Activate();
    return result;
}

void DirectiveDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    if (!m_loaded) {
        m_loaded = true;
        EditWatcher::Suspend quiet(*m_watcher);
        GuardCall("dialog load", [this] { Load(); });
        m_watcher->Watch(this);
        Activate();
        return;
    }
    Activate();
}

bool DirectiveDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Every event of the application passes here; only F1 released inside
    // this dialog is taken.
    if (event->type() != QEvent::KeyRelease || static_cast<QKeyEvent*>(event)->key() != Qt::Key_F1)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != this)
        return false;
    GuardCall("dialog help", [this] { ShowContextHelp(QApplication::focusWidget(), State()); });
    return true;
}

}  // namespace corvale
