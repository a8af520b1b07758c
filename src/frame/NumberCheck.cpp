#include "frame/NumberCheck.h"

#include "frame/TextBytes.h"
#include "platform/MessageBox.h"
#include "platform/TextUtil.h"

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
    connect(box, &QLineEdit::editingFinished, this, [this] {
        if (m_box->isVisible())
            Check();
    });
}

bool NumberCheck::Check()
{
    if (!m_unchecked)
        return true;
    m_unchecked = false;
    const std::string text = TrimWhiteSpace(ControlText(m_box));
    if (text.empty() || IsNumberInRange(text, m_range)) {
        if (m_box->text() != m_held) {
            m_held = m_box->text();
            m_heldIsStored = false;
        }
        return true;
    }
    ShowMessage(m_name + " must be a number from " + std::to_string(m_range.minimum) + " to " +
                    std::to_string(m_range.maximum),
                "Corvale", MsgButtons::Ok, MsgIcon::Information);
    // The held text brings back the bytes it was loaded with.
    m_box->setText(m_held);
    if (m_heldIsStored && m_takenBack)
        m_takenBack();
    return false;
}

void NumberCheck::Settle()
{
    m_held = m_box->text();
    m_heldIsStored = true;
    m_unchecked = false;
}

}  // namespace corvale
