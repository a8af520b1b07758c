/*
 * Keeps listing entries in a vector in the order they were added. Positions 1 to Count map to
 * indices 0 to Count-1. A position outside that range gives null or removes nothing.
 */
#include "transport/CFtpFiles.h"

namespace corvale {

std::shared_ptr<CFtpFile> CFtpFiles::Add(std::shared_ptr<CFtpFile> oFtpFile, const std::string&)
{
    m_entries.push_back(oFtpFile);
    return oFtpFile;
}

std::shared_ptr<CFtpFile> CFtpFiles::Item(int vntIndexKey) const
{
    if (vntIndexKey < 1 || vntIndexKey > Count())
        return nullptr;
    return m_entries[static_cast<std::size_t>(vntIndexKey - 1)];
}

void CFtpFiles::Remove(int vntIndexKey)
{
    if (vntIndexKey >= 1 && vntIndexKey <= Count())
        m_entries.erase(m_entries.begin() + (vntIndexKey - 1));
}

}  // namespace corvale
