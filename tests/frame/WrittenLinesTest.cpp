// The Apply reads every line a save wrote as the server's Apache reads it:
// a line its version would refuse refuses the Apply, whatever wrote it,
// naming the word; nothing is written. A line the file held as it was is
// the file's, not the save's, and so is a text the save only moved.

#include "frame/ApplySequence.h"
#include "model/ConfigFile.h"
#include "support/ModelTestKit.h"
#include "support/ModelWrites.h"
#include "support/TempProgramFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace corvale::written_lines_test {
namespace {

using test::kWorkingCopy;

// The working copy each case loads, joined with CRLF. "Order bogus" is a line the file already
// holds that the checks refuse, so the cases that leave, repeat or move it show whether it is
// charged to the save; the virtual host gives VirtualHostNo a tag to find.
const std::string kConf = test::Crlf({
    "ServerRoot \"/srv/apache\"",
    "ServerAdmin admin@example.com",
    "Order bogus",
    "<VirtualHost 127.0.0.1:8081>",
    "ServerName shop.example.com",
    "</VirtualHost>",
});

// The server "Srv" as the shell leaves it: the working copy read, the
// snapshot written.
struct LoadedServer {
    test::TempProgramFolder home;
    ConfigFile model;

    // Loads kConf into the model through the kit, then serializes it; a failed serialize is
    // recorded by EXPECT_TRUE, but the case still runs.
    LoadedServer()
    {
        test::LoadModel(home, model, kConf);
        EXPECT_TRUE(test::Serialize(model));
    }
};

// One save run inside an Apply, judged against version. A non-null word means a refusal is
// expected, and the failure text must begin with that word, the directive and the Apache label.
struct WrittenCase {
    const char* what;
    // A leading '1' makes the expected label "Apache 1.3"; anything else, including the empty
    // string, makes it "Apache 2.0".
    const char* version;
    // Returns false when any model call did not report success, and the Apply then receives
    // Result::Failed.
    std::function<bool(ConfigFile& model)> save;
    // The refusal names these; none: written.
    const char* word = nullptr;
    const char* directive = nullptr;
};

// The opening tag's line of the file's virtual host.
std::int32_t VirtualHostNo(const ConfigFile& model)
{
    // Walks directive numbers 1 through GetDirectiveCount, narrowing each to the int16_t
    // GetDirective takes, and returns the first scope-tag line that starts with "<VirtualHost".
    for (int i = 1; i <= model.GetDirectiveCount(); ++i)
        if (const Directive* line = model.GetDirective(static_cast<std::int16_t>(i));
            line && line->ScopeTag() && line->DirectiveString().starts_with("<VirtualHost"))
            return line->DirectiveNo();
    return 0;
}

// Each case runs on a freshly loaded server. The same IndexOptions save is refused on 1.3.29 and
// written on 2.0.49, so the verdict follows the version passed to the Apply.
const WrittenCase kCases[] = {
    {"a keyword 2.0 does not take", "2.0.49",
     [](ConfigFile& model) { return model.SaveAsNewDirective("XBitHack", "Sometimes", ServerLevelNo) == SaveNewDone; },
     "Sometimes", "XBitHack"},
    {"an index option of 2.0 on a 1.3 server", "1.3.29",
     [](ConfigFile& model) {
         // Only "XHTML" is named, although FancyIndexing shares the line.
         return model.SaveAsNewDirective("IndexOptions", "FancyIndexing XHTML", ServerLevelNo) == SaveNewDone;
     },
     "XHTML", "IndexOptions"},
    {"an index option of 2.0 on a 2.0 server", "2.0.49",
     [](ConfigFile& model) {
         return model.SaveAsNewDirective("IndexOptions", "FancyIndexing XHTML", ServerLevelNo) == SaveNewDone;
     }},
    {"a virtual host's port 0, in its tag", "1.3.29",
     [](ConfigFile& model) {
         // Edits the virtual host's opening tag through its scope parameters; the refusal names
         // the whole address, with VirtualHost as the directive.
         return model.UpdateScopeDirectiveParameterList("127.0.0.1:0", VirtualHostNo(model)) == ScopeParamsDone;
     },
     "127.0.0.1:0", "VirtualHost"},
    {"an address only 2.0 refuses, on 1.3", "1.3.29",
     [](ConfigFile& model) {
         return model.UpdateScopeDirectiveParameterList(":*", VirtualHostNo(model)) == ScopeParamsDone;
     }},
    {"a line the file held as it was, beside an edit", "2.0.49",
     [](ConfigFile& model) {
         // Only ServerAdmin changes. "Order bogus" is still in the model at the write, but it is
         // held as the file had it, so it is not judged as the save's.
         return model.UpdateDirective("ServerAdmin", "web@example.com", ServerLevelNo) == UpdateDone;
     }},
    {"a refused word in quotes, as Apache reads it", "2.0.49",
     [](ConfigFile& model) { return model.UpdateDirective("Order", "\"allow, deny\"", ServerLevelNo) == UpdateDone; },
     "allow, deny", "Order"},
    {"a new line holding the text of a refused line the file holds", "2.0.49",
     [](ConfigFile& model) { return model.SaveAsNewDirective("Order", "bogus", ServerLevelNo) == SaveNewDone; },
     "bogus", "Order"},
    {"a refused line given its own value again", "2.0.49",
     [](ConfigFile& model) { return model.UpdateDirective("Order", "bogus", ServerLevelNo) == UpdateDone; }},
    {"a list written again whole, a refused row the file holds among its rows", "2.0.49",
     [](ConfigFile& model) {
         // Deleting every server-level Order and adding "Order bogus" back leaves the row the file
         // held, so the save only moved it and the Apply writes. Adding the same line beside the
         // file's row is refused. The && skips the add when the delete fails.
         return model.DeleteAllMatchingSubDirectives("Order", ServerLevelNo) &&
                model.SaveAsNewDirective("Order", "bogus", ServerLevelNo) == SaveNewDone;
     }},
    {"a line edited through itself, not through the model", "2.0.49",
     [](ConfigFile& model) {
         // Rewrites the ServerAdmin line's text on the Directive itself, outside the model's edit
         // calls; the Apply still reads it as XBitHack and refuses. kConf holds ServerAdmin, so
         // the find returns a line.
         model.FindSubDirective("ServerAdmin", ServerLevelNo)->SetDirectiveString("XBitHack Sometimes");
         return true;
     },
     "Sometimes", "XBitHack"},
    {"a refused line added and deleted again", "2.0.49",
     [](ConfigFile& model) {
         // The XBitHack line has left the model by the write, so nothing is refused. The
         // ServerAdmin edit makes the working copy differ from kConf, which the written-case check
         // needs.
         return model.SaveAsNewDirective("XBitHack", "Sometimes", ServerLevelNo) == SaveNewDone &&
                model.DeleteDirective(model.FindSubDirective("XBitHack", ServerLevelNo)->DirectiveNo()) &&
                model.UpdateDirective("ServerAdmin", "web@example.com", ServerLevelNo) == UpdateDone;
     }},
    // Judged as every check reads a server declared of no version: as 2.0.
    {"no version declared", "",
     [](ConfigFile& model) { return model.SaveAsNewDirective("XBitHack", "Sometimes", ServerLevelNo) == SaveNewDone; },
     "Sometimes", "XBitHack"},
};

TEST(WrittenLines, TheApplyRefusesALineTheServersApacheWouldRefuse)
{
    // Each case gets its own LoadedServer, so no edit or written file carries over into the next
    // case.
    for (const WrittenCase& written : kCases) {
        SCOPED_TRACE(written.what);
        LoadedServer server;
        ConfigFile& model = server.model;
        const test::TempProgramFolder& home = server.home;
        std::string failure;
        // false from save becomes Result::Failed carrying the label; failure receives the Apply's
        // message.
        const ApplyOutcome outcome = ApplyConfigChanges(
            &model,
            [&] { return written.save(model) ? Result::Done() : Result::Failed(written.what); }, &failure,
            written.version);
        if (!written.word) {
            EXPECT_EQ(outcome, ApplyOutcome::Written) << failure;
            EXPECT_NE(home.Read(kWorkingCopy), kConf);
            continue;
        }
        EXPECT_EQ(outcome, ApplyOutcome::SaveRefused);
        EXPECT_EQ(home.Read(kWorkingCopy), kConf);
        // find == 0 means the message must begin with this text. For example, the 1.3 IndexOptions
        // case expects "\"XHTML\" cannot be written in IndexOptions: Apache 1.3". For the empty
        // version, the first char is the terminator, so that case expects "Apache 2.0".
        EXPECT_EQ(failure.find("\"" + std::string(written.word) + "\" cannot be written in " + written.directive + ": " +
                               (written.version[0] == '1' ? "Apache 1.3" : "Apache 2.0")),
                  0u)
            << failure;
        // The model went back to what the files hold.
        EXPECT_TRUE(model.IsAsLoaded());
    }
}

// However a save comes to write its lines (an Apply nested in it, another
// thread, a reload in between), the lines the model holds at the write are
// judged: a refused one is never written, and the others the save left are.
// A save that fails midway writes none of them.
TEST(WrittenLines, NoSaveLetsALineThroughUnjudged)
{
    struct Case {
        const char* what;
        std::function<void(ConfigFile& model)> save;
        ApplyOutcome outcome;
        std::vector<std::string> present;  // lines the working copy holds afterwards
    };
    // A fatal ASSERT inside this void lambda returns only from the lambda, so a failed add is
    // recorded and the case goes on.
    const auto add = [](ConfigFile& model, const char* name, const char* value) {
        ASSERT_EQ(model.SaveAsNewDirective(name, value, ServerLevelNo), SaveNewDone);
    };
    // Runs add inside its own ApplyConfigChanges, given only the model and callback; its outcome
    // is dropped.
    const auto nested = [add](ConfigFile& model, const char* name, const char* value) {
        ApplyConfigChanges(&model, [&] {
            add(model, name, value);
            return Result::Done();
        });
    };
    const Case cases[] = {
        {"a line added inside a nested Apply, then a refused one",
         [&](ConfigFile& model) {
             // The nested Apply writes KeepAlive On itself, so that line stays even though the
             // outer Apply refuses the Listen line.
             nested(model, "KeepAlive", "On");
             add(model, "Listen", "65536");
         },
         ApplyOutcome::SaveRefused, {"KeepAlive On"}},
        {"a refused line added inside a nested Apply, then another line",
         [&](ConfigFile& model) {
             nested(model, "Listen", "65536");
             add(model, "KeepAlive", "On");
         },
         ApplyOutcome::Written, {"KeepAlive On"}},
        {"a refused line, then a failure midway",
         [&](ConfigFile& model) {
             add(model, "Listen", "65536");
             // The exception escapes the callback. The Apply reports SaveFailed and writes none of
             // the lines added before the throw.
             throw std::runtime_error("the save stopped");
         },
         ApplyOutcome::SaveFailed, {}},
        {"a line, then a failure midway: nothing is written",
         [&](ConfigFile& model) {
             add(model, "KeepAlive", "On");
             throw std::runtime_error("the save stopped");
         },
         ApplyOutcome::SaveFailed, {}},
        {"a refused line added on another thread",
         [&](ConfigFile& model) {
             // The thread is joined before the callback returns, so the line is in the model at
             // the write and is still judged.
             std::thread saver([&] { add(model, "Listen", "65536"); });
             saver.join();
         },
         ApplyOutcome::SaveRefused, {}},
        {"a refused line a reload let go, then another line",
         [&](ConfigFile& model) {
             add(model, "Listen", "65536");
             // The reload drops the unwritten Listen line from the model, leaving only KeepAlive
             // to judge and write.
             ASSERT_TRUE(model.ReloadLatest());
             add(model, "KeepAlive", "On");
         },
         ApplyOutcome::Written, {"KeepAlive On"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoadedServer server;
        ConfigFile& model = server.model;
        const test::TempProgramFolder& home = server.home;
        std::string failure;
        EXPECT_EQ(ApplyConfigChanges(
                      &model,
                      [&] {
                          c.save(model);
                          return Result::Done();
                      },
                      &failure, "1.3.29"),
                  c.outcome)
            << failure;
        const std::string working = home.Read(kWorkingCopy);
        EXPECT_EQ(working.find("Listen 65536"), std::string::npos) << working;
        // The trailing CRLF makes each expected text end a line rather than prefix a longer one.
        for (const std::string& line : c.present)
            EXPECT_NE(working.find(line + "\r\n"), std::string::npos) << working;
        if (c.present.empty()) {
            EXPECT_EQ(working, kConf);
        }
        if (c.outcome == ApplyOutcome::SaveRefused) {
            EXPECT_EQ(failure.find("\"65536\" cannot be written in Listen: Apache 1.3"), 0u) << failure;
        }
        if (c.outcome == ApplyOutcome::SaveFailed) {
            // The failure text is the exception's message, and the model is back to what was
            // loaded.
            EXPECT_EQ(failure, "the save stopped");
            EXPECT_TRUE(model.IsAsLoaded());
        }
    }
}

}  // namespace
}  // namespace corvale::written_lines_test
