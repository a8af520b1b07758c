/*
 * Tests how ApplyVersionEnabling enables or disables a form's controls by the Apache version a
 * server's INI section names. A FakeForm hands FakeControls to the procedure in the order they
 * were added, and each control records its enabled state and how many times it was set. The first
 * test runs each server through a form whose controls start opposite to the expected state, so
 * that a missing call shows. The other tests check that a failed checksum only warns, and that the
 * catalogue installed beside the program decides, whatever path is passed in.
 */
#include "support/CatalogueKit.h"

#include "frame/TaggedForm.h"
#include "model/CatalogueReader.h"
#include "platform/ProgramFolder.h"
#include "support/ScriptedMessageBoxes.h"
#include "support/TempProgramFolder.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace corvale::version_gating_test {
namespace {

using test::ScriptedMessageBoxes;
using test::TempProgramFolder;

// Records every SetEnabled call, so a test can tell a control that was set to its current value
// from one that was never touched.
struct FakeControl : TaggedControl {
    FakeControl(std::string tag, bool enabled) : tag(std::move(tag)), enabled(enabled) {}
    std::string Tag() const override { return tag; }
    void SetEnabled(bool value) override
    {
        enabled = value;
        ++changes;
    }
    std::string tag;
    bool enabled;
    int changes = 0;
};

struct FakeForm : TaggedForm {
    void ForEachControl(const std::function<void(TaggedControl&)>& visit) override
    {
        for (FakeControl& control : controls)
            visit(control);
    }
    void Add(const std::string& tag, bool startEnabled) { controls.emplace_back(tag, startEnabled); }
    std::vector<FakeControl> controls;
};

// The web section's version is padded with blanks, and the noversion section has no APACHE_VERSION
// key at all.
constexpr const char* kIni = "[web]\r\nAPACHE_VERSION= 2.0.48 \r\n"
                             "[old]\r\nAPACHE_VERSION=1.3.29\r\n"
                             "[noversion]\r\nOS_TYPE=Windows\r\n";

TEST(VersionGating, EnablesTaggedControlsByTheServerVersion)
{
    TempProgramFolder home;
    test::InstallCatalogue(home, test::SmallCatalogue());
    home.Write("Corvale.ini", kIni);
    ScriptedMessageBoxes messages;

    struct Expectation {
        const char* server;
        std::map<std::string, bool> enabled;  // by tag
    };
    // DocumentRoot: 1.3.29|2.0.49; CacheRoot: 1.3.29||2.0.49; ScriptLog:
    // 2.0.49-dev; ServerAdmin: no versions; Listen: not loaded.
    const Expectation cases[] = {
        {" web ", {{"DocumentRoot", false}, {"CacheRoot", false}, {"ScriptLog", false}}},
        {"old", {{"DocumentRoot", true}, {"CacheRoot", true}, {"ScriptLog", false}}},
        {"noversion", {{"DocumentRoot", false}, {"CacheRoot", true}, {"ScriptLog", false}}},
        // This procedure reads the INI file only: the sample server has no
        // section there, so its version is "".
        {"Sample", {{"DocumentRoot", false}, {"CacheRoot", true}, {"ScriptLog", false}}},
    };
    for (const Expectation& c : cases) {
        std::map<std::string, bool> expected = c.enabled;
        // These three always end enabled: ServerAdmin has no versions, Listen is not loaded, and
        // NotInCatalogue is absent from the catalogue.
        expected["ServerAdmin"] = true;
        expected["Listen"] = true;
        expected["NotInCatalogue"] = true;

        FakeForm form;
        // Controls are added in the map's sorted tag order, which the check loop below walks in
        // step. Padding each tag tests that tags are trimmed before lookup.
        for (const auto& [tag, enabled] : expected)
            form.Add(" " + tag + "  ", !enabled);  // the opposite, so that a change shows
        // Two untagged controls go last, so the loop at 463 reaches exactly these.
        form.Add("", false);
        form.Add("   ", false);
        ApplyVersionEnabling(form, c.server, IniPath(), "APACHE_VERSION", CataloguePath());

        auto control = form.controls.begin();
        for (const auto& [tag, enabled] : expected) {
            EXPECT_EQ(control->enabled, enabled) << c.server << ": " << tag;
            // Exactly one call per tagged control, even where the result equals the starting
            // state.
            EXPECT_EQ(control->changes, 1) << c.server << ": " << tag;
            ++control;
        }
        for (; control != form.controls.end(); ++control) {
            EXPECT_EQ(control->changes, 0) << c.server << ": an untagged control takes no part";
            EXPECT_FALSE(control->enabled);
        }
    }
    EXPECT_TRUE(messages.asked.empty());
}

TEST(VersionGating, AFailedChecksumWarnsOnceAndChangesNoControl)
{
    struct Case {
        const char* what;
        bool catalogue;
        const char* checksumFile;  // null: none
    };
    const Case cases[] = {
        {"no checksum file", true, nullptr},
        {"wrong checksum", true, "1234ABCD\r\n"},
        {"no catalogue", false, "0\r\n"},
    };
    for (const Case& c : cases) {
        TempProgramFolder home;
        if (c.catalogue)
            test::InstallCatalogue(home, test::SmallCatalogue(), false);
        // The checksum content is written to apache.dll. In the no catalogue case, a checksum
        // exists but there is nothing for it to match.
        if (c.checksumFile)
            home.Write("apache.dll", c.checksumFile);
        home.Write("Corvale.ini", kIni);
        ScriptedMessageBoxes messages;

        FakeForm form;
        form.Add("DocumentRoot", true);
        form.Add("NotInCatalogue", false);
        ApplyVersionEnabling(form, "web", IniPath(), "APACHE_VERSION", CataloguePath());

        // ASSERT ends the case before asked[0] is read when no message was shown.
        ASSERT_EQ(messages.asked.size(), 1u) << c.what;
        EXPECT_EQ(messages.asked[0].text, "Corvale Configuration file Checksum failed, so skipping it");
        EXPECT_EQ(messages.asked[0].title, "Corvale");
        EXPECT_EQ(messages.asked[0].buttons, MsgButtons::Ok);
        for (const FakeControl& control : form.controls)
            EXPECT_EQ(control.changes, 0) << c.what << ": " << control.tag;
    }
}

TEST(VersionGating, TheCatalogueBesideTheProgramDecides)
{
    // The context's catalogue path names the parser's file but does not
    // reload it: gating always uses the checked catalogue.
    TempProgramFolder home;
    test::InstallCatalogue(home, test::SmallCatalogue());
    // A second catalogue that gives ServerAdmin a version list. ServerAdmin ending enabled shows
    // that the installed catalogue, where it has no versions, was used instead.
    home.Write("Other.dll", "<Catalogue>" + test::CatalogueEntry({"ServerAdmin", "1.3.29"}) + "</Catalogue>");
    home.Write("Corvale.ini", kIni);
    ScriptedMessageBoxes messages;

    FakeForm form;
    form.Add("ServerAdmin", false);
    ApplyVersionEnabling(form, "web", IniPath(), "APACHE_VERSION", home.PathOf("Other.dll"));
    EXPECT_TRUE(form.controls[0].enabled);
}

}  // namespace
}  // namespace corvale::version_gating_test
