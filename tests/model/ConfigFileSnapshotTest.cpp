#include "support/ModelTestKit.h"
#include "support/ModelWrites.h"

#include "model/ConfigFile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <tuple>
#include <vector>

namespace corvale::config_file_snapshot_test {
namespace {

namespace fs = std::filesystem;
using test::kSnapshot;
using test::kWorkingCopy;
using test::TempProgramFolder;

using test::LineView;
using test::LinesOf;
using test::Record;

const std::string kSample = test::Crlf({"# Sample", "Listen 80", "<Directory /srv/www>", "Options None",
                                        "</Directory>", "<VirtualHost *:80>", "ServerName a.example.com",
                                        "</VirtualHost>"});

TEST(Snapshot, RecordsAreNumberParentLengthAndText)
{
    TempProgramFolder home;
    ConfigFile model;
    test::LoadModel(home, model, test::Crlf({"Listen 80", "<Directory /a>", "</Directory>"}));
    ASSERT_TRUE(test::Serialize(model));
    EXPECT_EQ(home.Read(kSnapshot), Record(1, -1, "Listen 80") + Record(2, -1, "<Directory /a>") +
                                        Record(3, 2, "</Directory>"));
}

TEST(Snapshot, RoundTripKeepsNumbersParentsAndTexts)
{
    TempProgramFolder home;
    ConfigFile model;
    test::LoadModel(home, model, kSample);
    // Edits since the read: a deleted section, a new line, a rebuilt tag.
    ASSERT_TRUE(model.DeleteDirective(3));
    ASSERT_EQ(model.SaveAsNewDirective("ServerAlias", "b.example.com", 6), SaveNewDone);
    ASSERT_EQ(model.UpdateScopeDirectiveParameterList("*:80 *:443", 6), ScopeParamsDone);
    ASSERT_TRUE(test::WriteFile(model));
    const std::string written = home.Read(kWorkingCopy);
    ASSERT_TRUE(test::Serialize(model));

    ConfigFile page;
    page.SetFileName(home.PathOf(kWorkingCopy));
    ASSERT_TRUE(page.DeSerialize());
    EXPECT_TRUE(page.IsComplete());
    const std::vector<LineView> expected{
        {1, -1, "# Sample"},           {2, -1, "Listen 80"},
        {6, -1, "<VirtualHost *:80 *:443>"}, {7, 6, "ServerName a.example.com"},
        {8, 6, "</VirtualHost>"},      {9, 6, "ServerAlias b.example.com"},
    };
    EXPECT_EQ(LinesOf(page), expected);
    EXPECT_EQ(LinesOf(page), LinesOf(model));
    // The reloaded tag line is the rebuilt tag.
    EXPECT_EQ(page.FindDirective(6)->GetCurrentScopeDirective()->GetParamCount(), 2);
    EXPECT_EQ(page.FindDirective(3), nullptr);
    EXPECT_EQ(page.GetNextDirectiveNo(), 10);
    ASSERT_TRUE(test::WriteFile(page));
    EXPECT_EQ(home.Read(kWorkingCopy), written);
}

// Models loaded from the same snapshot share nothing: an edit of one that was
// not written leaves the next load as the snapshot has it.
TEST(Snapshot, ModelsOfOneSnapshotAreIndependent)
{
    TempProgramFolder home;
    ConfigFile shell;
    test::LoadModel(home, shell, kSample);
    ASSERT_TRUE(test::Serialize(shell));
    ConfigFile first;
    first.SetFileName(home.PathOf(kWorkingCopy));
    ASSERT_TRUE(first.DeSerialize());
    ASSERT_TRUE(first.FindDirective(2)->SetParam("8080", 1));
    ASSERT_EQ(first.UpdateScopeDirectiveParameterList("*:81", 6), ScopeParamsDone);

    ConfigFile second;
    second.SetFileName(home.PathOf(kWorkingCopy));
    ASSERT_TRUE(second.DeSerialize());
    EXPECT_EQ(LinesOf(second), LinesOf(shell));
    EXPECT_EQ(second.FindDirective(2)->GetParam(1), "80");
    EXPECT_EQ(second.FindDirective(6)->GetCurrentScopeDirective()->GetParamList(), "*:80");
    EXPECT_EQ(second.FindDirective(7)->ParentDirective(), second.FindDirective(6));
}

// The models of one snapshot share their lines' texts until one edits a
// line: every way of editing a line leaves the other models, loaded before
// or after, as the snapshot has it. The edited model is no longer as
// loaded, though it was found so just before; the others still are.
TEST(Snapshot, EveryEditOfASharedLineStaysInItsModel)
{
    TempProgramFolder home;
    ConfigFile shell;
    test::LoadModel(home, shell, kSample);
    ASSERT_TRUE(test::Serialize(shell));
    const struct {
        const char* name;
        std::function<void(ConfigFile&)> edit;
    } cases[] = {
        {"parameter", [](ConfigFile& m) { m.FindDirective(2)->SetParam("8080", 1); }},
        {"added parameter", [](ConfigFile& m) { m.FindDirective(2)->AddParam("https"); }},
        {"parameter of a comment", [](ConfigFile& m) { m.FindDirective(1)->AddParam("kept apart"); }},
        {"deleted parameter", [](ConfigFile& m) { m.FindDirective(4)->DeleteParam(1); }},
        {"parameter list", [](ConfigFile& m) { m.FindDirective(7)->SetParamList("b.example.com"); }},
        {"text", [](ConfigFile& m) { m.FindDirective(1)->SetDirectiveString("# Changed"); }},
        {"tag", [](ConfigFile& m) { m.FindDirective(6)->GetCurrentScopeDirective()->SetParam("*:81", 1); }},
        {"deleted line", [](ConfigFile& m) { EXPECT_TRUE(m.DeleteDirective(3)); }},
        {"line marked deleted", [](ConfigFile& m) { m.FindDirective(2)->MarkDelete(); }},
        {"added line", [](ConfigFile& m) { EXPECT_EQ(m.SaveAsNewDirective("ServerAlias", "b.example.com", 6), SaveNewDone); }},
        {"number", [](ConfigFile& m) { m.FindDirective(2)->SetDirectiveNo(20); }},
        {"parent", [](ConfigFile& m) { m.FindDirective(7)->SetParentDirective(m.GetServerDirective()); }},
        {"text of another line", [](ConfigFile& m) { m.FindDirective(1)->ShareTextOf(*m.FindDirective(2)); }},
        {"server level renumbered", [](ConfigFile& m) { m.GetServerDirective()->SetDirectiveNo(0); }},
    };
    for (const auto& c : cases) {
        ConfigFile before;
        before.SetFileName(home.PathOf(kWorkingCopy));
        ASSERT_TRUE(before.DeSerialize()) << c.name;
        ConfigFile edited;
        edited.SetFileName(home.PathOf(kWorkingCopy));
        ASSERT_TRUE(edited.DeSerialize()) << c.name;
        ASSERT_TRUE(before.IsAsLoaded()) << c.name;
        ASSERT_TRUE(edited.IsAsLoaded()) << c.name;
        c.edit(edited);
        EXPECT_FALSE(edited.IsAsLoaded()) << c.name;
        EXPECT_TRUE(before.IsAsLoaded()) << c.name;
        ConfigFile after;
        after.SetFileName(home.PathOf(kWorkingCopy));
        ASSERT_TRUE(after.DeSerialize()) << c.name;
        EXPECT_EQ(LinesOf(before), LinesOf(shell)) << c.name;
        EXPECT_EQ(LinesOf(after), LinesOf(shell)) << c.name;
        EXPECT_EQ(before.FindDirective(1)->GetParamCount(), shell.FindDirective(1)->GetParamCount()) << c.name;
        EXPECT_EQ(after.FindDirective(6)->GetCurrentScopeDirective()->GetParamList(), "*:80") << c.name;
        // The edit itself is the edited model's.
        EXPECT_NE(std::make_tuple(LinesOf(edited), edited.FindDirective(1)->GetParamCount()),
                  std::make_tuple(LinesOf(shell), shell.FindDirective(1)->GetParamCount()))
            << c.name;
    }
}

// A reload gives the snapshot as it stands: edits since the load are
// dropped, and another model's writes come in. A model as loaded writes
// the files as a model that edited a line and put it back does.
TEST(Snapshot, AReloadGivesTheSnapshotAsItStands)
{
    TempProgramFolder home;
    ConfigFile shell;
    test::LoadModel(home, shell, kSample);
    ASSERT_TRUE(test::Serialize(shell));
    ConfigFile page;
    page.SetFileName(home.PathOf(kWorkingCopy));
    ASSERT_TRUE(page.DeSerialize());
    ASSERT_TRUE(page.FindDirective(2)->SetParam("8080", 1));
    ASSERT_TRUE(page.DeSerialize());
    EXPECT_EQ(page.FindDirective(2)->GetParam(1), "80");

    ConfigFile other;
    other.SetFileName(home.PathOf(kWorkingCopy));
    ASSERT_TRUE(other.DeSerialize());
    ASSERT_TRUE(test::WriteFile(page));
    ASSERT_TRUE(test::Serialize(page));
    const std::string working = home.Read(kWorkingCopy);
    const std::string snapshot = home.Read(kSnapshot);
    ASSERT_TRUE(other.FindDirective(2)->SetParam("8080", 1));
    ASSERT_TRUE(other.FindDirective(2)->SetParam("80", 1));
    ASSERT_TRUE(test::WriteFile(other));
    ASSERT_TRUE(test::Serialize(other));
    EXPECT_EQ(home.Read(kWorkingCopy), working);
    EXPECT_EQ(home.Read(kSnapshot), snapshot);

    ASSERT_TRUE(other.FindDirective(2)->SetParam("8081", 1));
    ASSERT_TRUE(test::WriteFile(other));
    ASSERT_TRUE(test::Serialize(other));
    ASSERT_TRUE(page.DeSerialize());
    EXPECT_EQ(page.FindDirective(2)->GetParam(1), "8081");
    ASSERT_TRUE(test::WriteFile(page));
    EXPECT_NE(home.Read(kWorkingCopy).find("Listen 8081"), std::string::npos);
}

// Everything a model takes from a line: its number, its parent's, its text
// and what is derived from it (type, parameters, a tag's kind and words).
using LineParts = std::tuple<std::int32_t, std::int32_t, std::string, std::int32_t, std::string, std::string>;
std::vector<LineParts> PartsOf(const ConfigFile& model)
{
    std::vector<LineParts> parts;
    for (int i = 1; i <= model.GetDirectiveCount(); ++i) {
        const Directive* line = model.GetDirective(static_cast<std::int16_t>(i));
        if (!line)
            continue;
        const DirectiveScope* tag = line->ScopeTag();
        parts.emplace_back(line->DirectiveNo(), line->ParentDirective()->DirectiveNo(), line->DirectiveString(),
                           line->GetType(), line->GetParamList(),
                           tag ? std::to_string(tag->GetType()) + " " + tag->DirScopeString() + " " + tag->GetParamList()
                               : std::string());
    }
    return parts;
}

// The model that writes the snapshot hands the next models its lines, only
// the edited ones taken apart again: they load what a model reading the
// snapshot afresh (another server's copy of it) loads, and the working copy
// written beside it is known by its bytes, an outside edit of it still seen.
TEST(Snapshot, ASnapshotWrittenLoadsAsOneReadAfresh)
{
    const struct {
        const char* name;
        std::function<void(ConfigFile&)> edit;
    } cases[] = {
        {"parameter", [](ConfigFile& m) { m.FindDirective(2)->SetParam("8080", 1); }},
        {"text of a comment", [](ConfigFile& m) { m.FindDirective(1)->SetDirectiveString("# Changed"); }},
        {"tag", [](ConfigFile& m) { EXPECT_EQ(m.UpdateScopeDirectiveParameterList("*:81", 6), ScopeParamsDone); }},
        {"added line", [](ConfigFile& m) { EXPECT_EQ(m.SaveAsNewDirective("ServerAlias", "b.example.com", 6), SaveNewDone); }},
        {"deleted section", [](ConfigFile& m) { EXPECT_TRUE(m.DeleteDirective(3)); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempProgramFolder home;
        ConfigFile shell;
        test::LoadModel(home, shell, kSample);
        ASSERT_TRUE(test::Serialize(shell));
        ConfigFile edited;
        test::LoadFromSnapshot(home, edited);
        c.edit(edited);
        ASSERT_TRUE(test::WriteFileAndSnapshot(edited));
        for (const char* file : {"WorkArea/httpd.conf", "WorkArea/Serialize.srl"})
            home.Write(std::string("Copy/") + file, home.Read(std::string("Srv/") + file));
        ConfigFile next;
        next.SetFileName(home.PathOf(kWorkingCopy));
        ASSERT_TRUE(next.ReloadLatest());
        EXPECT_TRUE(next.IsAsLoaded());
        ConfigFile afresh;
        afresh.SetFileName(home.PathOf("Copy/WorkArea/httpd.conf"));
        ASSERT_TRUE(afresh.DeSerialize());
        EXPECT_EQ(PartsOf(next), PartsOf(afresh));
        EXPECT_EQ(LinesOf(next), LinesOf(edited));

        home.Write(kWorkingCopy, home.Read(kWorkingCopy) + "Timeout 60\r\n");
        ConfigFile outside;
        outside.SetFileName(home.PathOf(kWorkingCopy));
        ASSERT_TRUE(outside.ReloadLatest());
        EXPECT_EQ(std::get<2>(LinesOf(outside).back()), "Timeout 60");
    }
}

TEST(Snapshot, DeletedHighestNumberIsNotReusedBeforeTheReload)
{
    TempProgramFolder home;
    ConfigFile model;
    test::LoadModel(home, model, kSample);
    ASSERT_TRUE(model.DeleteDirective(6));
    EXPECT_EQ(model.GetNextDirectiveNo(), 9);
    ASSERT_TRUE(test::Serialize(model));
    ASSERT_TRUE(model.DeSerialize());
    EXPECT_EQ(model.GetNextDirectiveNo(), 6);
}

// Numbers near their count and numbers far apart are looked up alike.
TEST(Snapshot, AParentMayComeAfterItsLine)
{
    for (const std::int32_t base : {0, 2000000000}) {
        SCOPED_TRACE(base);
        TempProgramFolder home;
        home.Write(kSnapshot, Record(base + 1, -1, "<Directory /a>") +
                                  Record(base + 7, base + 8, "Require all granted") +
                                  Record(base + 8, base + 1, "<Limit GET>"));
        ConfigFile model;
        model.SetFileName(home.PathOf(kWorkingCopy));
        ASSERT_TRUE(model.DeSerialize());
        const std::vector<LineView> expected{{base + 1, -1, "<Directory /a>"},
                                             {base + 7, base + 8, "Require all granted"},
                                             {base + 8, base + 1, "<Limit GET>"}};
        EXPECT_EQ(LinesOf(model), expected);

        home.Write(kSnapshot, Record(base + 1, -1, "<Directory /a>") + Record(base + 1, -1, "Listen 80"));
        EXPECT_THROW(model.DeSerialize(), ModelError);
    }
}

// A file that reads as no lines: its empty snapshot loads, in the model
// that wrote it and in a sheet's.
TEST(Snapshot, EmptyModelWritesAnEmptySnapshot)
{
    for (const char* file : {"\r\n   \r\n", "\\\r\n", "  \\\n\\\r\n\r\n\\\n"}) {
        SCOPED_TRACE(test::Visible(file));
        TempProgramFolder home;
        ConfigFile model;
        test::LoadModel(home, model, file);
        EXPECT_EQ(model.GetDirectiveCount(), 0);
        ASSERT_TRUE(test::Serialize(model));
        EXPECT_TRUE(fs::exists(home.PathOf(kSnapshot)));
        EXPECT_EQ(home.Read(kSnapshot), "");
        ASSERT_TRUE(model.DeSerialize());
        EXPECT_EQ(model.GetDirectiveCount(), 0);
        ConfigFile sheet;
        sheet.SetFileName(home.PathOf(kWorkingCopy));
        EXPECT_NO_THROW(sheet.DeSerialize());
        EXPECT_EQ(sheet.GetDirectiveCount(), 0);
    }
}

// A snapshot that is not whole is refused as a whole: the model stays
// incomplete and never overwrites the files it would have been loaded from.
TEST(Snapshot, ASnapshotThatIsNotWholeLeavesTheModelIncompleteAndChangesNoFile)
{
    for (const auto& breakage : test::SnapshotDamages()) {
        SCOPED_TRACE(breakage.what);
        TempProgramFolder home;
        ConfigFile shell;
        test::LoadModel(home, shell, kSample);
        ASSERT_TRUE(test::Serialize(shell));
        breakage.apply(home.PathOf(kSnapshot));
        const std::string workingCopy = home.Read(kWorkingCopy);
        const bool hadSnapshot = fs::is_regular_file(home.PathOf(kSnapshot));
        const std::string snapshot = home.Read(kSnapshot);

        ConfigFile page;
        page.SetFileName(home.PathOf(kWorkingCopy));
        test::ExpectModelError([&] { page.DeSerialize(); }, 0x80040004, "Vadivoz.ConfigFile",
                               "Error while DeSerializing configuration file object");
        EXPECT_FALSE(page.IsComplete()) << breakage.what;
        ASSERT_EQ(page.UpdateDirective("ServerAdmin", "admin@example.com", ServerLevelNo), UpdateDone);
        test::ExpectModelError([&] { test::WriteFile(page); }, 0x80040004, "Vadivoz.ConfigFile",
                               "Error while writing to the configuration file");
        test::ExpectModelError([&] { test::Serialize(page); }, 0x80040004, "Vadivoz.ConfigFile",
                               "Error while serializing configuration file object");
        EXPECT_EQ(home.Read(kWorkingCopy), workingCopy) << breakage.what;
        EXPECT_EQ(fs::is_regular_file(home.PathOf(kSnapshot)), hadSnapshot) << breakage.what;
        EXPECT_EQ(home.Read(kSnapshot), snapshot) << breakage.what;

        // A successful reload makes the model whole again.
        ASSERT_TRUE(page.ReadFile());
        EXPECT_TRUE(page.IsComplete());
    }
}

// A working copy that cannot be looked at (here a link to itself, which no
// look gets past) may be there: no read takes it for a missing one, and a
// model that could not look at it is never written.
TEST(Snapshot, AWorkingCopyThatCannotBeLookedAtIsNoMissingOne)
{
    const struct {
        const char* what;
        std::string workingCopy;
        std::function<void(ConfigFile&)> read;
        std::uint32_t number;
        bool leftIncomplete;
    } cases[] = {
        {"the shell's read", kSample, [](ConfigFile& model) { model.ReadFile(); }, 0x80040001, false},
        {"the reload before an edit is written", kSample, [](ConfigFile& model) { model.ReloadLatest(); }, 0x80040001,
         true},
        {"a page's load of an empty snapshot", "\r\n", [](ConfigFile& model) { model.DeSerialize(); }, 0x80040004,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempProgramFolder home;
        ConfigFile shell;
        test::LoadModel(home, shell, c.workingCopy);
        ASSERT_TRUE(test::Serialize(shell));
        const std::string snapshot = home.Read(kSnapshot);
        const std::string workingCopy = home.PathOf(kWorkingCopy);
        fs::remove(workingCopy);
        fs::create_symlink("httpd.conf", workingCopy);

        ConfigFile page;
        page.SetFileName(workingCopy);
        test::ExpectModelError([&] { c.read(page); }, c.number, "Vadivoz.ConfigFile",
                               "\"" + workingCopy + "\" could not be examined: " +
                                   std::generic_category().message(ELOOP));
        if (c.leftIncomplete) {
            EXPECT_FALSE(page.IsComplete());
            EXPECT_EQ(page.UpdateDirective("ServerAdmin", "admin@example.com", ServerLevelNo), UpdateDone);
            EXPECT_THROW(test::WriteFileAndSnapshot(page), ModelError);
        }
        EXPECT_TRUE(fs::is_symlink(workingCopy));
        EXPECT_EQ(home.Read(kSnapshot), snapshot);
    }
}

TEST(Snapshot, PartialReadLeavesTheModelIncomplete)
{
    TempProgramFolder home;
    ConfigFile model;
    test::LoadModel(home, model, "Listen 80\r\n");
    home.Write(kWorkingCopy, "Listen 81\r\nA " + std::string(32767, 'b') + "\r\n");
    test::ExpectModelError([&] { model.ReadFile(); }, 0x80040001, "Vadivoz.ConfigFile", "Line 2 is too long.");
    EXPECT_FALSE(model.IsComplete());
    EXPECT_EQ(model.GetDirectiveCount(), 1);
    EXPECT_THROW(test::WriteFile(model), ModelError);
    EXPECT_EQ(home.Read(kWorkingCopy).substr(0, 11), "Listen 81\r\n");
}

}  // namespace
}  // namespace corvale::config_file_snapshot_test
