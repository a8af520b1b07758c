#pragma once

#include <QString>

#include <functional>
#include <map>
#include <string>

namespace corvale {

class PropertyPage;

// The page classes a snap-in offers, by class name, each with its own title
// and a factory. A property sheet adds pages by these names.
class PageRegistry {
public:
    using Factory = std::function<PropertyPage*()>;

    void Register(const std::string& className, const QString& title, Factory factory);
    template <class Page>
    void Register(const std::string& className, const QString& title)
    {
        Register(className, title, [] { return new Page; });
    }

    bool Contains(const std::string& className) const { return m_classes.count(className) != 0; }
    QString Title(const std::string& className) const;
    // A new page of the class, or null for an unknown class.
    PropertyPage* Create(const std::string& className) const;

private:
    struct Entry {
        QString title;
        Factory factory;
    };
    std::map<std::string, Entry> m_classes;
};

}  // namespace corvale
