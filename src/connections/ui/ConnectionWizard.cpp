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

#include <QDialog>
#include <QSize>

#include <exception>
#include <memory>

namespace corvale {

namespace {

// The size a page takes as it would show, its texts wrapped.
QSize ShownSize(QDialog& page)
{
    page.ensurePolished();
    page.adjustSize();
    return page.size();
}

// The size of the largest page a chain may show, measured on pages made
// for it on a copy of the record, so that what they write there goes with
// it. The welcome of an upload, which runs the syntax check as it is made,
// is left out: it is the first page of its chain, measured as it comes.
QSize LargestPage(const WizardRecord& record, QWidget* parent)
{
    WizardRecord copy = record;
    QSize largest = ShownSize(*std::make_unique<WizardConnectingPage>(copy, parent));
    copy.uploadMode = false;
    largest = largest.expandedTo(ShownSize(*std::make_unique<WizardWelcomePage>(copy, parent)));
    largest = largest.expandedTo(ShownSize(*std::make_unique<WizardServerPage>(copy, parent)));
    largest = largest.expandedTo(ShownSize(*std::make_unique<WizardRemotePage>(copy, parent)));
    return largest.expandedTo(ShownSize(*std::make_unique<WizardLocalPage>(copy, parent)));
}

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
        // As a wizard is sized once: every page shows at the largest page's
        // size, so Next and Back stay where they are.
        m_size = LargestPage(m_record, m_parent);
        TransferOutcome outcome = TransferOutcome::Pending;
        while (step != WizardStep::End) {
            switch (step) {
            case WizardStep::Welcome: {
                WizardWelcomePage page(m_record, m_parent);
                Fit(page);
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
                Fit(page);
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
        Fit(*page);
        page->exec();
        const WizardStep next = page->Next();
        page.reset();
        return next;
    }

    // The page at the chain's size; a page larger than those measured (the
    // upload's welcome, first) sets it for the pages after it.
    void Fit(QDialog& page)
    {
        m_size = m_size.expandedTo(ShownSize(page));
        page.resize(m_size);
    }

    WizardRecord& m_record;
    QWidget* m_parent;
    QSize m_size;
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
