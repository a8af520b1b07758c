#pragma once

namespace corvale {

// What one property sheet keeps for its pages and the dialogs they open (the
// selection state and similar). A snap-in derives its own context, gives it
// to the sheet while it creates the pages, and pages read it back with
// PropertyPage::ContextAs<T>().
class PageContext {
public:
    virtual ~PageContext() = default;
};

}  // namespace corvale
