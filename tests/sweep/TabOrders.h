#pragma once

#include <string>
#include <vector>

class QWidget;

namespace corvale::test {

// A form whose tab order is laid down for it: its controls (object names,
// "tab row" for its row of tabs) in that order, across its tabs.
struct FormTabOrder {
    const char* form;  // the page's registered name, the dialog's object name
    std::vector<const char*> controls;
};

extern const std::vector<FormTabOrder> kFormTabOrders;

// The order Tab should go through the controls of `window` now: reading
// order, but the controls of a form of kFormTabOrders shown in it (the
// window itself, or the page a sheet shows) in the form's own order, in the
// places they take in reading order.
std::vector<QWidget*> ExpectedTabOrder(const QWidget& window);

// What a round of Tab (of Shift+Tab, `backwards`) from `from` should visit
// in `window` now, by ControlName: each control of ExpectedTabOrder once, in
// that order, back to `from`; nothing when Tab does not stop at `from`.
std::vector<std::string> ExpectedTabRound(const QWidget& window, const QWidget& from, bool backwards);

// The forms of kFormTabOrders shown in `window` now.
std::vector<std::string> OrderedFormsShown(const QWidget& window);

}  // namespace corvale::test
