/*
 * Runs the entry dialog modally, checks its required fields at OK, and hands the fields to the
 * opener's take callback. The dialog closes as accepted only when no check fails and take throws
 * neither refusal it catches. Helper functions tag a field with the text it was shown, so an
 * unchanged field gives back the stored bytes instead of a re-parsed value.
 */
#include "frame/EntryDialog.h"

#include "frame/BalloonWindow.h"
#include "frame/FormLayout.h"
#include "frame/ModalDialogs.h"
#include "frame/TextBytes.h"
#include "platform/MessageBox.h"
#include "platform/TextUtil.h"

#include <algorithm>

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace corvale {

EntryDialog::EntryDialog(const DialogHost& host, QWidget* parent) : DirectiveDialog(host, parent) {}

bool EntryDialog::Run(DirectiveDialog* opener, std::function<void()> take)
{
    // The flag is reset so the result describes only this showing; the callback is cleared
    // afterwards so a later accept outside Run takes nothing.
    m_accepted = false;
    m_take = std::move(take);
    if (opener)
        opener->OpenModal(*this);
    else
        ExecModal(*this);
    m_take = nullptr;
    return m_accepted;
}

void EntryDialog::LayOutFields(std::initializer_list<std::pair<QLabel*, QWidget*>> rows, QPushButton* ok,
                               QPushButton* cancel, int fieldWidth)
{
    // Rows follow the initializer's order, and the button row spans both columns below the last
    // field.
    auto* grid = new QGridLayout(this);
    int row = 0;
    for (const auto& [label, field] : rows) {
        label->setBuddy(field);
        grid->addWidget(label, row, 0);
        grid->addWidget(field, row, 1);
        ++row;
    }
    if (fieldWidth > 0)
        grid->setColumnMinimumWidth(1, fieldWidth);
    grid->addLayout(RightAlignedRow({ok, cancel}), row, 0, 1, 2);
}

void EntryDialog::BindButtons(QPushButton* ok, QPushButton* cancel, bool okIsDefault)
{
    MarkButtonRow({ok, cancel});
    if (ok) {
        ok->setDefault(okIsDefault);
        ok->setAutoDefault(okIsDefault);
        connect(ok, &QPushButton::clicked, this, &EntryDialog::accept);
    }
    if (cancel) {
        // Cancel is kept from becoming the default button when it takes the focus.
        cancel->setAutoDefault(false);
        connect(cancel, &QPushButton::clicked, this, &EntryDialog::reject);
    }
}

void EntryDialog::RequireFields(std::vector<QWidget*> fields, const QString& message,
                                std::vector<QWidget*> blankPasses)
{
    // QPointer fields read as null once destroyed, and FieldsAccepted skips them.
    m_required.assign(fields.begin(), fields.end());
    m_blankPasses.assign(blankPasses.begin(), blankPasses.end());
    m_message = message;
}

bool EntryDialog::FieldsAccepted()
{
    for (const auto& field : m_required) {
        if (!field)
            continue;
        const bool blankPasses = std::find(m_blankPasses.begin(), m_blankPasses.end(), field) != m_blankPasses.end();
        const std::string text = ControlText(field);
        // A stored value shown for an edit is the file's own, white space
        // alone or not: left as shown, it is given back as stored.
        const bool shownStored = !text.empty() && ShowsStoredParameter(field);
        // Example: a field showing only spaces fails unless blanks pass for it or it still shows a
        // stored value; a field showing "  x " trims to "x" and passes.
        if ((blankPasses || shownStored ? text : TrimWhiteSpace(text)).empty()) {
            ShowMessage(TextToBytes(m_message), "Corvale", MsgButtons::Ok, MsgIcon::Information);
            return false;
        }
    }
    return true;
}

void EntryDialog::accept()
{
    if (!FieldsAccepted())
        return;
    if (m_take) {
        try {
            // Both refusals keep the dialog open with their reason; any other exception propagates
            // out of accept.
            m_take();
        } catch (const MisquotedValue& refused) {
            ShowMessage(refused.InAnEntry(), "Corvale", MsgButtons::Ok, MsgIcon::Warning);
            return;
        } catch (const UnwritableValue& refused) {
            ShowMessage(refused.what(), "Corvale", MsgButtons::Ok, MsgIcon::Warning);
            return;
        }
    }
    // Set before closing, so Run reads true once the modal show returns.
    m_accepted = true;
    QDialog::accept();
}

void EntryDialog::reject()
{
    m_accepted = false;
    QDialog::reject();
}

namespace {

// The text ShowParameter gave a field.
constexpr const char* kParameterShownProperty = "_corvaleParameterShown";

// The field still shows what it showed of `stored`. Compared before the
// text is trimmed: white space Apache reads inside quotes at a value's end
// is part of what was shown.
bool ShowsStored(const QWidget* field, const std::string& stored)
{
    // An empty stored value never matches, so a new entry is read as typed text.
    return !stored.empty() && ControlText(field) == ValueShown(stored);
}

}  // namespace

void ShowParameter(QWidget* field, const std::string& stored)
{
    SetControlText(field, ValueShown(stored));
    // The text is read back from the control, so later comparisons use it as the control holds it.
    if (field)
        field->setProperty(kParameterShownProperty, QByteArray::fromStdString(ControlText(field)));
}

bool ShowsStoredParameter(const QWidget* field)
{
    if (!field)
        return false;
    const QVariant shown = field->property(kParameterShownProperty);
    // A field ShowParameter never filled has no property and answers false.
    return shown.isValid() && shown.toByteArray().toStdString() == ControlText(field);
}

std::string ParameterOf(const QWidget* field, const std::string& stored)
{
    if (ShowsStored(field, stored))
        return stored;
    const std::string text = TrimWhiteSpace(ControlText(field));
    // Text that differs from the shown value only by white space at its ends still gives back the
    // stored bytes.
    if (!stored.empty() && text == ValueShown(stored))
        return stored;
    return OneWordParameter(text);
}

}  // namespace corvale
