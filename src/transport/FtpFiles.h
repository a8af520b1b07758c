#pragma once

#include "transport/FtpFile.h"

#include <memory>
#include <vector>

namespace corvale {

// The entries of one listing in order; positions are 1-based.
class FtpFiles {
public:
    // The key is accepted and not used: entries have no keys.
    std::shared_ptr<FtpFile> Add(std::shared_ptr<FtpFile> file, const std::string& key = {});
    // nullptr for a position outside 1 to Count.
    std::shared_ptr<FtpFile> Item(int position) const;
    int Count() const { return static_cast<int>(m_entries.size()); }
    void Remove(int position);

    auto begin() const { return m_entries.begin(); }
    auto end() const { return m_entries.end(); }

private:
    std::vector<std::shared_ptr<FtpFile>> m_entries;
};

}  // namespace corvale
