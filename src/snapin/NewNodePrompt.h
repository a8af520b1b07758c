#pragma once

#include "console/ConsoleDialog.h"
#include "snapin/SectionCommands.h"

class QLabel;
class QLineEdit;

namespace corvale {

// The name prompt of the New commands: a caption and label set by the
// command, one text box, OK (the default button) and Cancel (also Esc and
// the close box). OK with an empty text asks for a name and stays open.
class NewNodePrompt : public ConsoleDialog {
public:
    explicit NewNodePrompt(QWidget* parent = nullptr);

    // True once closed by OK with a non-empty text; false when cancelled.
    bool WasAccepted() const { return m_accepted; }

    void SetPrompt(const QString& caption, const QString& label);
    QString Text() const;

    // A fresh prompt shown modally; what it was closed with.
    static NamePromptAnswer Ask(const std::string& caption, const std::string& label, QWidget* parent = nullptr);

    void reject() override;

private:
    bool m_accepted = false;
    void AcceptName();

    QLabel* lblNodeType;
    QLineEdit* txtNewItemValue;
};

}  // namespace corvale
