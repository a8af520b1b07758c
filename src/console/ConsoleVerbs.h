#pragma once

#include <set>

namespace corvale {

// The console's standard verbs. The numbers are the console's verb ids.
enum class Verb { Delete = 32771, Properties = 32772, Rename = 32773, Refresh = 32774 };

// The verbs of the current selection. Every selection starts with all verbs
// disabled; the snap-in enables the ones that fit in its select handler.
class ConsoleVerbs {
public:
    void Enable(Verb verb, bool enabled = true)
    {
        if (enabled)
            m_enabled.insert(verb);
        else
            m_enabled.erase(verb);
    }
    bool IsEnabled(Verb verb) const { return m_enabled.count(verb) != 0; }
    void Reset() { m_enabled.clear(); }

private:
    std::set<Verb> m_enabled;
};

}  // namespace corvale
