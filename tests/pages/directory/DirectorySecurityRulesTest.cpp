#include "support/ModelTestKit.h"
#include "frame/ValueStore.h"
#include "pages/directory/DirectorySecurityRules.h"

namespace corvale::test::directory_security_rules_test {
namespace {

using namespace security;

// The hosts the page shows for a scope: those of the lines its store reads.
std::string HostsOfScope(ConfigFile& model, const std::string& name, std::int32_t scope)
{
    return HostsOfLines(ScopeValues(model, scope).OwnLines(name));
}

TEST(DirectorySecurityRules, WizardStartsFromTheAllowListThenTheDenyList)
{
    struct Case {
        const char* allow;
        const char* deny;
        const char* order;
        HostMode mode;
        std::vector<std::string> hosts;
    };
    const Case cases[] = {
        {"10.0.0.1 example.test", "ALL", "", HostMode::OnlyListed, {"10.0.0.1", "example.test"}},
        {"ALL", "10.0.0.1 10.0.0.2", "", HostMode::AllExceptListed, {"10.0.0.1", "10.0.0.2"}},
        {" all ", "", "", HostMode::AllExceptListed, {}},
        {"", "", "", HostMode::AllExceptListed, {}},
        // Nobody may enter: shown as the empty list of those who may.
        {"", "All", "allow,deny", HostMode::OnlyListed, {}},
        {"", "all", "", HostMode::OnlyListed, {}},
        {"all", "all", "Allow,Deny", HostMode::OnlyListed, {}},
        {"all", "all", "Deny,Allow", HostMode::AllExceptListed, {}},
        {"all", "all", "mutual-failure", HostMode::OnlyListed, {}},
        // Runs of blanks give no empty host.
        {"  a   b ", "", "", HostMode::OnlyListed, {"a", "b"}},
    };
    for (const Case& c : cases) {
        const WizardStart start = StartOfWizard(c.allow, c.deny, c.order);
        EXPECT_EQ(start.mode, c.mode) << c.allow << " / " << c.deny;
        EXPECT_EQ(start.hosts, c.hosts) << c.allow << " / " << c.deny;
    }
}

// What Apache does beside what the wizard opens on, for each Order Apache
// reads (none is Deny,Allow) and each kind of box: said only where the two
// differ.
TEST(DirectorySecurityRules, TheWizardStartIsSaidWhereApacheDoesNotHoldToIt)
{
    struct Case {
        const char* allow;
        const char* deny;
        const char* order;
        const char* does;  // in what is said; empty: nothing said
    };
    const Case cases[] = {
        {"a", "all", "", ""},
        {"a", "all", "Deny,Allow", ""},
        {"a", "", "Allow,Deny", ""},
        {"a", "", "mutual-failure", ""},
        {"a", "", "", "under Apache's default Order Deny,Allow it lets every host in."},
        {"a", "all", "Allow,Deny", "under Order Allow,Deny it lets no host in."},
        {"a", "all", "\"Mutual-failure\"", "under Order Mutual-failure it lets no host in."},
        {"a", "b", "Deny,Allow", "it lets every host in except those Deny names and the list does not."},
        {"a", "b", "Allow,Deny",
         "Apache holds to this list only where Deny names none of it: under Order Allow,Deny it refuses every host "
         "Deny names, listed or not."},
        {"all", "b", "Allow,Deny", ""},
        {"", "b", "", ""},
        {"all", "b", "", "it lets every host in."},
        {"", "b", "Allow,Deny", "it lets no host in."},
        {"", "", "", ""},
        {"", "all", "", ""},
        {"all", "all", "Mutual-failure", ""},
        {"", "", "Allow,Deny", "it lets no host in."},
        // An Order Apache does not read: nothing to say.
        {"a", "", "Allow Deny", ""},
    };
    for (const Case& c : cases) {
        const std::string said = WizardStartNotHeld(c.allow, c.deny, c.order, StartOfWizard(c.allow, c.deny, c.order));
        if (!*c.does)
            EXPECT_EQ(said, "") << c.allow << " / " << c.deny << " / " << c.order;
        else
            EXPECT_NE(said.find(c.does), std::string::npos) << c.allow << " / " << c.deny << " / " << c.order << ": "
                                                            << said;
    }
}

TEST(DirectorySecurityRules, EachModeGetsTheOrderThatGivesItsAccess)
{
    const HostAccess only = AccessOfWizard(HostMode::OnlyListed, {"127.0.0.1", " ", "10.1.0.0/16"});
    EXPECT_EQ(only.allow, "127.0.0.1 10.1.0.0/16");
    EXPECT_EQ(only.deny, "ALL");
    EXPECT_EQ(only.order, "Deny,Allow");
    const HostAccess except = AccessOfWizard(HostMode::AllExceptListed, {"127.0.0.2"});
    EXPECT_EQ(except.allow, "ALL");
    EXPECT_EQ(except.deny, "127.0.0.2");
    EXPECT_EQ(except.order, "Allow,Deny");
    EXPECT_EQ(AccessOfWizard(HostMode::OnlyListed, {}).allow, "");
    // A host that ended its line in a quote never closed is read apart from
    // one added after it; a lone quote, which no word before another reads
    // as, stays as it stands for the box to refuse.
    EXPECT_EQ(AccessOfWizard(HostMode::OnlyListed, {"a", "\"b c", "d"}).allow, "a \"b c\" d");
    EXPECT_EQ(AccessOfWizard(HostMode::AllExceptListed, {"a", "\"", "d"}).deny, "a \" d");
}

class HostLines : public ::testing::Test {
protected:
    void SetUp() override
    {
        LoadModel(home, model,
                  Crlf({"<Directory /d>", "Allow from a b", "Deny from all", "allow from c", "Allow", "Allow from",
                        "Allow from d", "</Directory>"}));
    }
    std::vector<std::string> Texts(const std::string& name)
    {
        std::vector<std::string> texts;
        for (const Directive* line : model.GetAllMatchingSubDirectives(name, scope))
            texts.push_back(line->DirectiveString());
        return texts;
    }
    TempProgramFolder home;
    ConfigFile model;
    std::int32_t scope = 1;
};

TEST_F(HostLines, EveryLineCountsAndAWriteLeavesOneLine)
{
    EXPECT_EQ(HostsOfScope(model, "Allow", scope), "a b c d");
    // A line that ended in a quote never closed, with a later line's hosts
    // after it, is shown so that Apache reads the two apart.
    EXPECT_EQ(WriteHosts(model, "Allow", "a \"b", scope), UpdateDone);
    ASSERT_EQ(model.SaveAsNewDirective("Allow", "from c", scope), SaveNewDone);
    EXPECT_EQ(HostsOfScope(model, "Allow", scope), "a b c");
    EXPECT_EQ(WriteHosts(model, "Allow", "x\r\ny", scope), UpdateDone);
    EXPECT_EQ(Texts("Allow"), std::vector<std::string>{"Allow From x y"});
    EXPECT_EQ(Texts("Deny"), std::vector<std::string>{"Deny from all"});
    EXPECT_EQ(WriteHosts(model, "Allow", "  ", scope), UpdateDone);
    EXPECT_TRUE(Texts("Allow").empty());
}

// Every word of every line from the one given on, each as stored; the lines'
// parameters are longer than a string holds without memory of its own.
TEST(DirectorySecurityRules, StoredWordsAreEveryWordOfEveryLineAsStored)
{
    TempProgramFolder home;
    ConfigFile model;
    LoadModel(home, model,
              Crlf({"<Directory /d>", "Allow from 10.0.0.1 192.168.0.0/16 host.example.com",
                    "Allow from \"a quoted host\" 172.16.0.0/12", "Require user alice \"bob smith\" carol",
                    "</Directory>"}));
    const ScopeValues scope(model, 1);
    EXPECT_EQ(StoredWords(scope.OwnLines("Allow"), 2),
              (std::vector<std::string>{"10.0.0.1", "192.168.0.0/16", "host.example.com", "\"a quoted host\"",
                                        "172.16.0.0/12"}));
    EXPECT_EQ(StoredWords(scope.OwnLines("Require"), 2),
              (std::vector<std::string>{"alice", "\"bob smith\"", "carol"}));
}

// A <Limit> section opens no scope in the model: its lines restrict only its
// methods, so they are neither shown as the scope's hosts nor written over.
TEST(DirectorySecurityRules, HostLinesOfALimitSectionAreNotTheScopes)
{
    TempProgramFolder home;
    ConfigFile model;
    LoadModel(home, model,
              Crlf({"<Directory /d>", "<Limit PUT DELETE>", "Deny from all", "Allow from e", "</Limit>",
                    "Allow from all", "<LimitExcept GET>", "<Limit POST>", "Allow from f", "</Limit>", "Deny from g",
                    "</LimitExcept>", "</Directory>"}));
    const std::int32_t scope = 1;
    EXPECT_EQ(HostsOfScope(model, "Allow", scope), "all");
    EXPECT_EQ(HostsOfScope(model, "Deny", scope), "");
    EXPECT_EQ(WriteHosts(model, "Deny", "all", scope), UpdateDone);
    EXPECT_EQ(WriteHosts(model, "Allow", "127.0.0.1", scope), UpdateDone);
    std::vector<std::string> texts;
    for (const Directive* line : model.GetAllMatchingSubDirectives("Deny", scope))
        texts.push_back(line->DirectiveString());
    for (const Directive* line : model.GetAllMatchingSubDirectives("Allow", scope))
        texts.push_back(line->DirectiveString());
    // A new line of the scope goes before its first section, out of the Limits.
    EXPECT_EQ(texts, (std::vector<std::string>{"Deny From all", "Deny from all", "Deny from g", "Allow from e",
                                               "Allow From 127.0.0.1", "Allow from f"}));
    EXPECT_EQ(WriteHosts(model, "Allow", "", scope), UpdateDone);
    EXPECT_EQ(HostsOfScope(model, "Allow", scope), "");
    EXPECT_EQ(model.GetAllMatchingSubDirectives("Allow", scope).size(), 2u);
}

TEST(DirectorySecurityRules, OptionsKeepEveryParameterUnlessTheLineSaysAllAlone)
{
    TempProgramFolder home;
    ConfigFile model;
    LoadModel(home, model,
              Crlf({"Options all", "<Directory /a>", "Options All -Indexes", "</Directory>", "<Directory /b>",
                    "Options +Indexes FollowSymLinks None", "</Directory>"}));
    const OptionsState all = OptionsOfLine(model.FindSubDirective("Options", ServerLevelNo));
    EXPECT_EQ(all.choice, OptionsState::Choice::All);
    EXPECT_EQ(OptionsValue(all), "All");
    const OptionsState mixed = OptionsOfLine(model.FindSubDirective("Options", 2));
    EXPECT_EQ(mixed.choice, OptionsState::Choice::Specified);
    EXPECT_EQ(OptionsValue(mixed), "All -Indexes");
    EXPECT_EQ(OptionsValue(OptionsOfLine(model.FindSubDirective("Options", 5))), "+Indexes FollowSymLinks None");
    EXPECT_EQ(OptionsOfLine(nullptr).choice, OptionsState::Choice::None);
    EXPECT_EQ(OptionsValue(OptionsState{}), "");
}

TEST(DirectorySecurityRules, OptionRowsJoinAndSplitTheirPrefix)
{
    EXPECT_EQ(OptionRow("+", "MultiViews"), "+MultiViews");
    EXPECT_EQ(OptionRow(" ", "MultiViews"), "MultiViews");
    EXPECT_EQ(OptionRow("", " ExecCGI "), "ExecCGI");
    const std::pair<const char*, OptionParts> splits[] = {
        {"-ExecCGI", {"-", "ExecCGI"}}, {" +Includes ", {"+", "Includes"}}, {"None", {"", "None"}}, {"", {"", ""}}};
    for (const auto& [row, parts] : splits) {
        EXPECT_EQ(SplitOptionRow(row).merge, parts.merge) << row;
        EXPECT_EQ(SplitOptionRow(row).option, parts.option) << row;
    }
}

TEST(DirectorySecurityRules, OverrideGroupsTheListCannotShowAreKeptAfterIt)
{
    TempProgramFolder home;
    ConfigFile model;
    LoadModel(home, model, Crlf({"AllowOverride limit AuthConfig Indexes Options=FollowSymLinks indexes"}));
    const OverrideList list = OverrideListOf(model.FindSubDirective("AllowOverride", ServerLevelNo));
    EXPECT_EQ(list.items, (std::vector<std::string>{"All", "None", "AuthConfig", "Limit", "FileInfo", "Indexes",
                                                     "Options=FollowSymLinks"}));
    EXPECT_EQ(OverrideValue(list), "AuthConfig Limit Indexes Options=FollowSymLinks");
    OverrideList none = OverrideListOf(nullptr);
    EXPECT_EQ(OverrideValue(none), "");
    none.selected[1] = true;
    EXPECT_EQ(OverrideValue(none), "None");
    // A group in quotes, closed or never closed, is the group Apache reads:
    // "None" among others would take back what they allow.
    ConfigFile quoted;
    LoadModel(home, quoted, Crlf({"AllowOverride \"AuthConfig\" \"None"}));
    const OverrideList read = OverrideListOf(quoted.FindSubDirective("AllowOverride", ServerLevelNo));
    EXPECT_EQ(read.items, OverrideGroups());
    EXPECT_EQ(read.selected, (std::vector<bool>{false, true, true, false, false}));
}

TEST(DirectorySecurityRules, ServerHandlersAreOfferedOnceEach)
{
    TempProgramFolder home;
    ConfigFile model;
    LoadModel(home, model,
              Crlf({"AddHandler cgi-script .cgi", "AddHandler my-handler .my", "AddHandler MY-HANDLER .m2",
                    "AddHandler", "<Directory /d>", "AddHandler inner .in", "</Directory>"}));
    EXPECT_EQ(ServerHandlerNames(model, BuiltInHandlers()), std::vector<std::string>{"my-handler"});
}

}  // namespace
}  // namespace corvale::test::directory_security_rules_test
