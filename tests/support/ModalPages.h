#pragma once

#include "support/FormControls.h"
#include "support/Pump.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QPointer>
#include <QTimer>

#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace corvale::test {

// Plays the user's part in a chain of modal pages: each step waits for a new
// modal page of the expected name and, once the page is ready for it, acts
// on it. The driver never waits inside an action: the page's own work (a
// transfer waiting for the server) must be able to go on under it. A page
// that is not expected, or a chain still open when the time is up, is
// closed and recorded, so a faulty chain fails its test instead of hanging.
class PageDriver {
public:
    using Action = std::function<void(QDialog&)>;
    using Ready = std::function<bool(QDialog&)>;

    explicit PageDriver(int milliseconds = 20000) : m_deadline(milliseconds)
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Poll(); });
        m_timer.start();
    }

    void Then(const char* page, Action action, Ready ready = {})
    {
        m_steps.push_back({page, std::move(action), std::move(ready)});
    }

    // The pages met, in order, and any fault.
    const std::vector<std::string>& Seen() const { return m_seen; }
    const std::vector<std::string>& Faults() const { return m_faults; }
    bool Done() const { return m_steps.empty(); }

private:
    struct Step {
        std::string page;
        Action action;
        Ready ready;
    };

    void Poll()
    {
        if (m_busy)
            return;
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (m_deadline.hasExpired()) {
            if (dialog) {
                m_faults.push_back("time up on " + dialog->objectName().toStdString());
                dialog->reject();
            }
            return;
        }
        if (!dialog)
            return;
        const std::string name = dialog->objectName().toStdString();
        if (dialog != m_current) {
            m_current = dialog;
            m_acted = false;
            m_seen.push_back(name);
            if (m_steps.empty() || m_steps.front().page != name) {
                m_faults.push_back("unexpected page " + name);
                dialog->reject();
                return;
            }
        }
        if (m_acted || m_steps.empty())
            return;
        m_busy = true;
        try {
            if (!m_steps.front().ready || m_steps.front().ready(*dialog)) {
                Step step = std::move(m_steps.front());
                m_steps.pop_front();
                m_acted = true;
                step.action(*dialog);
            }
        } catch (const std::exception& error) {
            m_faults.push_back(name + ": " + error.what());
            dialog->reject();
        }
        m_busy = false;
    }

    QTimer m_timer;
    QDeadlineTimer m_deadline;
    std::deque<Step> m_steps;
    QPointer<QDialog> m_current;
    std::vector<std::string> m_seen;
    std::vector<std::string> m_faults;
    bool m_busy = false;
    bool m_acted = false;
};

// The transfer page has ended its work: Finish is offered.
inline bool FinishOffered(QDialog& page)
{
    return Enabled(page, "cmdNext");
}

}  // namespace corvale::test
