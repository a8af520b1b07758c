#pragma once

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <string>
#include <vector>

class QWidget;

namespace corvale {

class ConfigFile;

// How a single-valued directive's value stands in its control.
enum class Quoting {
    // As the line holds it; saved trimmed, as typed.
    AsTyped,
    // Shown without one pair of enclosing double quotes; saved with every
    // double quote removed and the whole in one pair (a path).
    Quoted,
};

// The single-valued directives a page or dialog shows, one control each.
// Load shows the parameters of the scope's first line of that name (nothing
// when there is none). Save writes each control that is enabled (its own
// flag): its trimmed text replaces the parameters of the scope's first line
// of that name, a missing line is added, an empty text deletes the line. Save
// stops at the first failure and answers false.
class DirectiveBindings {
public:
    void Add(QWidget* control, const std::string& directive, Quoting quoting = Quoting::AsTyped);
    bool Empty() const { return m_bound.empty(); }

    void Load(const ConfigFile& model, std::int32_t scopeNo) const;
    bool Save(ConfigFile& model, std::int32_t scopeNo) const;

    // The value a control shows for a line's parameter text, and the
    // parameter text a control's value saves as.
    static std::string Shown(const std::string& params, Quoting quoting);
    static std::string Saved(const std::string& text, Quoting quoting);

private:
    struct Bound {
        QPointer<QWidget> control;
        std::string directive;
        Quoting quoting;
    };
    std::vector<Bound> m_bound;
};

}  // namespace corvale
