#pragma once

#include "model/CatalogueDirective.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace corvale {

// The catalogue's entries in file order. Positions are the only index: a
// lookup by name is a scan, done by the parser. Entries are shared so that a
// caller may keep one after the collection is cleared.
class XMLDirectives {
public:
    using Entry = std::shared_ptr<CatalogueDirective>;
    using const_iterator = std::vector<Entry>::const_iterator;

    void Add(Entry entry);

    // 1-based; raises error 9 outside 1..Count.
    const Entry& Item(std::int32_t index) const;
    std::int32_t Count() const;
    // 1-based; raises error 9 outside 1..Count.
    void Remove(std::int32_t index);
    void Clear();

    // The enumeration: entries in order.
    const_iterator begin() const { return m_entries.begin(); }
    const_iterator end() const { return m_entries.end(); }

private:
    std::vector<Entry> m_entries;
};

}  // namespace corvale
