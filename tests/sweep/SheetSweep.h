#pragma once

#include "ScopeComparison.h"
#include "snapin/ShellFixture.h"

#include <QPointer>

#include <functional>
#include <string>
#include <vector>

namespace corvale {
class PropertySheetWindow;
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
    bool Clean() const { return differences.empty() && faults.empty(); }
    std::string Report() const;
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

    // Every node below the server node (the server node included) and every
    // Files item of their result views, in tree order. Expands the tree.
    std::vector<SweepTarget> TargetsOf(const std::string& server);
    // Selects the target; false (with `fault` set) when it is gone.
    bool Select(const SweepTarget& target, std::string& fault);
    // The console's Properties on the selected target: null when it has no
    // page that exists.
    PropertySheetWindow* OpenSheet();
    // Shows every tab, so every page that exists is created and loaded;
    // answers the names of the pages created, by tab index ("" for none).
    static std::vector<std::string> LoadAllPages(PropertySheetWindow& sheet);
    // Every page of the server's sheets once per node kind (on the first
    // node of the kind): each sheet is opened with every page loaded, each
    // page not met before is shown and handed to `visit`, and the sheet is
    // cancelled.
    using PageVisit = std::function<void(PropertySheetWindow& sheet, int index, const SweepTarget& target,
                                         const std::string& page)>;
    void VisitEveryPageOnce(const PageVisit& visit);
    // Presses the sheet's OK and compares the working copy with the one
    // before.
    SweepStep PressOk(PropertySheetWindow& sheet, const std::string& what);
    // Clicks `row.button` on the shown page at `index`; once the dialog is up
    // clicks the buttons of `row.then` one dialog after the other, then
    // closes them innermost first with their OK (or named) button, and
    // compares; then cancels the sheet (or presses its OK) and compares
    // again.
    SweepStep OpenDialogAndPressOk(PropertySheetWindow& sheet, int index, const DialogRow& row,
                                   const std::string& what);

    std::string WorkingCopyText() const;

    std::string server;
    // Where a page writes a value in another but equal form, the named rule
    // that makes both forms compare equal.
    std::vector<NormalisationRule> rules;

private:
    // Messages shown since `from`, as faults.
    void AddMessagesSince(std::size_t from, SweepStep& step) const;
};

}  // namespace corvale::test
