/*
 * A 1-based ordered list of listing entries kept in a vector; a position outside 1 to Count gives
 * nullptr from Item and leaves Remove doing nothing.
 */
#include "transport/FtpFiles.h"

namespace corvale {

std::shared_ptr<FtpFile> FtpFiles::Add(std::shared_ptr<FtpFile> file, const std::string&)
{
    m_entries.push_back(file);
    return file;
}

std::shared_ptr<FtpFile> FtpFiles::Item(int position) const
{
    if (position < 1 || position > Count())
        return nullptr;
    return m_entries[static_cast<std::size_t>(position - 1)];
}

void FtpFiles::Remove(int position)
{
    if (position >= 1 && position <= Count())
        m_entries.erase(m_entries.begin() + (position - 1));
}

}  // namespace corvale
