/*
 * Lets a form declare the order Tab takes through its controls and merges that order into the
 * window's reading order. DeclareTabOrder keeps the list in a named child object of the form, so
 * the list is deleted with the form and found again by its name. TabStops starts from reading
 * order. For the window and each shown form inside it that declared an order, it takes the slots
 * its declared controls hold and refills them with those controls in declared order. Controls left
 * out of a declaration keep their slots.
 */
#include "console/TabOrder.h"

#include "console/ReadingOrder.h"

#include <QObject>
#include <QPointer>
#include <QTabBar>
#include <QTabWidget>
#include <QWidget>

#include <algorithm>

namespace corvale {

namespace {

constexpr const char* kDeclaredOrderName = "_corvaleTabOrder";

// A form's declared order, kept as a child of the form: it goes with it.
class DeclaredOrder : public QObject {
public:
    DeclaredOrder(QWidget& form, const std::vector<QWidget*>& controls) : QObject(&form)
    {
        setObjectName(kDeclaredOrderName);
        for (QWidget* control : controls) {
            // Tab stops at a tab widget's row, never at the widget itself.
            if (auto* tabs = qobject_cast<QTabWidget*>(control))
                control = tabs->tabBar();
            // A QPointer turns null when its control is destroyed, so a dead control no longer
            // matches anything.
            m_controls.emplace_back(control);
        }
    }

    // Where `control` stands in the order; none when left out.
    std::ptrdiff_t PlaceOf(const QWidget* control) const
    {
        const auto at = std::find(m_controls.begin(), m_controls.end(), control);
        // A control listed twice gets its first place.
        return at == m_controls.end() ? -1 : at - m_controls.begin();
    }

private:
    std::vector<QPointer<QWidget>> m_controls;
};

DeclaredOrder* DeclaredOrderOf(const QWidget& form)
{
    // Both the object name and the type must match, so an unrelated child with the same name is
    // passed over.
    for (QObject* child : form.children())
        if (child->objectName() == QLatin1String(kDeclaredOrderName))
            if (auto* order = dynamic_cast<DeclaredOrder*>(child))
                return order;
    return nullptr;
}

}  // namespace

void DeclareTabOrder(QWidget& form, const std::vector<QWidget*>& controls)
{
    // Deleting null does nothing; an older order is removed so that only one is ever found.
    delete DeclaredOrderOf(form);
    new DeclaredOrder(form, controls);
}

std::vector<QWidget*> TabStops(const QWidget& window, const QWidget* also)
{
    std::vector<QWidget*> order = TabStopsInReadingOrder(window, also);
    // A dialog a form opened is its child too, but a window of its own.
    std::vector<const QWidget*> forms{&window};
    // findChildren searches every level, and the window() check drops dialogs that a form opened.
    for (const QWidget* form : window.findChildren<QWidget*>())
        if (form->window() == &window && form->isVisibleTo(&window))
            forms.push_back(form);
    for (const QWidget* form : forms) {
        const DeclaredOrder* declared = DeclaredOrderOf(*form);
        if (!declared)
            continue;
        std::vector<std::size_t> places;
        for (std::size_t i = 0; i < order.size(); ++i)
            if (declared->PlaceOf(order[i]) >= 0 && (form == &window || form->isAncestorOf(order[i])))
                places.push_back(i);
        std::vector<QWidget*> listed;
        for (const std::size_t place : places)
            listed.push_back(order[place]);
        // Continuing the example, listed [a,c] sorts to [c,a] and fills places 0 and 2, so the
        // result is [c,b,a,d]. The stable sort keeps reading order between controls with equal
        // places.
        std::stable_sort(listed.begin(), listed.end(), [&](const QWidget* a, const QWidget* b) {
            return declared->PlaceOf(a) < declared->PlaceOf(b);
        });
        for (std::size_t i = 0; i < places.size(); ++i)
            order[places[i]] = listed[i];
    }
    return order;
}

QWidget* FirstTabStopIn(const QWidget& part, const QWidget& window)
{
    for (QWidget* control : TabStops(window))
        if (&part == &window || part.isAncestorOf(control))
            return control;
    return nullptr;
}

}  // namespace corvale
