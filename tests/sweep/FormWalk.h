#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

class QAbstractButton;
class QDialog;
class QLineEdit;
class QString;
class QWidget;

namespace corvale::test {

// Shows each other tab of each tab widget of `form` in turn and calls
// `onTab` with its caption; then the tabs shown before are shown again.
void ForEachOtherTab(QWidget& form, const std::function<void(const QString& tab)>& onTab);

// A text box whose number the frame checks (a declaration's `.numbers`).
bool IsNumberBox(const QLineEdit& box);
// Such a box that takes digit keys only (`.digitKeysOnly`).
bool TakesDigitKeysOnly(const QLineEdit& box);

// The directives that take exactly one argument in Apache 1.3 and in 2.0,
// among those a form of Corvale edits or may edit.
extern const std::set<std::string> kOneArgument;
// The boxes of those directives the forms hold today, by object name: a
// walk of every form must meet each.
extern const std::set<std::string> kOneArgumentBoxes;

// Fails the test with the faults a check of every form met, one a line, and
// with what its walk met wrong.
void ExpectNoFaults(const std::vector<std::string>& faults, const std::vector<std::string>& walkFaults);

// The boxes of kOneArgumentBoxes that are not in `met`.
std::vector<std::string> OneArgumentBoxesMissed(const std::set<std::string>& met);

// A text box or editable combo box, shown and enabled in `form`, that a user
// can type into; null for any other control.
QWidget* TypingBox(QWidget* control, const QWidget& form);
// Such a box a user types the value of a directive that takes one argument
// into (a number box aside); null for any other control.
QWidget* OneArgumentBox(QWidget* control, const QWidget& form);
// Types `text` into such a box as a user does, and lets the form react.
void TypeInto(QWidget& box, const std::string& text);
// Types over a box's text as the user types, keys and all: what a number
// box checks (TypeInto only sets the text).
void TypeAsTheUser(QWidget& box, const std::string& text);

// Clicks `button`; when a modal dialog comes up, hands it to `shown` and
// then cancels it, unless `shown` closed it. True when one came up; a dialog
// that stays open on Cancel is closed all the same and noted in `stayedOpen`.
bool ClickForDialog(QAbstractButton& button, const std::function<void(QDialog& dialog)>& shown,
                    bool& stayedOpen);

// Walks a form (a page or a dialog) the way a user explores it: every
// button that may open something is clicked (on every tab of a tab widget,
// the tab shown first), and each modal dialog that comes up is visited,
// walked the same way one level less deep, and cancelled. A button is
// clicked again with each other item of the selection-only combo box Tab
// comes from, which may name what it opens. Message boxes
// and file dialogs are cancelled unvisited.
class FormWalk {
public:
    // Called for the form handed to Walk and for every dialog met, while it
    // is shown at its initial size; `where` names the path to it
    // ("page > button > dialog").
    using Visit = std::function<void(QWidget& form, const std::string& where)>;

    FormWalk(Visit visit, std::vector<std::string>& faults) : m_visit(std::move(visit)), m_faults(faults) {}

    // Visits `form`, then clicks its buttons down to `depth` levels of
    // dialogs.
    void Walk(QWidget& form, const std::string& where, int depth);

private:
    void ClickButtons(QWidget& form, const std::string& where, int depth, std::set<QAbstractButton*>& clicked);
    // Clicks `button`; true when a modal dialog came up.
    bool Click(QAbstractButton& button, const std::string& where, int depth);

    Visit m_visit;
    std::vector<std::string>& m_faults;
};

}  // namespace corvale::test
