/*
 * Keeps the registered page classes in a map keyed by class name; Title and Create look a name up
 * and give an empty title or null when it is absent.
 */
#include "console/PageRegistry.h"

#include "console/PropertyPage.h"

namespace corvale {

void PageRegistry::Register(const std::string& className, const QString& title, Factory factory)
{
    // Registering a name again replaces its earlier title and factory.
    m_classes[className] = Entry{title, std::move(factory)};
}

QString PageRegistry::Title(const std::string& className) const
{
    const auto it = m_classes.find(className);
    return it == m_classes.end() ? QString() : it->second.title;
}

PropertyPage* PageRegistry::Create(const std::string& className) const
{
    const auto it = m_classes.find(className);
    // An entry whose factory is empty gives null, just as an unknown name does.
    if (it == m_classes.end() || !it->second.factory)
        return nullptr;
    return it->second.factory();
}

}  // namespace corvale
