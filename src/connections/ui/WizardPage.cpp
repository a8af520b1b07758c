/*
 * Builds the frame shared by every wizard page and the way a page ends. The constructor stacks the
 * heading, the description, a rule, the body layout, a second rule and the button row, and
 * subclasses fill the body and the row through Body, AddText and AddButton. A page ends through
 * CloseTo, which records the following step for Next() and ends the modal run. Cancel and reject
 * both lead there with End. The first showEvent names the placed controls once, after the subclass
 * has had the chance to fill their texts.
 */
#include "connections/ui/WizardPage.h"

#include "connections/WizardRecord.h"
#include "frame/FormBuilding.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvale {

WizardPage::WizardPage(WizardRecord& record, const char* objectName, QWidget* parent)
    : ConsoleDialog(parent), m_record(record)
{
    setObjectName(QString::fromLatin1(objectName));
    setWindowTitle(QStringLiteral("Connection Wizard"));
    setModal(true);
    setMinimumWidth(480);

    auto* layout = new QVBoxLayout(this);
    lblCaption = Make<QLabel>(this, "lblCaption");
    QFont heading = lblCaption->font();
    heading.setBold(true);
    // The heading is 1.2 times the label's default size, so a 9 pt font becomes 10.8 pt.
    heading.setPointSizeF(heading.pointSizeF() * 1.2);
    lblCaption->setFont(heading);
    layout->addWidget(lblCaption);

    Label2 = Make<QLabel>(this, "Label2");
    Label2->setWordWrap(true);
    Label2->setContentsMargins(12, 0, 0, 0);
    layout->addWidget(Label2);

    auto* top = new QFrame(this);
    top->setFrameShape(QFrame::HLine);
    top->setFrameShadow(QFrame::Sunken);
    layout->addWidget(top);

    m_body = new QVBoxLayout;
    m_body->setContentsMargins(12, 6, 12, 6);
    // Stretch factor 1 gives the body all spare height, so the rules and the button row stay fixed
    // at the top and bottom.
    layout->addLayout(m_body, 1);

    auto* bottom = new QFrame(this);
    bottom->setFrameShape(QFrame::HLine);
    bottom->setFrameShadow(QFrame::Sunken);
    layout->addWidget(bottom);

    m_buttons = new QHBoxLayout;
    // The stretch goes in before any button, so buttons added later pack against the right edge in
    // the order they are added.
    m_buttons->addStretch(1);
    layout->addLayout(m_buttons);
}

void WizardPage::showEvent(QShowEvent* event)
{
    ConsoleDialog::showEvent(event);
    // The flag makes naming run once, on the first show only; later shows skip it.
    if (!m_named) {
        m_named = true;
        NamePlacedControls(this);
    }
}

void WizardPage::Cancel()
{
    // The base clears only the name and version; the server page's override also clears the OS
    // type.
    m_record.wizardServerName.clear();
    m_record.wizardApacheVersion.clear();
    CloseTo(WizardStep::End);
}

void WizardPage::CloseTo(WizardStep next)
{
    m_next = next;
    // End gives Rejected and every other step gives Accepted, so the caller can tell from the
    // result whether the chain goes on and read Next() for which page.
    done(next == WizardStep::End ? QDialog::Rejected : QDialog::Accepted);
}

void WizardPage::SetHeading(const QString& heading, const QString& description)
{
    lblCaption->setText(heading);
    Label2->setText(description);
}

QPushButton* WizardPage::AddButton(QPushButton* button)
{
    m_buttons->addWidget(button);
    return button;
}

QLabel* WizardPage::AddText(QLabel* label)
{
    // Every label placed through AddText wraps, whatever its own setting was.
    label->setWordWrap(true);
    m_body->addWidget(label);
    return label;
}

}  // namespace corvale
