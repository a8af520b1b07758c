#pragma once

#include "common/Vocabulary.h"
#include "common/IniKeys.h"
#include "frame/SelectionState.h"

#include <QPointer>

#include <cstdint>
#include <string>

class QLineEdit;
class QWidget;

namespace corvale {

class PropertyPage;


// What a dialog gets from the page or dialog that opens it: the selection
// state of the sheet it runs in, and the page the chain of dialogs started
// from. A dialog hands its own host on to the dialogs it opens.
struct DialogHost {
    SelectionState* state = nullptr;
    QPointer<PropertyPage> page;
};

// The program's help file, as pages set it into the selection state.
std::string ProgramHelpFile();

// Tells the shell that the server's files were rewritten: the node the
// selection state records, or, when it records none (a page opened on a
// Files item), the node or item the host page was opened for.
void NotifyRefresh(const DialogHost& host);

// F1 on key-up: opens the help file of the selection state at the focused
// control's help (HelpContextIdAt: its own HelpContextID, else its form's; 0
// when neither has one). Nothing without a focused control.
void ShowContextHelp(QWidget* activeControl, const SelectionState& state);

// A failure as the system names it: "Error <number> (<text>)", the number
// shown as a signed 32-bit number.
std::string ErrorNumberText(std::uint32_t number, const std::string& text);

// The box a procedure that traps a failure shows:
// "Error <number> (<text>) in procedure <procedure> of Property Page <unit>"
// (" of Form <unit>" for a dialog), OK only, no icon, titled "Corvale".
enum class UnitKind { PropertyPage, Form };
std::string ErrorBoxText(std::uint32_t number, const std::string& text, const std::string& procedure, UnitKind kind,
                         const std::string& unit);
void ShowErrorBox(std::uint32_t number, const std::string& text, const std::string& procedure, UnitKind kind,
                  const std::string& unit);

// BrowseForFile: an open-file dialog with no file name, filter or title;
// a chosen name that is not blank goes into `target` as chosen. Cancel leaves
// `target` as it was. `NewFile` also takes a name that does not exist yet
// (a log Apache will create).
enum class FileToChoose { Existing, NewFile };
void BrowseForFile(QWidget* parent, QLineEdit* target, FileToChoose choose = FileToChoose::Existing);

}  // namespace corvale
