#pragma once

#include "console/Selection.h"

#include <QString>

#include <memory>
#include <string>

namespace corvale {

class PageContext;
class PropertyPage;

// A property sheet as the snap-in and its pages see it. The snap-in adds
// pages by class name in SnapIn::CreatePropertyPages and gives the sheet its
// context; the sheet shows the pages as tabs in the order added.
class PropertySheet {
public:
    virtual ~PropertySheet() = default;

    // Adds a page of a registered class, under `title` or, when that is
    // empty, under the class's own title. False (and nothing added) for a
    // name with no class.
    virtual bool AddPage(const std::string& className, const QString& title = {}) = 0;
    virtual int PageCount() const = 0;
    virtual QString PageTitle(int index) const = 0;
    virtual std::string PageClass(int index) const = 0;
    // The page at `index` when it has been created (its tab was shown).
    virtual PropertyPage* Page(int index) const = 0;

    virtual void SetContext(std::shared_ptr<PageContext> context) = 0;
    virtual PageContext* Context() const = 0;
    // What the sheet was opened for: item 0 is the scope node or list item.
    virtual const Selection& SelectedControls() const = 0;

    // A page's changed flag went up or down: the sheet updates its Apply button.
    virtual void PageChanged(PropertyPage& page) = 0;
};

}  // namespace corvale
