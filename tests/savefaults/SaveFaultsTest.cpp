// The Apply of a page under file calls that fail on cue (FileCallFaults.h):
// whichever call of the Apply fails, and wherever the disk fills, the
// working copy and its snapshot are both as they were or both as the save
// writes them, the Apply answers Written only for the second, no temporary
// file is left beside them, and the next Apply writes both. A put-back that
// fails too is said, naming the file that holds what; a working copy that
// cannot be looked at is no missing one.

#include "savefaults/FileCallFaults.h"

#include "frame/ApplySequence.h"
#include "model/ConfigFile.h"
#include "model/Result.h"
#include "support/ModelTestKit.h"
#include "support/ModelWrites.h"
#include "support/TempProgramFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace corvale::save_faults_test {
namespace {

namespace fs = std::filesystem;
using test::FileCall;
using test::FileCallFaults;

const std::string kConf = test::Crlf({
    "ServerRoot \"/srv/apache\"",
    "ServerAdmin admin@example.com",
    "<VirtualHost 127.0.0.1:8081>",
    "ServerName shop.example.com",
    "</VirtualHost>",
});
// A line another program added to the working copy after the snapshot.
const std::string kOtherProgramsLine = "KeepAlive On";
const std::string kEditedValue = "webmaster@example.org";

// The working copy before the Apply.
enum class Before {
    AsTheSnapshotSays,
    EditedElsewhere,
    Missing,
};

const char* NameOf(Before before)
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

std::optional<std::string> Held(const std::string& path)
{
    if (!fs::exists(fs::symlink_status(path)))
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Put(const std::string& path, const std::optional<std::string>& bytes)
{
    fs::remove(path);
    if (bytes)
        std::ofstream(path, std::ios::binary) << *bytes;
}

// The server "Srv" as the shell left it (working copy read, snapshot
// written), then changed as `before` says.
class Server {
    test::TempProgramFolder m_home;

public:
    explicit Server(Before before)
    {
        ConfigFile shell;
        test::LoadModel(m_home, shell, kConf);
        EXPECT_TRUE(test::Serialize(shell));
        if (before == Before::EditedElsewhere)
            std::ofstream(workingCopy, std::ios::binary | std::ios::app) << kOtherProgramsLine << "\r\n";
        if (before == Before::Missing)
            fs::remove(workingCopy);
        m_before = Now();
    }

    const std::string workingCopy = m_home.PathOf(test::kWorkingCopy);
    const std::string snapshot = m_home.PathOf(test::kSnapshot);

    Files Now() const { return {Held(workingCopy), Held(snapshot)}; }
    const Files& Old() const { return m_before; }
    // Both files back as they were before any Apply.
    void Reset() const
    {
        Put(workingCopy, m_before.workingCopy);
        Put(snapshot, m_before.snapshot);
    }
    // What stands beside the two files.
    std::set<std::string> Litter() const
    {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(fs::path(workingCopy).parent_path()))
            if (entry.path() != workingCopy && entry.path() != snapshot)
                names.insert(entry.path().string());
        return names;
    }

private:
    Files m_before;
};

// A page's model of the server: loaded from the snapshot as a page opens.
struct Page {
    explicit Page(const Server& server)
    {
        model.SetFileName(server.workingCopy);
        model.DeSerialize();
    }

    // The page's Apply: the server's address edited, then written through
    // the gate.
    ApplyOutcome Apply(std::string& failure)
    {
        failure.clear();
        return ApplyConfigChanges(&model, [this] {
            return model.UpdateDirective("ServerAdmin", kEditedValue, ServerLevelNo) == UpdateDone
                       ? Result::Done()
                       : Result::Failed("The ServerAdmin line was not taken");
        }, &failure);
    }

    ConfigFile model;
};

// A file system without hard links: every link fails so.
void WithoutHardLinks(FileCallFaults& faults)
{
    faults.FailWhen([](FileCall call, const std::string&) { return call == FileCall::Link || call == FileCall::LinkAt; },
                    EPERM);
}

// What the Apply writes, from a run where nothing fails, and the size of
// each write it makes; the files are then put back.
struct CleanRun {
    Files written;
    std::vector<std::size_t> writes;
};

CleanRun Written(const Server& server, bool hardLinks)
{
    Page page(server);
    std::string failure;
    CleanRun run;
    {
        FileCallFaults faults;
        if (!hardLinks)
            WithoutHardLinks(faults);
        EXPECT_EQ(page.Apply(failure), ApplyOutcome::Written) << failure;
        run.writes = faults.Writes();
    }
    run.written = server.Now();
    EXPECT_TRUE(server.Litter().empty());
    server.Reset();
    return run;
}

struct SweepCase {
    Before before;
    bool hardLinks;
};

const SweepCase kSweeps[] = {
    {Before::AsTheSnapshotSays, true}, {Before::EditedElsewhere, true}, {Before::Missing, true},
    {Before::AsTheSnapshotSays, false}, {Before::EditedElsewhere, false}, {Before::Missing, false},
};

// One Apply with `arm` setting its faults, then what must hold: both files
// old or both new, Written only for new ones, nothing left beside them but
// a file whose removal was the call that failed, and the next Apply (of the
// same page, nothing failing) writing both. False once no fault was hit,
// and once any of that did not hold.
bool ApplyUnder(const Server& server, const Files& written, bool hardLinks,
                const std::function<void(FileCallFaults&)>& arm, const std::string& what)
{
    const auto failures = [] { return ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count(); };
    const int failedBefore = failures();
    Page page(server);
    std::string failure;
    std::optional<FileCallFaults> faults(std::in_place);
    if (!hardLinks)
        WithoutHardLinks(*faults);
    arm(*faults);
    const ApplyOutcome outcome = page.Apply(failure);
    const bool hit = faults->Hit();
    const std::string said = what + ": " + faults->Said() + "; the Apply said \"" + failure + "\"";
    const bool removalFailed = hit && faults->FailedCall() == FileCall::Unlink;
    const std::string notRemoved = faults->FailedPath();
    faults.reset();

    const Files now = server.Now();
    EXPECT_TRUE(now == server.Old() || now == written) << said;
    EXPECT_EQ(outcome == ApplyOutcome::Written, now == written) << said;
    std::set<std::string> litter = server.Litter();
    if (removalFailed)
        litter.erase(notRemoved);
    EXPECT_TRUE(litter.empty()) << said << "; left: " << *litter.begin();

    if (!hardLinks)
        WithoutHardLinks(faults.emplace());
    EXPECT_EQ(page.Apply(failure), ApplyOutcome::Written) << said << "; then " << failure;
    faults.reset();
    EXPECT_EQ(server.Now(), written) << said;
    server.Reset();
    for (const std::string& left : server.Litter())
        fs::remove(left);
    return hit && failures() == failedBefore;
}

TEST(SaveFaults, AnyCallOfTheApplyFailingLeavesBothFilesOldOrBothNew)
{
    for (const SweepCase& sweep : kSweeps) {
        const Server server(sweep.before);
        const Files written = Written(server, sweep.hardLinks).written;
        ASSERT_TRUE(written.workingCopy.has_value());
        EXPECT_NE(written.workingCopy->find(kEditedValue), std::string::npos);
        EXPECT_EQ(written.workingCopy->find(kOtherProgramsLine) != std::string::npos,
                  sweep.before == Before::EditedElsewhere);
        const std::string what =
            std::string(NameOf(sweep.before)) + (sweep.hardLinks ? "" : ", a file system without hard links");
        int n = 1;
        while (ApplyUnder(server, written, sweep.hardLinks,
                          [n](FileCallFaults& faults) { faults.FailCall(n, EIO); },
                          what + ", call " + std::to_string(n) + " failing"))
            ++n;
        EXPECT_GT(n, 20) << what << ": the Apply's calls reach the shims";
    }
}

// Where the disk fills within one write matters only as far as the write
// then writes nothing, some of its bytes, or all but its last: a full disk
// is tried at each of these points of every write of the Apply, and after
// the last.
TEST(SaveFaults, ADiskThatFillsAnywhereLeavesBothFilesOldOrBothNew)
{
    for (const SweepCase& sweep : kSweeps) {
        const Server server(sweep.before);
        const CleanRun clean = Written(server, sweep.hardLinks);
        const std::string what =
            std::string(NameOf(sweep.before)) + (sweep.hardLinks ? "" : ", a file system without hard links");
        std::set<std::size_t> points;
        std::size_t at = 0;
        for (const std::size_t size : clean.writes) {
            points.insert({at, at + 1, at + size - 1});
            at += size;
        }
        EXPECT_GE(at, clean.written.workingCopy->size() + clean.written.snapshot->size()) << what;
        for (const std::size_t room : points) {
            ASSERT_TRUE(ApplyUnder(server, clean.written, sweep.hardLinks,
                                   [room](FileCallFaults& faults) { faults.FillAfter(room); },
                                   what + ", disk full after " + std::to_string(room) + " bytes"))
                << what << ", " << room << " bytes";
        }
        EXPECT_FALSE(ApplyUnder(server, clean.written, sweep.hardLinks,
                                [at](FileCallFaults& faults) { faults.FillAfter(at); }, what + ", room for all"));
    }
}

// The snapshot cannot be put in place once the working copy was, and the
// working copy cannot be put back either: the failure says which file holds
// the changes and which what the working copy held before.
TEST(SaveFaults, APutBackThatFailsSaysWhichFileHoldsWhat)
{
    for (const Before before : {Before::AsTheSnapshotSays, Before::Missing}) {
        const Server server(before);
        const Files written = Written(server, true).written;
        Page page(server);
        std::string failure;
        ApplyOutcome outcome = ApplyOutcome::Written;
        {
            FileCallFaults faults;
            bool snapshotFailed = false;
            const auto renames = [](FileCall call) {
                return call == FileCall::Rename || call == FileCall::RenameAt2 || call == FileCall::Unlink;
            };
            faults.FailWhen(
                [&](FileCall call, const std::string& path) {
                    if (renames(call) && path == server.snapshot && call != FileCall::Unlink)
                        return snapshotFailed = true;
                    return snapshotFailed && renames(call) && path == server.workingCopy;
                },
                EIO);
            outcome = page.Apply(failure);
        }
        EXPECT_EQ(outcome, ApplyOutcome::WriteFailed) << NameOf(before);
        EXPECT_EQ(server.Now(), (Files{written.workingCopy, server.Old().snapshot})) << NameOf(before);
        EXPECT_NE(failure.find("\"" + server.workingCopy + "\" now holds the changes"), std::string::npos)
            << failure;
        const std::set<std::string> litter = server.Litter();
        if (before == Before::Missing) {
            EXPECT_TRUE(litter.empty());
            EXPECT_NE(failure.find("it did not exist before"), std::string::npos) << failure;
        } else {
            ASSERT_EQ(litter.size(), 1u);
            const std::string& previous = *litter.begin();
            EXPECT_EQ(Held(previous), server.Old().workingCopy);
            EXPECT_NE(failure.find("\"" + previous + "\" holds it as it was before them"), std::string::npos)
                << failure;
        }
        // The next Apply finds the changes in the working copy and keeps
        // them; the previous bytes stay where the failure said.
        EXPECT_EQ(page.Apply(failure), ApplyOutcome::Written) << failure;
        EXPECT_EQ(server.Now().workingCopy, written.workingCopy);
        EXPECT_EQ(server.Litter(), litter);
    }
}

// Another program makes the working copy while the save, which found none,
// is about to put its own in place: the save fails, and the other
// program's file stays as it wrote it.
TEST(SaveFaults, AWorkingCopyMadeMeanwhileByAnotherProgramIsNotReplaced)
{
    const Server server(Before::Missing);
    const std::string theirs = test::Crlf({"Listen 8080"});
    Page page(server);
    std::string failure;
    ApplyOutcome outcome = ApplyOutcome::Written;
    {
        FileCallFaults faults;
        bool made = false;
        faults.FailWhen(
            [&](FileCall call, const std::string& path) {
                if ((call == FileCall::Rename || call == FileCall::RenameAt2) && path == server.workingCopy &&
                    !std::exchange(made, true))
                    std::ofstream(server.workingCopy, std::ios::binary) << theirs;
                return false;
            },
            EIO);
        outcome = page.Apply(failure);
        EXPECT_TRUE(made);
    }
    EXPECT_EQ(outcome, ApplyOutcome::WriteFailed);
    EXPECT_EQ(server.Now(), (Files{theirs, server.Old().snapshot}));
    EXPECT_TRUE(server.Litter().empty());
}

// The reload's look at the working copy fails: the Apply fails and writes
// nothing, and the lines another program wrote there stay; taken for a
// missing file, the snapshot's lines would be written over them.
TEST(SaveFaults, AWorkingCopyThatCannotBeLookedAtIsNoMissingOne)
{
    for (const int error : {EACCES, EIO}) {
        const Server server(Before::EditedElsewhere);
        const Files written = Written(server, true).written;
        Page page(server);
        std::string failure;
        ApplyOutcome outcome = ApplyOutcome::Written;
        {
            FileCallFaults faults;
            bool looked = false;
            faults.FailWhen(
                [&](FileCall call, const std::string& path) {
                    return call == FileCall::Stat && path == server.workingCopy && !std::exchange(looked, true);
                },
                error);
            outcome = page.Apply(failure);
            EXPECT_TRUE(looked) << error;
        }
        EXPECT_NE(outcome, ApplyOutcome::Written) << error;
        EXPECT_EQ(server.Now(), server.Old()) << error;
        EXPECT_TRUE(server.Litter().empty());
        EXPECT_EQ(page.Apply(failure), ApplyOutcome::Written) << failure;
        EXPECT_EQ(server.Now(), written);
    }
}

}  // namespace
}  // namespace corvale::save_faults_test
