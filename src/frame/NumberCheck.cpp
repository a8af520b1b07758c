#include "frame/NumberCheck.h"

#include "frame/TextBytes.h"
#include "frame/ValueStore.h"
#include "platform/MessageBox.h"
#include "platform/TextUtil.h"

#include <QFocusEvent>
#include <QLineEdit>

#include <algorithm>
#include <charconv>

namespace corvale {

bool IsNumberInRange(std::string_view text, NumberRange range)
{
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && value >= range.minimum &&
           value <= range.maximum;
}

NumberCheck::NumberCheck(QLineEdit* box, NumberRange range, std::string name, std::function<void()> takenBack)
    : QObject(box), m_box(box), m_range(range), m_name(std::move(name)), m_takenBack(std::move(takenBack)),
      m_held(box->text())
{
    // The user's typing comes as an edit first, then as a change.
    connect(box, &QLineEdit::textEdited, this, [this] {
        m_typing = true;
        m_unchecked = true;
    });
    connect(box, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!m_typing && text != m_held) {
            m_held = text;
            m_heldIsStored = false;
        }
        m_typing = false;
    });
    // A box that goes with its closing form ends its edit unchecked: no
    // message over a form the user left, and no save follows.
    // Nor does the focus going to the message of a save this box refused
    // (another window, while the box's own is no longer active): that is
    // said once, and the box keeps the text until the user leaves it.
    connect(box, &QLineEdit::editingFinished, this, [this] {
        if (m_box->isVisible() && !(m_refusedBySave == m_box->text() && !m_box->isActiveWindow()))
            Check();
    });
    box->installEventFilter(this);
}

bool NumberCheck::eventFilter(QObject* watched, QEvent* event)
{
    // Leaving the box after a save refused its text ends the edit as ever:
    // a line edit signals an edit's end once per change of its text, and the
    // save's message, taking the focus, had that signal already. Its own
    // menu over it ends no edit.
    if (watched == m_box && event->type() == QEvent::FocusOut && m_refusedBySave && m_box->isVisible() &&
        m_box->isActiveWindow() && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
        Check();
    return false;
}

std::string NumberCheck::Refusal() const
{
    const std::string text = TrimWhiteSpace(ControlText(m_box));
    if (text.empty() || IsNumberInRange(text, m_range))
        return {};
    return m_name + " must be a number from " + std::to_string(m_range.minimum) + " to " +
           std::to_string(m_range.maximum);
}

void NumberCheck::Take()
{
    if (m_box->text() != m_held) {
        m_held = m_box->text();
        m_heldIsStored = false;
    }
}

bool NumberCheck::Check()
{
    m_refusedBySave.reset();
    if (!m_unchecked)
        return true;
    m_unchecked = false;
    const std::string refusal = Refusal();
    if (refusal.empty()) {
        Take();
        return true;
    }
    ShowMessage(refusal, "Corvale", MsgButtons::Ok, MsgIcon::Information);
    // The held text brings back the bytes it was loaded with.
    m_box->setText(m_held);
    if (m_heldIsStored && m_takenBack)
        m_takenBack();
    return false;
}

void NumberCheck::CheckBeforeSave()
{
    if (!m_unchecked)
        return;
    const std::string refusal = Refusal();
    if (refusal.empty()) {
        m_unchecked = false;
        m_refusedBySave.reset();
        Take();
        return;
    }
    // Still unchecked: the user may mend it, or leave the box, which puts
    // it back as any refusal at the edit's end does.
    m_refusedBySave = m_box->text();
    RefuseValue(refusal);
}

void NumberCheck::Settle()
{
    m_held = m_box->text();
    m_heldIsStored = true;
    m_unchecked = false;
    m_refusedBySave.reset();
}

}  // namespace corvale
