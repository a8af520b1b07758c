#pragma once

#include "connections/ui/WizardPage.h"

#include <memory>

class QPlainTextEdit;

namespace corvale {

class CommandRunner;

// The wizard's first page. For Synchronize (the record's upload mode) it is
// the syntax check instead: its load runs the checker on the server's
// working copy and shows the output; Next goes on to the upload when the
// check passed, or when the user answers Yes to going on anyway.
class WizardWelcomePage : public WizardPage {
    Q_OBJECT

public:
    WizardWelcomePage(WizardRecord& record, QWidget* parent = nullptr);
    ~WizardWelcomePage() override;

private:
    void OnNext();

    QPlainTextEdit* txtOutputs;
    std::unique_ptr<CommandRunner> m_runner;
};

}  // namespace corvale
