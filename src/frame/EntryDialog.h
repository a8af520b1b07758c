#pragma once

#include "frame/DirectiveDialog.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

class QLabel;
class QPushButton;

namespace corvale {

// A dialog that collects one list row or one value for its opener. The opener
// makes it, fills its fields for an edit, shows it (Run) with what to take
// from the fields at OK, and then lets it go.
//
// OK (the default button): when every required field holds text (white
// space alone is none, which would leave the line without the field's word,
// unless the field says blanks pass or still shows the stored value it was
// given for an edit) and the opener could take the fields,
// it counts as accepted and the dialog closes; otherwise the dialog's
// message, or why a value cannot be written (UnwritableValue; a misquoted
// one in the words of a field that must hold a value), is shown and
// the dialog stays open with what was typed. Cancel, Esc and the close box:
// not accepted, the dialog closes.
class EntryDialog : public DirectiveDialog {
public:
    explicit EntryDialog(const DialogHost& host, QWidget* parent = nullptr);

    // OK closed the dialog the last time it was shown.
    bool WasAccepted() const { return m_accepted; }

    // Shows the dialog modally (through `opener` when a dialog opens it) and
    // answers WasAccepted(). `take`, called at OK while the dialog is still
    // open, reads the fields into the opener's row: the values are written
    // then, so one that cannot be written keeps the dialog open.
    bool Run(DirectiveDialog* opener = nullptr, std::function<void()> take = {});

    void accept() override;
    void reject() override;

protected:
    // The OK and Cancel buttons; OK is the default button unless told not.
    void BindButtons(QPushButton* ok, QPushButton* cancel, bool okIsDefault = true);
    // The common form: each field beside its label (its buddy), one row
    // each in the order given, OK and Cancel at the right below them; Tab
    // goes through the fields in that order, then OK, then Cancel. A
    // `fieldWidth` above 0 is the fields' least width.
    void LayOutFields(std::initializer_list<std::pair<QLabel*, QWidget*>> rows, QPushButton* ok, QPushButton* cancel,
                      int fieldWidth = 0);
    // The fields OK requires, and what it says when one is empty; of those,
    // the ones where blanks pass (a value Apache may leave out: the line is
    // then written without it).
    void RequireFields(std::vector<QWidget*> fields, const QString& message, std::vector<QWidget*> blankPasses = {});
    // True when OK may close; the default tests the required fields.
    virtual bool FieldsAccepted();

private:
    std::vector<QPointer<QWidget>> m_required;
    std::vector<QPointer<QWidget>> m_blankPasses;
    std::function<void()> m_take;
    bool m_accepted = false;
    QString m_message;
};

// One parameter of a row in an entry field (a path, a script, a value): the
// field shows it as Apache reads it (ValueShown), and gives back the stored
// bytes while its text is unchanged (white space at its ends included);
// text typed anew is read by the one rule of a box of one argument
// (OneWordParameter): a pair of quotes around the whole text is quoting, a
// quote left open and quotes around nothing or white space alone are
// refused. A list shows a stored parameter by ValueListed instead.
void ShowParameter(QWidget* field, const std::string& stored);
// The field still shows what ShowParameter gave it.
bool ShowsStoredParameter(const QWidget* field);
// Throws UnwritableValue.
std::string ParameterOf(const QWidget* field, const std::string& stored = {});

}  // namespace corvale
