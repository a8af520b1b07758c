/*
 * Wraps renameat2 so a live RenameFaults counts renames whose target lies directly in its folder,
 * fails the chosen ones with EIO, and runs a chosen step after others; Failing counts and marks a
 * rename pending, and Done then runs the step for that count.
 */
#include "support/RenameFaults.h"

#include <cerrno>
#include <cstdio>
#include <dlfcn.h>
#include <fcntl.h>

namespace corvale::test {
namespace {

RenameFaults* gFaults = nullptr;

}  // namespace

RenameFaults::RenameFaults(std::string folder) : m_folder(std::move(folder))
{
    // The trailing slash keeps "dir" from matching "dir2/x".
    if (!m_folder.empty() && m_folder.back() != '/')
        m_folder += '/';
    gFaults = this;
}

RenameFaults::~RenameFaults()
{
    gFaults = nullptr;
}

bool RenameFaults::Failing(const char* target)
{
    const std::string path = target ? target : "";
    // Only direct children count: "dir/a" does, "dir/sub/a" does not.
    if (path.compare(0, m_folder.size(), m_folder) != 0 || path.find('/', m_folder.size()) != std::string::npos)
        return false;
    ++m_count;
    m_pending = true;
    return m_failing.count(m_count) > 0;
}

void RenameFaults::Done()
{
    // Done follows every rename, so the pending mark keeps steps to counted ones.
    if (!m_pending)
        return;
    m_pending = false;
    const auto step = m_after.find(m_count);
    if (step != m_after.end())
        step->second();
}

}  // namespace corvale::test

// Takes the place of the C library's renameat2 in a test program that uses
// RenameFaults; without a RenameFaults object it only passes the call on.
extern "C" int renameat2(int oldDir, const char* oldPath, int newDir, const char* newPath,
                         unsigned int flags) noexcept
{
    using Real = int (*)(int, const char*, int, const char*, unsigned int);
    static const Real real = reinterpret_cast<Real>(::dlsym(RTLD_NEXT, "renameat2"));
    auto* faults = corvale::test::gFaults;
    if (faults && newDir == AT_FDCWD && faults->Failing(newPath)) {
        faults->Done();
        errno = EIO;
        return -1;
    }
    const int result = real(oldDir, oldPath, newDir, newPath, flags);
    // The after-step may overwrite errno.
    const int error = errno;
    if (faults)
        faults->Done();
    errno = error;
    return result;
}
