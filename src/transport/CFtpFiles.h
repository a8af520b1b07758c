#pragma once

#include "transport/CFtpFile.h"

#include <memory>
#include <vector>

namespace corvale {

// The entries of one listing in order; positions are 1-based.
class CFtpFiles {
public:
    // The key is accepted and not used: entries have no keys.
    std::shared_ptr<CFtpFile> Add(std::shared_ptr<CFtpFile> oFtpFile, const std::string& vKey = {});
    // nullptr for a position outside 1 to Count.
    std::shared_ptr<CFtpFile> Item(int vntIndexKey) const;
    int Count() const { return static_cast<int>(m_entries.size()); }
    void Remove(int vntIndexKey);

    auto begin() const { return m_entries.begin(); }
    auto end() const { return m_entries.end(); }

private:
    std::vector<std::shared_ptr<CFtpFile>> m_entries;
};

}  // namespace corvale
