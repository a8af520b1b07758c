// A model knows which of its lines its edits changed or added, as they are
// made: the lines written and the loaded lines they took the place of, and
// nothing of another model's lines or of lines a reload let go.

#include "support/ModelTestKit.h"

#include "model/ConfigFile.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace corvale::edit_record_test {
namespace {

// The loaded text: two server-level lines and a three-line Directory section, which the cases
// edit, add to or delete.
const std::string kConf = test::Crlf({
    "ServerRoot /srv",
    "Timeout 300",
    "<Directory /srv/a>",
    "Options None",
    "</Directory>",
});

// A section line is read through its tag when it has one, because a tag edit changes the tag's
// text and not the line's; the edited section therefore shows as "<Directory /srv/b>".
std::vector<std::string> TextsOf(const std::vector<const Directive*>& lines)
{
    std::vector<std::string> texts;
    for (const Directive* line : lines) {
        const DirectiveScope* tag = line->ScopeTag();
        texts.push_back(tag ? tag->DirScopeString() : line->DirectiveString());
    }
    return texts;
}

std::int32_t NumberOf(const ConfigFile& model, const std::string& name)
{
    // Yields the number of the server-level line of that name, or 0 when none is found.
    const Directive* line = model.FindSubDirective(name, ServerLevelNo);
    return line ? line->DirectiveNo() : 0;
}

std::int32_t DirectoryNo(const ConfigFile& model)
{
    // Scans the lines by index from 1 and returns the number of the first whose own text starts
    // with "<Directory", or 0 if there is none.
    for (int i = 1; i <= model.GetDirectiveCount(); ++i)
        if (const Directive* line = model.GetDirective(static_cast<std::int16_t>(i));
            line && line->DirectiveString().starts_with("<Directory"))
            return line->DirectiveNo();
    return 0;
}

TEST(EditRecord, NamesTheLinesEditsWroteAndWhatTheyTookThePlaceOf)
{
    // `written` and `replaced` hold line texts in the order the record gives them; an empty list
    // means the record names none.
    struct Case {
        const char* what;
        // `other` is a second model of the same server.
        std::function<void(ConfigFile& model, ConfigFile& other)> edit;
        std::vector<std::string> written;
        std::vector<std::string> replaced;
    };
    const Case cases[] = {
        {"nothing edited", [](ConfigFile&, ConfigFile&) {}, {}, {}},
        {"a value changed",
         [](ConfigFile& model, ConfigFile&) { model.UpdateDirective("Timeout", "60", ServerLevelNo); },
         {"Timeout 60"}, {"Timeout 300"}},
        {"a line edited through itself, twice",
         [](ConfigFile& model, ConfigFile&) {
             // Edits made on the line itself, not through the model, are still recorded; after two
             // edits only the last text counts as written and the loaded text as replaced.
             Directive* line = model.FindSubDirective("Timeout", ServerLevelNo);
             line->SetParamList("60");
             line->SetParamList("90");
         },
         {"Timeout 90"}, {"Timeout 300"}},
        {"lines added, one deleted again, then a line edited",
         [](ConfigFile& model, ConfigFile&) {
             model.SaveAsNewDirective("KeepAlive", "On", ServerLevelNo);
             model.SaveAsNewDirective("XBitHack", "Full", ServerLevelNo);
             // A line added and then deleted again shows in neither list, while the other added
             // line stays written.
             model.DeleteDirective(NumberOf(model, "XBitHack"));
             model.UpdateDirective("ServerRoot", "/opt", ServerLevelNo);
         },
         {"KeepAlive On", "ServerRoot /opt"}, {"ServerRoot /srv"}},
        {"a section's tag edited",
         [](ConfigFile& model, ConfigFile&) { model.UpdateScopeDirectiveParameterList("/srv/b", DirectoryNo(model)); },
         {"<Directory /srv/b>"}, {"<Directory /srv/a>"}},
        {"a section deleted", [](ConfigFile& model, ConfigFile&) { model.DeleteDirective(DirectoryNo(model)); }, {},
         {"<Directory /srv/a>", "Options None", "</Directory>"}},
        {"another model's lines edited",
         [](ConfigFile&, ConfigFile& other) { other.UpdateDirective("Timeout", "60", ServerLevelNo); }, {}, {}},
        {"edits the model let go by a reload",
         [](ConfigFile& model, ConfigFile&) {
             model.UpdateDirective("Timeout", "60", ServerLevelNo);
             model.SaveAsNewDirective("KeepAlive", "On", ServerLevelNo);
             ASSERT_TRUE(model.ReloadLatest());
             // The reload drops the Timeout and KeepAlive edits, so only this edit after it is
             // expected.
             model.UpdateDirective("ServerRoot", "/opt", ServerLevelNo);
         },
         {"ServerRoot /opt"}, {"ServerRoot /srv"}},
    };
    for (const Case& edited : cases) {
        SCOPED_TRACE(edited.what);
        // Each case starts from a fresh folder: the shell model loads the text and serializes it,
        // and both models then load from that snapshot, giving two models of one server.
        test::TempProgramFolder home;
        ConfigFile shell;
        test::LoadModel(home, shell, kConf);
        ASSERT_TRUE(shell.Serialize());
        ConfigFile model;
        ConfigFile other;
        test::LoadFromSnapshot(home, model);
        test::LoadFromSnapshot(home, other);
        // The record is made before the edit and watches only `model`, so edits to `other` never
        // appear in it.
        const EditRecord record(model);
        edited.edit(model, other);
        const EditRecord::Lines lines = record.Edited();
        EXPECT_EQ(TextsOf(lines.written), edited.written);
        EXPECT_EQ(TextsOf(lines.replaced), edited.replaced);
    }
}

}  // namespace
}  // namespace corvale::edit_record_test
