#include "model/ConfigFile.h"

#include "model/ParsedSnapshot.h"

#include <unordered_set>

namespace corvale {

EditRecord::EditRecord(ConfigFile& model)
    : m_model(model), m_outerOnModel(std::exchange(model.m_record, this)),
      m_outerNoted(Directive::NoteEditsIn(&m_noted))
{
}

EditRecord::~EditRecord()
{
    Directive::NoteEditsIn(m_outerNoted);
    m_model.m_record = m_outerOnModel;
    // A record opened before this one saw these edits happen too.
    try {
        if (m_outerNoted)
            m_outerNoted->insert(m_outerNoted->end(), m_noted.begin(), m_noted.end());
    } catch (...) {
    }
}

EditRecord::Lines EditRecord::Edited() const
{
    Lines lines;
    auto added = m_added.begin();
    // The lines added before the nth edit noted, those still there.
    auto addedBefore = [&](std::size_t noted) {
        for (; added != m_added.end() && added->first <= noted; ++added)
            if (!added->second->IsDeleted())
                lines.written.push_back(added->second);
    };
    std::unordered_set<const Directive*> seen;
    for (std::size_t i = 0; i < m_noted.size(); ++i) {
        addedBefore(i);
        const Directive* line = m_noted[i];
        if (!seen.insert(line).second)
            continue;
        // Another model's line, or one let go by a reload since, is not
        // this model's: its address is not looked through.
        const std::optional<std::size_t> at = m_model.LoadedPosition(line);
        if (!at)
            continue;
        const Directive& loaded = m_model.m_loadedFrom->lines[*at];
        if (line->IsDeleted()) {
            lines.replaced.push_back(&loaded);
        } else if (!line->SharesTextWith(loaded)) {
            lines.written.push_back(line);
            lines.replaced.push_back(&loaded);
        }
    }
    addedBefore(m_noted.size());
    return lines;
}

}  // namespace corvale
