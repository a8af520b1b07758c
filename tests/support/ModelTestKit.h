#pragma once

// What tests that build a model share: a server's working copy inside a
// temporary program folder, the model's lines and records as the tests
// compare them, and error-triple checks.

#include "model/ConfigFile.h"
#include "platform/ModelError.h"
#include "support/SnapshotDamage.h"
#include "support/TempProgramFolder.h"
#include "support/WorkingCopyLines.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

namespace corvale::test {

inline constexpr const char* kWorkingCopy = "Srv/WorkArea/httpd.conf";
inline constexpr const char* kSnapshot = "Srv/WorkArea/Serialize.srl";

inline std::string Crlf(std::initializer_list<const char*> lines)
{
    return CrlfLines({lines.begin(), lines.end()});
}

// A model bound to the server "Srv" of the temporary program folder, read
// from the given working copy.
inline void LoadModel(const TempProgramFolder& home, ConfigFile& model, const std::string& workingCopy)
{
    home.Write(kWorkingCopy, workingCopy);
    model.SetFileName(home.PathOf(kWorkingCopy));
    ASSERT_TRUE(model.ReadFile());
}

// A page's model of the server "Srv": bound to its working copy and loaded
// from its snapshot, as a page loads it.
inline void LoadFromSnapshot(const TempProgramFolder& home, ConfigFile& model)
{
    model.SetFileName(home.PathOf(kWorkingCopy));
    ASSERT_TRUE(model.DeSerialize());
}

// The text with CR, LF and NUL shown as \\r, \\n and \\0, for messages.
inline std::string Visible(const std::string& text)
{
    std::string shown;
    for (char c : text)
        shown += c == '\r' ? "\\r" : c == '\n' ? "\\n" : c == '\0' ? std::string("\\0") : std::string(1, c);
    return shown;
}

using LineView = std::tuple<std::int32_t, std::int32_t, std::string>;

// Number, parent number and file text of every live line, in list order.
inline std::vector<LineView> LinesOf(const ConfigFile& model)
{
    std::vector<LineView> lines;
    for (int i = 1; i <= model.GetDirectiveCount(); ++i) {
        const Directive* line = model.GetDirective(static_cast<std::int16_t>(i));
        if (!line)
            continue;
        const DirectiveScope* tag = line->GetCurrentScopeDirective();
        lines.emplace_back(line->DirectiveNo(), line->ParentDirective()->DirectiveNo(),
                           tag ? tag->DirScopeString() : line->DirectiveString());
    }
    return lines;
}

// One snapshot record: number, parent number, text length, then the text.
inline std::string Record(std::int32_t number, std::int32_t parent, const std::string& text)
{
    return SnapshotRecord(number, parent, text);
}

inline void ExpectModelError(const std::function<void()>& action, std::uint32_t number, const std::string& source,
                             const std::string& text)
{
    try {
        action();
        ADD_FAILURE() << "no error raised, expected \"" << text << "\"";
    } catch (const ModelError& error) {
        EXPECT_EQ(error.Number(), number) << text;
        EXPECT_EQ(error.Source(), source);
        EXPECT_EQ(error.Description(), text);
    }
}

}  // namespace corvale::test
