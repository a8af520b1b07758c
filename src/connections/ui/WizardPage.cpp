#include "connections/ui/WizardPage.h"

#include "connections/WizardRecord.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvale {

WizardPage::WizardPage(WizardRecord& record, const char* objectName, QWidget* parent)
    : QDialog(parent), m_record(record)
{
    setObjectName(QString::fromLatin1(objectName));
    setWindowTitle(QStringLiteral("Connection Wizard"));
    setModal(true);
    setMinimumWidth(480);

    auto* layout = new QVBoxLayout(this);
    m_caption = new QLabel(this);
    m_caption->setObjectName(QStringLiteral("lblCaption"));
    QFont heading = m_caption->font();
    heading.setBold(true);
    heading.setPointSizeF(heading.pointSizeF() * 1.2);
    m_caption->setFont(heading);
    layout->addWidget(m_caption);

    m_description = new QLabel(this);
    m_description->setObjectName(QStringLiteral("Label2"));
    m_description->setWordWrap(true);
    m_description->setContentsMargins(12, 0, 0, 0);
    layout->addWidget(m_description);

    auto* top = new QFrame(this);
    top->setFrameShape(QFrame::HLine);
    top->setFrameShadow(QFrame::Sunken);
    layout->addWidget(top);

    m_body = new QVBoxLayout;
    m_body->setContentsMargins(12, 6, 12, 6);
    layout->addLayout(m_body, 1);

    auto* bottom = new QFrame(this);
    bottom->setFrameShape(QFrame::HLine);
    bottom->setFrameShadow(QFrame::Sunken);
    layout->addWidget(bottom);

    m_buttons = new QHBoxLayout;
    m_buttons->addStretch(1);
    layout->addLayout(m_buttons);
}

void WizardPage::Cancel()
{
    m_record.wizardServerName.clear();
    m_record.wizardApacheVersion.clear();
    CloseTo(WizardStep::End);
}

void WizardPage::CloseTo(WizardStep next)
{
    m_next = next;
    done(next == WizardStep::End ? QDialog::Rejected : QDialog::Accepted);
}

QPushButton* WizardPage::AddButton(const char* objectName, const QString& text)
{
    auto* button = new QPushButton(text, this);
    button->setObjectName(QString::fromLatin1(objectName));
    button->setAutoDefault(false);
    m_buttons->addWidget(button);
    return button;
}

QLabel* WizardPage::AddText(const char* objectName, const QString& text)
{
    auto* label = new QLabel(text, this);
    label->setObjectName(QString::fromLatin1(objectName));
    label->setWordWrap(true);
    m_body->addWidget(label);
    return label;
}

}  // namespace corvale
