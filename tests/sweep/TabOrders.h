#pragma once

#include <QPersistentModelIndex>
#include <QPointer>

#include <string>
#include <vector>

class QAbstractItemView;
class QTabWidget;
class QWidget;

namespace corvale::test {

// A form's Tab order written down by hand: the form (object name) and its
// controls (ControlName; "tab row" for its row of tabs), across its tabs.
struct WrittenTabOrder {
    const char* form;
    std::vector<const char*> controls;
};

// The orders the forms' designs lay down.
extern const std::vector<WrittenTabOrder> kDeclaredTabOrders;
// The forms whose design lays none down, in the order a reader reads them.
extern const std::vector<WrittenTabOrder> kReadingTabOrders;

// The controls Tab stops at in `window` now (shown, enabled, taking the
// focus by Tab, the chosen option of a group), by ControlName, in the order
// written for the form it shows: a dialog's own, or a sheet's tab row, its
// page's and its buttons. `fault` says what the tables lack: the form, or a
// control Tab stops at.
struct ExpectedOrder {
    std::vector<std::string> order;
    std::string fault;
};
ExpectedOrder ExpectedTabOrder(const QWidget& window);

// What a round of Tab (of Shift+Tab, `backwards`) from `from` should visit
// in `window` now, by ControlName: each control Tab stops at once, in the
// written order, back to `from`; nothing when Tab does not stop at `from`,
// or the tables lack the form. In the Modules dialog the tab row, reached by
// Tab, hands the focus on to the list of the tab shown when it has rows: a
// round of Tab meets the list there, not the row; Shift+Tab stops on the
// row.
std::vector<std::string> ExpectedTabRound(const QWidget& window, const QWidget& from, bool backwards);

// "" when a round of Tab (of Shift+Tab, `backwards`) pressed with real keys
// from where the focus is in `window` goes as ExpectedTabRound says; else
// what it did.
std::string RealTabRoundFault(QWidget& window, bool backwards);

// The controls inside `part` Tab stops at in `window` now, in the written
// order.
std::vector<QWidget*> WrittenStopsIn(const QWidget& part, const QWidget& window);

// The last control inside `part` Tab stops at in `window` now, in the
// written order; null when there is none.
QWidget* LastTabStopIn(const QWidget& part, const QWidget& window);

// "" when the focus is where a tab of `tabs` chosen by a click, Ctrl+Tab or
// Ctrl+PgDn leaves it: on the tab row, or on the first control of the page
// in the written order; else where it is.
std::string TabChosenFocusFault(const QTabWidget& tabs);

// While it lives, each list of `window` shown and enabled that chooses one
// row at a time and has rows but none chosen has its last row chosen, as
// End chooses it (the buttons that act on a chosen row then come on);
// afterwards the lists are as they were.
// A round of Tab keeps those rows chosen, but in the list a tab row hands
// the focus to (the Modules dialog's), which it hands over with its first
// row chosen.
class LastRowsChosen {
public:
    explicit LastRowsChosen(const QWidget& window);
    ~LastRowsChosen();
    LastRowsChosen(const LastRowsChosen&) = delete;
    LastRowsChosen& operator=(const LastRowsChosen&) = delete;

    // "" when each list has the row chosen it should have after a round of
    // Tab; else which has another.
    std::string ChangedFault() const;

private:
    struct Chosen {
        QPointer<QAbstractItemView> list;
        QPersistentModelIndex row;
        QPersistentModelIndex currentBefore;
    };
    QPointer<const QWidget> m_window;
    std::vector<Chosen> m_chosen;
};

// While it lives, the Apply buttons of `window` (a dialog's cmdApply, a
// sheet's Apply) are enabled, as an edit enables them; afterwards as they
// were.
class ApplyEnabled {
public:
    explicit ApplyEnabled(const QWidget& window);
    ~ApplyEnabled();
    ApplyEnabled(const ApplyEnabled&) = delete;
    ApplyEnabled& operator=(const ApplyEnabled&) = delete;

private:
    std::vector<QPointer<QWidget>> m_enabled;
};

}  // namespace corvale::test
