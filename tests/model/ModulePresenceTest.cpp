/*
 * Tests whether a module counts as loaded, looked up by its module name or by its file's name,
 * within one scope. It also tests EnsureModuleLoaded, which asks through a ModulePrompt and opens
 * the modules dialog through a ModulesDialogOpener until the module is loaded or the user
 * declines. Two scripted fakes replay queued answers and dialog showings in order. They record
 * every question, scope and model they are handed, so the tests can count the rounds.
 */
#include "support/ModelTestKit.h"
#include "support/ModelWrites.h"

#include "model/ConfigFile.h"
#include "model/ModulePresence.h"
#include "platform/MessageBox.h"

#include <gtest/gtest.h>

#include <deque>

namespace corvale::module_presence_test {
namespace {

using test::kWorkingCopy;
using test::TempProgramFolder;

const std::string kModules = test::Crlf({
    "LoadModule STATUS_MODULE modules/mod_status.so",                            // 1
    "#LoadModule info_module modules/mod_info.so",                               // 2
    "LoadModule expires_module /usr/lib/apache2/modules/mod_expires.so",         // 3
    "loadmodule headers_module \"/usr/lib/apache2/modules/mod_headers.so\"",     // 4
    "LoadModule logio_module ./modules/mod_logio.so",                            // 5
    "LoadModule bare_module",                                                    // 6
    "LoadModule deleted_module modules/mod_deleted.so",                          // 7
    "<IfModule mod_ssl.c>",                                                      // 8
    "LoadModule ssl_module modules/mod_ssl.so",                                  // 9
    "</IfModule>",                                                               // 10
});

// Module names match whatever their case or surrounding spaces. Scope -1 does not see the
// LoadModule inside the <IfModule> block, while scope 8 does.
TEST(ModulePresence, ModuleLinesOfOneScope)
{
    TempProgramFolder home;
    ConfigFile model;
    test::LoadModel(home, model, kModules);
    ASSERT_TRUE(model.DeleteDirective(7));

    struct Case {
        const char* module;
        std::int32_t scope;
        bool loaded;
    };
    const Case byId[] = {
        {"status_module", -1, true}, {" Status_Module ", -1, true}, {"info_module", -1, false},
        {"bare_module", -1, true},   {"deleted_module", -1, false}, {"ssl_module", -1, false},
        {"ssl_module", 8, true},     {"missing_module", -1, false},
    };
    for (const auto& c : byId)
        EXPECT_EQ(IsModuleLoaded(model, c.module, c.scope), c.loaded) << c.module << " in " << c.scope;

    const Case byFile[] = {
        {"mod_status", -1, true},
        // Unix absolute paths, quoted or not, and "./" paths name the file too.
        {"mod_expires", -1, true},
        {"MOD_HEADERS", -1, true},
        {"mod_logio", -1, true},
        {"mod_info", -1, false},
        {"bare", -1, false},
        {"mod_deleted", -1, false},
        {"mod_ssl", -1, false},
        {"mod_ssl", 8, true},
        {"", -1, false},
        {"modules", -1, false},
    };
    for (const auto& c : byFile)
        EXPECT_EQ(IsModuleFileLoaded(model, c.module, c.scope), c.loaded) << c.module << " in " << c.scope;

    ConfigFile empty;
    EXPECT_FALSE(IsModuleLoaded(empty, "status_module", -1));
    EXPECT_FALSE(IsModuleFileLoaded(empty, "mod_status", -1));
}

// Records each question as "title: text" and returns the queued answers in order. Once the queue
// is empty it answers No, so any unscripted extra question declines.
class ScriptedPrompt : public ModulePrompt {
public:
    explicit ScriptedPrompt(std::deque<MsgResult> answers) : m_answers(std::move(answers)) {}
    MsgResult Ask(const std::string& text, const std::string& title) override
    {
        asked.push_back(title + ": " + text);
        if (m_answers.empty())
            return MsgResult::No;
        const MsgResult answer = m_answers.front();
        m_answers.pop_front();
        return answer;
    }
    std::vector<std::string> asked;

private:
    std::deque<MsgResult> m_answers;
};

// A LoadModule row of the dialog: the module's name and its file.
using ModuleRows = std::vector<std::pair<std::string, std::string>>;

// Plays the modules dialog: each showing either cancels or, like its OK,
// reloads the model from the snapshot, saves the listed LoadModule rows,
// and writes both files.
class ScriptedModulesDialog : public ModulesDialogOpener {
public:
    explicit ScriptedModulesDialog(std::deque<ModuleRows> showings) : m_showings(std::move(showings))
    {
    }
    // Counts and records every showing, even one with nothing scripted, which leaves the model
    // untouched like a Cancel.
    void ShowModulesDialog(ConfigFile& model, std::int32_t scopeNo) override
    {
        ++shown;
        scopes.push_back(scopeNo);
        models.push_back(&model);
        if (m_showings.empty())
            return;
        const ModuleRows rows = m_showings.front();
        m_showings.pop_front();
        if (rows.empty())
            return;  // Cancel
        model.DeSerialize();
        // Clearing the scope's LoadModule lines first makes the rows replace the list rather than
        // add copies beside it.
        model.DeleteAllMatchingSubDirectives("LoadModule", scopeNo);
        for (const auto& [name, path] : rows)
            EXPECT_EQ(model.SaveAsNewDirective("LoadModule", name + " " + path, scopeNo), SaveNewDone);
        test::WriteFile(model);
        // Writing and then taking a fresh snapshot lets a later showing's DeSerialize start from
        // this showing's result.
        test::Serialize(model);
    }
    int shown = 0;
    std::vector<std::int32_t> scopes;
    std::vector<ConfigFile*> models;

private:
    std::deque<ModuleRows> m_showings;
};

const ModuleRows kCancel;
const ModuleRows kWithExpires{{"status_module", "modules/mod_status.so"},
                              {"expires_module", "modules/mod_expires.so"}};
// The exact text each question must have, with the module name in upper case.
const std::string kQuestion = "Corvale: EXPIRES_MODULE is to be loaded, Do you wish to load it now ?";

// result is both what EnsureModuleLoaded returns and whether expires_module is loaded afterwards.
// questions and dialogs are the expected numbers of prompts and showings.
struct EnsureCase {
    const char* what;
    std::deque<MsgResult> answers;
    std::deque<ModuleRows> showings;
    bool result;
    std::size_t questions;
    int dialogs;
};

// No or Cancel stops after one question with no dialog. Each Yes opens the dialog and asks again
// only if the module is still missing. For example, Yes, then a cancelled dialog, then No gives
// two questions, one showing and false.
TEST(ModulePresence, EnsureModuleLoadedAsksUntilLoadedOrDeclined)
{
    const EnsureCase cases[] = {
        {"No", {MsgResult::No}, {}, false, 1, 0},
        {"Cancel", {MsgResult::Cancel}, {}, false, 1, 0},
        {"Yes, the dialog loads it", {MsgResult::Yes}, {kWithExpires}, true, 1, 1},
        {"Yes, the dialog is cancelled, then No", {MsgResult::Yes, MsgResult::No}, {kCancel}, false, 2, 1},
        {"Yes twice, loaded the second time", {MsgResult::Yes, MsgResult::Yes}, {kCancel, kWithExpires}, true, 2, 2},
    };
    for (const auto& c : cases) {
        TempProgramFolder home;
        ConfigFile model;
        test::LoadModel(home, model, test::Crlf({"LoadModule status_module modules/mod_status.so"}));
        // The dialog's DeSerialize needs a snapshot to reload from.
        ASSERT_TRUE(test::Serialize(model));
        ScriptedPrompt prompt(c.answers);
        ScriptedModulesDialog dialog(c.showings);
        EXPECT_EQ(EnsureModuleLoaded(model, "expires_module", ServerLevelNo, dialog, prompt), c.result) << c.what;
        ASSERT_EQ(prompt.asked.size(), c.questions) << c.what;
        for (const auto& question : prompt.asked)
            EXPECT_EQ(question, kQuestion);
        EXPECT_EQ(dialog.shown, c.dialogs) << c.what;
        // Every showing must get this very model and the server-level scope.
        for (std::size_t i = 0; i < dialog.scopes.size(); ++i) {
            EXPECT_EQ(dialog.scopes[i], ServerLevelNo);
            EXPECT_EQ(dialog.models[i], &model);
        }
        EXPECT_EQ(IsModuleLoaded(model, "expires_module", ServerLevelNo), c.result) << c.what;
    }
}

TEST(ModulePresence, EnsureModuleLoadedAsksNothingWhenLoaded)
{
    TempProgramFolder home;
    ConfigFile model;
    test::LoadModel(home, model, kModules);
    ScriptedPrompt prompt({});
    ScriptedModulesDialog dialog({});
    EXPECT_TRUE(EnsureModuleLoaded(model, "Status_Module", ServerLevelNo, dialog, prompt));
    EXPECT_TRUE(prompt.asked.empty());
    EXPECT_EQ(dialog.shown, 0);
}

}  // namespace
}  // namespace corvale::module_presence_test
