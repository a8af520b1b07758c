#pragma once

#include <functional>
#include <map>
#include <string>

namespace corvale::test {

// Renames into one folder that go wrong on purpose, as on a failing disk or
// beside another program at work there. While the object lives, the renames
// that never replace a file (RenameNoReplace) whose target lies in the folder
// are counted from 1: a numbered one can be made to fail with an I/O error,
// or be followed by a step (another program's). One object at a time.
class RenameFaults {
public:
    explicit RenameFaults(std::string folder);
    ~RenameFaults();
    RenameFaults(const RenameFaults&) = delete;
    RenameFaults& operator=(const RenameFaults&) = delete;

    // The n-th rename fails with EIO and moves nothing.
    void Fail(int n) { m_failing[n] = true; }
    // Runs once the n-th rename is over.
    void After(int n, std::function<void()> step) { m_after[n] = std::move(step); }
    int Count() const { return m_count; }

    // Called by the rename itself: whether it must fail, and afterwards.
    bool Failing(const char* target);
    void Done();

private:
    std::string m_folder;
    int m_count = 0;
    bool m_pending = false;
    std::map<int, bool> m_failing;
    std::map<int, std::function<void()>> m_after;
};

}  // namespace corvale::test
