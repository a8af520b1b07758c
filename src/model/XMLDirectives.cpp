/*
 * Keeps catalogue entries in a vector in the order they were added. Item and Remove take a 1-based
 * position, and CheckIndex checks it first, throwing ModelError 9 when it is outside 1..Count.
 */
#include "model/XMLDirectives.h"

#include "platform/ModelError.h"

namespace corvale {

namespace {

void CheckIndex(std::int32_t index, std::size_t count)
{
    if (index < 1 || static_cast<std::size_t>(index) > count)
        throw ModelError(9, "XMLDirectives", "Subscript out of range");
}

}  // namespace

void XMLDirectives::Add(Entry entry)
{
    m_entries.push_back(std::move(entry));
}

const XMLDirectives::Entry& XMLDirectives::Item(std::int32_t index) const
{
    CheckIndex(index, m_entries.size());
    // Position 1 is element 0, so Item(3) returns the third entry added.
    return m_entries[static_cast<std::size_t>(index) - 1];
}

std::int32_t XMLDirectives::Count() const
{
    return static_cast<std::int32_t>(m_entries.size());
}

void XMLDirectives::Remove(std::int32_t index)
{
    CheckIndex(index, m_entries.size());
    m_entries.erase(m_entries.begin() + (index - 1));
}

void XMLDirectives::Clear()
{
    m_entries.clear();
}

}  // namespace corvale
