#pragma once

// A server's two files as the fault tests of this program look at them:
// the working copy and the snapshot of the server "Srv", made by the shell's
// load, then changed as a case says, put back before each run and compared
// byte for byte after it.

#include "savefaults/FileCallFaults.h"

#include "model/ConfigFile.h"
#include "support/ModelTestKit.h"
#include "support/ModelWrites.h"
#include "support/TempProgramFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>

namespace corvale::test {

// The working copy before a run.
enum class Before {
    AsTheSnapshotSays,
    EditedElsewhere,
    Missing,
};

// A line another program added to the working copy after the snapshot.
inline constexpr const char* kOtherProgramsLine = "KeepAlive On";

inline const char* NameOf(Before before)
{
    switch (before) {
    case Before::AsTheSnapshotSays: return "working copy as the snapshot says";
    case Before::EditedElsewhere: return "working copy edited by another program";
    case Before::Missing: return "no working copy";
    }
    return "?";
}

// What the two files hold; none where there is no file.
struct Files {
    std::optional<std::string> workingCopy;
    std::optional<std::string> snapshot;
    bool operator==(const Files&) const = default;
};

inline std::optional<std::string> Held(const std::string& path)
{
    if (!std::filesystem::exists(std::filesystem::symlink_status(path)))
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void Put(const std::string& path, const std::optional<std::string>& bytes)
{
    std::filesystem::remove(path);
    if (bytes)
        std::ofstream(path, std::ios::binary) << *bytes;
}

// The server "Srv" as the shell left it (working copy read, snapshot
// written), then changed as `before` says. Corvale.ini declares it an
// Apache 1.3, which a version read as none declared (2.0) is not.
class Server {
    TempProgramFolder m_home;

public:
    Server(const std::string& conf, Before before)
    {
        m_home.Write("Corvale.ini", "[Srv]\r\nSERVER_NAME=Srv\r\nAPACHE_VERSION=1.3.29\r\n");
        ConfigFile shell;
        LoadModel(m_home, shell, conf);
        EXPECT_TRUE(Serialize(shell));
        if (before == Before::EditedElsewhere)
            std::ofstream(workingCopy, std::ios::binary | std::ios::app) << kOtherProgramsLine << "\r\n";
        if (before == Before::Missing)
            std::filesystem::remove(workingCopy);
        m_before = Now();
    }

    const std::string workingCopy = m_home.PathOf(kWorkingCopy);
    const std::string snapshot = m_home.PathOf(kSnapshot);

    const TempProgramFolder& Home() const { return m_home; }
    Files Now() const { return {Held(workingCopy), Held(snapshot)}; }
    const Files& Old() const { return m_before; }
    // Both files back as they were before any run.
    void Reset() const
    {
        Put(workingCopy, m_before.workingCopy);
        Put(snapshot, m_before.snapshot);
    }
    // What stands beside the two files.
    std::set<std::string> Litter() const
    {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(workingCopy).parent_path()))
            if (entry.path() != workingCopy && entry.path() != snapshot)
                names.insert(entry.path().string());
        return names;
    }

private:
    Files m_before;
};

// A file system without hard links: every link fails so.
inline void WithoutHardLinks(FileCallFaults& faults)
{
    faults.FailWhen([](FileCall call, const std::string&) { return call == FileCall::Link || call == FileCall::LinkAt; },
                    EPERM);
}

// How a sweep runs: the working copy before it, and whether the file
// system has hard links.
struct SweepCase {
    Before before;
    bool hardLinks;
};

inline constexpr SweepCase kSweeps[] = {
    {Before::AsTheSnapshotSays, true}, {Before::EditedElsewhere, true}, {Before::Missing, true},
    {Before::AsTheSnapshotSays, false}, {Before::EditedElsewhere, false}, {Before::Missing, false},
};

inline std::string NameOf(const SweepCase& sweep)
{
    return std::string(NameOf(sweep.before)) + (sweep.hardLinks ? "" : ", a file system without hard links");
}

}  // namespace corvale::test
