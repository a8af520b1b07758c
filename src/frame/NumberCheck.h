#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

class QLineEdit;

namespace corvale {

// The whole numbers a directive takes. Apache reads most numbers as a C
// int: by default any from 0 up to the largest one.
struct NumberRange {
    long long minimum = 0;
    long long maximum = 2147483647;
};

// The text is digits only, a number within the range.
bool IsNumberInRange(std::string_view text, NumberRange range);

// The check of a text box that takes a number: what the user typed must be
// blank (no line) or a number in the range; anything else is refused with
// "<name> must be a number from <minimum> to <maximum>", said in one
// message naming the server, as an Apply says a value it refused, however
// the edit ends. When the user's edit ends in the shown form (Return where
// it presses no button, or the box losing the focus) the refusal is said and
// the box shows again what it held before the edit. A press of the form's OK or Apply (a click, its access
// key, Return on the default button) takes the text as typed: its save
// refuses it as a whole like any other refused value, the box keeping what
// was typed; that refusal is said once, not again when the box is left, and
// each later save refuses the text until it is mended. Text the program puts
// into the box (a load, a preset, a spinner) is not checked.
// A box that takes digit keys only discards every character typed but the
// digits and backspace: a letter, a sign, a point, a blank, and the control
// characters (Ctrl+V, Ctrl+C, Ctrl+A). The editing keys, which type no
// character, still work; text that reaches the box another way (its menu's
// Paste) is checked as above.
class NumberCheck : public QObject {
public:
    // `takenBack` runs when a refusal brings back the value the file holds,
    // so the box is no longer edited; `server` names the server a refusal
    // names.
    NumberCheck(QLineEdit* box, NumberRange range, std::string name, std::function<void()> takenBack,
                std::function<std::string()> server, bool digitKeysOnly = false);

    // Checks what the user typed since the last check; false when it was
    // refused (and taken back).
    bool Check();
    // Before a save: what the user typed since the last check, refused
    // through the save (RefuseValue), the box left as typed.
    void CheckBeforeSave();
    // What the box shows now is the value the file holds (after a load, or
    // once the value was saved).
    void Settle();
    QLineEdit* Box() const { return m_box; }
    bool TakesDigitKeysOnly() const { return m_digitKeysOnly; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The refusal of what the box shows; empty when it is taken.
    std::string Refusal() const;
    // What the box shows is taken: it is what a put-back brings back.
    void Take();

    QLineEdit* m_box;
    NumberRange m_range;
    std::string m_name;
    std::function<void()> m_takenBack;
    std::function<std::string()> m_server;
    bool m_digitKeysOnly;
    // What the box showed before the user's edit, and whether that is the
    // value the file holds.
    QString m_held;
    bool m_heldIsStored = false;
    // The text change under way comes from the user's typing.
    bool m_typing = false;
    // The user typed since the last check.
    bool m_unchecked = false;
    // The text a save refused, not typed over since.
    std::optional<QString> m_refusedBySave;
    // The focus went from the box to a button of the form's row by a mouse
    // press: the click that follows takes the text.
    bool m_leftToPress = false;
};

}  // namespace corvale
