#include "frame/NumberCheck.h"

#include "frame/BalloonWindow.h"
#include "frame/TextBytes.h"
#include "frame/ValueStore.h"
#include "platform/MessageBox.h"
#include "platform/TextUtil.h"

#include <QApplication>
#include <QDialog>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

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

NumberCheck::NumberCheck(QLineEdit* box, NumberRange range, std::string name, std::function<void()> takenBack,
                         std::function<std::string()> server, bool digitKeysOnly)
    : QObject(box), m_box(box), m_range(range), m_name(std::move(name)), m_takenBack(std::move(takenBack)),
      m_server(std::move(server)), m_digitKeysOnly(digitKeysOnly), m_held(box->text())
{
    // The user's typing comes as an edit first, then as a change. A text
    // typed anew is a new edit, whatever a save said of the one before.
    connect(box, &QLineEdit::textEdited, this, [this] {
        m_typing = true;
        m_unchecked = true;
        m_refusedBySave.reset();
    });
    connect(box, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!m_typing && text != m_held) {
            m_held = text;
            m_heldIsStored = false;
        }
        m_typing = false;
    });
    // A box that goes with its closing form ends its edit unchecked: no
    // message over a form the user left, and no save follows. Nor is a text
    // a save refused said again when the box is left (the focus going to
    // that save's message, or the user moving on): the save said it, and
    // the box keeps it for the user to mend; the next save refuses it
    // again. A mouse press on the form's OK, Cancel or Apply leaves the
    // text to that press, as Return and the access keys do.
    connect(box, &QLineEdit::editingFinished, this, [this] {
        if (m_box->isVisible() && !m_leftToPress && m_refusedBySave != m_box->text())
            Check();
    });
    box->installEventFilter(this);
}

namespace {

// The button Return or Enter pressed in `box` presses, as a dialog presses
// its default button; null when it presses none.
QPushButton* ButtonPressedBy(const QKeyEvent& key, const QWidget& box)
{
    if (key.key() != Qt::Key_Return && key.key() != Qt::Key_Enter)
        return nullptr;
    if (key.modifiers() != Qt::NoModifier &&
        !(key.key() == Qt::Key_Enter && key.modifiers().testFlag(Qt::KeypadModifier)))
        return nullptr;
    auto* dialog = qobject_cast<QDialog*>(box.window());
    if (!dialog)
        return nullptr;
    for (QPushButton* button : dialog->findChildren<QPushButton*>())
        if (button->isDefault() && button->isVisible())
            return button->isEnabled() ? button : nullptr;
    return nullptr;
}

bool AllDigits(const QString& text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// The key types a character that is neither a digit nor backspace: a
// letter, a sign, a blank, or a control character (Ctrl+V, Ctrl+A and the
// like). The editing keys type none (the arrows, Home, End, Delete), nor do
// the keys the form takes (Tab, Return, Esc).
bool TypesOtherThanDigits(const QKeyEvent& key)
{
    switch (key.key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        return false;
    default:
        break;
    }
    const QString text = key.text();
    return !text.isEmpty() && !AllDigits(text);
}

// How a refused number is said, whether the box was left or the form
// pressed: as an Apply says a value it refused, naming the server.
void SayRefused(const std::string& refusal, const std::string& server)
{
    ShowMessage(refusal + " (server \"" + server + "\").", "Corvale", MsgButtons::Ok, MsgIcon::Error);
}

}  // namespace

bool NumberCheck::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_box)
        return false;
    switch (event->type()) {
    case QEvent::KeyPress:
        // Return on the form's default button is a press like a click: the
        // text goes to the press as typed (its save refuses it whole, or
        // writes it), not first through the edit's end, which would put the
        // held value back and let the press write that.
        if (QPushButton* button = ButtonPressedBy(*static_cast<QKeyEvent*>(event), *m_box)) {
            button->click();
            return true;
        }
        // Discarded before the box sees it: no edit, nothing said.
        if (m_digitKeysOnly && TypesOtherThanDigits(*static_cast<QKeyEvent*>(event)))
            return true;
        break;
    case QEvent::InputMethod:
        // A character composed by an input method is typed too.
        if (auto* composed = static_cast<QInputMethodEvent*>(event);
            m_digitKeysOnly && !AllDigits(composed->commitString()))
            composed->setCommitString({});
        break;
    case QEvent::FocusIn:
        m_leftToPress = false;
        break;
    case QEvent::FocusOut:
        m_leftToPress = static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason &&
                        QApplication::focusWidget() && QApplication::focusWidget()->window() == m_box->window() &&
                        IsInButtonRow(QApplication::focusWidget());
        break;
    default:
        break;
    }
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
    SayRefused(refusal, m_server ? m_server() : std::string());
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
    // Still unchecked: the box keeps it until the user mends it, and every
    // save refuses it till then.
    m_refusedBySave = m_box->text();
    RefuseValue(refusal);
}

void NumberCheck::Settle()
{
    m_held = m_box->text();
    m_heldIsStored = true;
    m_unchecked = false;
    m_refusedBySave.reset();
    m_leftToPress = false;
}

}  // namespace corvale
