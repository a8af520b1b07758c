#pragma once

#include "ScopeComparison.h"
#include "support/ShellFixture.h"

#include <QPointer>
#include <QTimer>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QDialog;

namespace corvale {
class PropertySheetWindow;
class SettingsDialog;
}

namespace corvale::test {

// One step further from a dialog that is up: its button (object name) that
// opens the next dialog, that dialog (object name) and the button that closes
// it ("cmdOk" if left out; "CmdCancel" for an entry dialog whose OK wants a
// field that nothing filled). `firstRowOf`: the list (object name) whose
// first row is chosen before the button is clicked, for an Edit button; an
// empty list ends the walk there, as no user could edit a row. `refusal`:
// the message with which an entry answers OK on a row it cannot show (a
// word its list does not offer); its "CmdCancel" then closes it, the row
// left as it was.
struct DialogHop {
    const char* button;
    const char* dialog;
    const char* okButton = "cmdOk";
    const char* firstRowOf = nullptr;
    const char* refusal = nullptr;
};

// Chooses the first row of the form's list (a list view or a list box)
// named `name`: false when the list has none; a list the form does not have
// is a fault.
bool ChooseFirstRow(QWidget& form, const char* name, std::vector<std::string>& faults);

// A page's button that opens a dialog, the dialog's OK button, and the
// dialogs opened from that dialog in turn.
struct DialogRow {
    const char* page;    // the page's registered name
    const char* button;  // the page's button, by object name
    const char* dialog;  // the dialog, by object name
    const char* okButton = "cmdOk";
    // "combo=item": the page's combo box (object name) is set to the item
    // before the button is clicked, for a button that opens what the combo
    // names.
    const char* choice = nullptr;
    // The page's list whose first row is chosen first, as in DialogHop.
    const char* firstRowOf = nullptr;
    // Each opened from the dialog before, and closed before it is.
    std::vector<DialogHop> then = {};
    // Press the sheet's OK afterwards (else Cancel): for dialogs whose rows
    // the page writes.
    bool sheetOk = false;
};

// What one press of OK (a sheet's or a dialog's) did to the working copy.
struct SweepStep {
    std::string what;
    std::vector<std::string> differences;  // CompareScopes of the file before and after
    std::vector<std::string> faults;       // messages shown, a dialog that did not open or close, ...
    // Where the working copy's bytes changed, layout included, though no
    // directive did (ChangedBytes).
    std::vector<std::string> rewrites = {};
    // The module questions met, each with the answers given; no fault.
    std::vector<std::string> questions = {};
    // The row's dialog stayed closed because its module question was
    // answered No, as the page is meant to behave (a ModuleGate).
    bool declined = false;
    bool Clean() const { return differences.empty() && faults.empty() && rewrites.empty(); }
    std::string Report() const;
};

// Where `after` first holds other bytes than `before`, the line in each; ""
// when they hold the same bytes.
std::string ChangedBytes(const std::string& before, const std::string& after);

// How the sweep answers a module question ("HEADERS_MODULE is to be loaded,
// Do you wish to load it now ?"). No; or Yes, upon which the modules dialog
// must open, is confirmed with OK with nothing edited, and the question,
// asked again as the module is still missing, is answered No.
enum class ModuleAnswer { No, Yes };

// A page's button whose dialog does not open once its module question is
// answered No, as the page is meant to behave: such a row is declined, not
// failed. Any other row that a module question keeps from its dialog fails.
struct ModuleGate {
    const char* page;
    const char* button;
    const char* question;  // the question's text
};

// For its life, answers every module question with `answer` and confirms the
// modules dialog a Yes opens; every other message goes on to the handler
// installed before it.
class ModuleQuestions {
public:
    explicit ModuleQuestions(const ModuleAnswer& answer);
    ~ModuleQuestions();
    ModuleQuestions(const ModuleQuestions&) = delete;
    ModuleQuestions& operator=(const ModuleQuestions&) = delete;

    // Moves what was met since the last call into the step: the questions
    // and their answers, and the faults (a Yes that opened no modules
    // dialog, one that stayed open after its OK).
    void TakeInto(SweepStep& step);
    // The questions answered No in the end since the last TakeInto.
    const std::vector<std::string>& Declined() const { return m_declined; }
    // The dialog is the modules dialog a Yes is waiting for: others leave it
    // to this.
    bool Awaits(const QDialog& dialog) const;

private:
    MsgResult Answer(const MessageRequest& request);
    void Poll();

    const ModuleAnswer& m_answer;
    MessageHandler m_previous;
    QTimer m_poll;
    std::string m_awaiting;   // the question answered Yes, its modules dialog not seen yet
    std::string m_confirmed;  // the question whose modules dialog was confirmed
    std::vector<std::string> m_questions;
    std::vector<std::string> m_faults;
    std::vector<std::string> m_declined;
};

// A node or a Files item the shell built for a server, found again by its
// place in the tree (the shell may rebuild nodes after an Apply).
struct SweepTarget {
    std::string label;
    std::string kind;             // "server", "Main Server", "VirtualHost", "Directory", ..., "Files item"
    std::vector<int> path;        // child indexes from the server node
    QString itemText;             // a Files item of that node, or empty
    std::vector<QString> names;   // display names along the path, to check the place still holds
};

// The console with Corvale over one server's working copy, driven the way a
// user opens property sheets and presses OK without editing anything.
class SheetSweep : public ShellFixture {
protected:
    // A server in the program folder: working copy and INI section, and the
    // program's delivered files the pages and the checker read.
    void AddServer(const std::string& name, const std::string& conf, const std::string& osType,
                   const std::string& apacheVersion);
    // The program's delivered files the pages and the checker read, copied
    // into the program folder.
    void InstallDeliveredFiles();
    // The server of a file of the corpus (by its name), and the console
    // started on it.
    void StartOnCorpusFile(const std::string& name);

    // Every node below the server node (the server node included) and every
    // Files item of their result views, in tree order. Expands the tree.
    std::vector<SweepTarget> TargetsOf(const std::string& server);
    // Selects the target; false (with `fault` set) when it is gone.
    bool Select(const SweepTarget& target, std::string& fault);
    // The console's Properties on the selected target: null when it has no
    // page that exists. What opening it wrote (a modules dialog confirmed
    // on a module question while a page loaded) is compared by the next step.
    PropertySheetWindow* OpenSheet();
    // Shows every tab, so every page that exists is created and loaded;
    // answers the names of the pages created, by tab index ("" for none).
    static std::vector<std::string> LoadAllPages(PropertySheetWindow& sheet);
    // Every page of the server's sheets once per node kind (on the first
    // node of the kind): each sheet is opened with every page loaded, each
    // page not met before is shown and handed to `visit`, then the sheet to
    // `done` (with its pages' names, by tab index), and the sheet is
    // cancelled unless `done` closed it.
    using PageVisit = std::function<void(PropertySheetWindow& sheet, int index, const SweepTarget& target,
                                         const std::string& page)>;
    using SheetDone = std::function<void(PropertySheetWindow& sheet, const SweepTarget& target,
                                         const std::vector<std::string>& pages)>;
    void VisitEveryPageOnce(const PageVisit& visit, const SheetDone& done = {});
    // Every page as VisitEveryPageOnce shows it, handed to `onPage` and then
    // walked (FormWalk) two dialogs deep; each settings dialog met, once by
    // its name, handed to `onDialog`. `where` names the node kind and the
    // page, and the path to a dialog. What the walk met wrong goes to
    // `walkFaults`.
    void VisitEveryForm(
        const std::function<void(PropertySheetWindow& sheet, QWidget& page, const std::string& where)>& onPage,
        const std::function<void(SettingsDialog& dialog, const std::string& where)>& onDialog,
        std::vector<std::string>& walkFaults);
    // Presses the sheet's OK and compares the working copy with the one
    // before.
    SweepStep PressOk(PropertySheetWindow& sheet, const std::string& what);
    // Clicks `row.button` on the shown page at `index`; once the dialog is up
    // clicks the buttons of `row.then` one dialog after the other, then
    // closes them innermost first with their OK (or named) button, and
    // compares; then cancels the sheet (or presses its OK) and compares
    // again. Module questions get `moduleAnswer`; a button that opens no
    // dialog fails the row, unless a ModuleGate says a declined question
    // keeps it closed.
    SweepStep OpenDialogAndPressOk(PropertySheetWindow& sheet, int index, const DialogRow& row,
                                   const std::string& what);

    std::string WorkingCopyText() const;
    // Keeps the working copy as it is before a sheet opens, for the next
    // step to compare (OpenSheet does it itself).
    void BeforeOpeningSheet() { m_beforeSheet = WorkingCopyText(); }

    std::string server;
    // Where a page writes a value in another but equal form, the named rule
    // that makes both forms compare equal.
    std::vector<NormalisationRule> rules;
    // The answer to the module questions, and the buttons a declined one
    // keeps closed.
    ModuleAnswer moduleAnswer = ModuleAnswer::No;
    std::vector<ModuleGate> moduleGates;

private:
    // Messages shown since `from`, as faults.
    void AddMessagesSince(std::size_t from, SweepStep& step) const;
    // Starts a step: what opening the sheet changed, and the module
    // questions met so far.
    SweepStep BeginStep(const std::string& what);
    // The row's button is gated and its question was answered No since the
    // step began.
    bool DeclinedByGate(const DialogRow& row) const;

    std::optional<std::string> m_beforeSheet;  // the working copy before OpenSheet
    ModuleQuestions m_questions{moduleAnswer};
};

}  // namespace corvale::test
