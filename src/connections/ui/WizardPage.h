#pragma once

#include "console/ConsoleDialog.h"

class QBoxLayout;
class QLabel;
class QPushButton;
class QShowEvent;
class QVBoxLayout;

namespace corvale {

struct WizardRecord;

// The pages of the connection wizard, and what follows a page once it closes.
enum class WizardStep { Welcome, Connect, Local, Remote, Connecting, End };

// The frame every wizard page shares: the window title "Connection Wizard", a
// heading (lblCaption) and a description (Label2) at the top, the page's own
// controls in the middle, the buttons in a row at the bottom. Pages write
// what they collect into the wizard record they are given, and say which
// page follows when they close.
class WizardPage : public ConsoleDialog {
    Q_OBJECT

public:
    WizardPage(WizardRecord& record, const char* objectName, QWidget* parent);

    // The page that follows; End when the chain is over (Cancel, Finish).
    WizardStep Next() const { return m_next; }

    // Escape and the window frame cancel the page as its Cancel button does.
    void reject() override { Cancel(); }

protected:
    // The page's Cancel: forgets the server's name and version and ends
    // the chain, so the wizard counts as cancelled.
    virtual void Cancel();

    // Closes the page; `next` follows it.
    void CloseTo(WizardStep next);

    // Places a button (made by FormButton, so Enter goes to the default
    // button only) at the end of the bottom row.
    QPushButton* AddButton(QPushButton* button);

    QVBoxLayout* Body() const { return m_body; }

    // Places a label in the body, wrapping its text.
    QLabel* AddText(QLabel* label);

    // The page's heading and the description under it.
    void SetHeading(const QString& heading, const QString& description);

    // Shown the first time, its controls take their names from the texts
    // placed beside them, which the page may have filled only then.
    void showEvent(QShowEvent* event) override;

    WizardRecord& m_record;

private:
    QLabel* lblCaption;
    QLabel* Label2;
    QVBoxLayout* m_body;
    QBoxLayout* m_buttons;
    WizardStep m_next = WizardStep::End;
    bool m_named = false;
};

}  // namespace corvale
