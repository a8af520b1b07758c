#include "connections/ui/ConnectionWizard.h"
#include "common/IniKeys.h"

#include "common/IniValues.h"
#include "connections/StoredPassword.h"
#include "connections/WizardRecord.h"
#include "connections/ui/WizardConnectingPage.h"
#include "connections/ui/WizardLocalPage.h"
#include "connections/ui/WizardRemotePage.h"
#include "connections/ui/WizardServerPage.h"
#include "connections/ui/WizardWelcomePage.h"
#include "platform/MessageBox.h"
#include "platform/ProgramFolder.h"
#include "platform/TextUtil.h"

#include <exception>
#include <memory>

namespace corvale {

namespace {

// The chain of pages from `step` on. Pages that a new run prepared are kept
// until they have been shown and closed; any other page is made afresh from
// the record each time it shows.
class PageChain {
public:
    PageChain(WizardRecord& record, QWidget* parent) : m_record(record), m_parent(parent) {}

    void PrepareNewRun()
    {
        m_connect = std::make_unique<WizardServerPage>(m_record, m_parent);
        m_connect->Prepare();
        m_remote = std::make_unique<WizardRemotePage>(m_record, m_parent);
        m_remote->Prepare();
        m_local = std::make_unique<WizardLocalPage>(m_record, m_parent);
        m_local->Prepare();
    }

    TransferOutcome Run(WizardStep step)
    {
        TransferOutcome outcome = TransferOutcome::Pending;
        while (step != WizardStep::End) {
            switch (step) {
            case WizardStep::Welcome: {
                WizardWelcomePage page(m_record, m_parent);
                page.exec();
                step = page.Next();
                break;
            }
            case WizardStep::Connect:
                step = Show(m_connect);
                break;
            case WizardStep::Local:
                step = Show(m_local);
                break;
            case WizardStep::Remote:
                step = Show(m_remote);
                break;
            case WizardStep::Connecting: {
                WizardConnectingPage page(m_record, m_parent);
                page.exec();
                outcome = page.Transfer().Outcome();
                step = page.Next();
                break;
            }
            case WizardStep::End:
                break;
            }
        }
        return outcome;
    }

private:
    template <typename Page>
    WizardStep Show(std::unique_ptr<Page>& page)
    {
        if (!page)
            page = std::make_unique<Page>(m_record, m_parent);
        page->exec();
        const WizardStep next = page->Next();
        page.reset();
        return next;
    }

    WizardRecord& m_record;
    QWidget* m_parent;
    std::unique_ptr<WizardServerPage> m_connect;
    std::unique_ptr<WizardRemotePage> m_remote;
    std::unique_ptr<WizardLocalPage> m_local;
};

void ReportError(const std::exception& error)
{
    ShowMessage(error.what(), "Corvale", MsgButtons::Ok, MsgIcon::None);
}

}  // namespace

bool RunConnectionWizard(WizardRecord& record, QWidget* parent)
{
    try {
        record.uploadMode = false;
        record.wizardServerName.clear();
        record.wizardApacheVersion.clear();
        record.wizardOSType.clear();
        PageChain chain(record, parent);
        chain.PrepareNewRun();
        chain.Run(WizardStep::Welcome);
        record.wizardServerName = Trim(record.wizardServerName);
    } catch (const std::exception& error) {
        ReportError(error);
    }
    return !record.wizardServerName.empty();
}

TransferOutcome RunGetConfig(WizardRecord& record, const std::string& serverName, QWidget* parent)
{
    record.iniPath = IniPath();
    record.syncServerName = Trim(serverName);
    if (record.syncServerName.empty())
        return TransferOutcome::Pending;
    const std::string& section = record.syncServerName;
    record.wizardRemoteHost = ReadIniValue(section, ini::RemoteHost.key, record.iniPath);
    record.wizardPortNumber = ReadIniValue(section, ini::PortNumber.key, record.iniPath);
    record.wizardUserName = ReadIniValue(section, ini::UserName.key, record.iniPath);
    record.wizardPassword = UnscramblePassword(ReadIniValue(section, ini::Password.key, record.iniPath));
    record.wizardRemoteFolder = ReadIniValue(section, ini::RemoteFolder.key, record.iniPath);
    record.wizardIsRemote = true;
    record.uploadMode = false;
    record.wizardServerName = record.syncServerName;
    record.refreshMode = true;
    TransferOutcome outcome = TransferOutcome::Pending;
    try {
        outcome = PageChain(record, parent).Run(WizardStep::Connecting);
    } catch (const std::exception& error) {
        ReportError(error);
    }
    record.refreshMode = false;
    return outcome;
}

TransferOutcome RunSynchronize(WizardRecord& record, const std::string& serverName, QWidget* parent)
{
    const std::string name = Trim(serverName);
    if (name.empty())
        return TransferOutcome::Pending;
    record.uploadMode = true;
    record.syncServerName = name;
    try {
        return PageChain(record, parent).Run(WizardStep::Welcome);
    } catch (const std::exception& error) {
        ReportError(error);
    }
    return TransferOutcome::Pending;
}

}  // namespace corvale
