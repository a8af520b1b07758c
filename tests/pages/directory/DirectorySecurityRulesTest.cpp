#include "support/ModelTestKit.h"
#include "support/ApacheReads.h"
#include "frame/ValueStore.h"
#include "pages/directory/DirectorySecurityRules.h"

#include <random>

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

// A host of an Allow or Deny line, how 1.3 and 2.0 take it, and the reason
// given where it is refused.
struct HostCase {
    std::string host;
    // "" taken by both and read alike; "apart" taken by both but read as
    // different addresses; "1.3" or "2.0" refused by that one alone; "both".
    const char* refusedBy;
    const char* why;  // in the reason given
};

// Each host is refused with why where 1.3 or 2.0 refuses it or the two read
// it apart, and taken otherwise; the label is judged by the real 1.3 (httpd
// -t of a line naming it) and 2.0's address reader.
void ExpectRefusedAsApacheRefuses(const std::vector<HostCase>& cases)
{
    for (const HostCase& c : cases) {
        const std::string why = HostRefusal(c.host);
        EXPECT_EQ(why.empty(), std::string(c.refusedBy).empty()) << c.host << ": " << why;
        EXPECT_NE(why.find(c.why), std::string::npos) << c.host << ": " << why;
    }
    if (const std::string missing = SharedApacheMissing(); !missing.empty())
        GTEST_SKIP() << missing;
    TempProgramFolder folder;
    std::vector<std::string> files;
    std::vector<std::string> hosts;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        files.push_back(folder.PathOf("host" + std::to_string(i) + ".conf"));
        folder.Write("host" + std::to_string(i) + ".conf",
                     CrlfLines({"<Directory /x>", "Allow from " + cases[i].host, "</Directory>"}));
        hosts.push_back(cases[i].host);
    }
    const std::map<std::size_t, std::string> refused = FilesRefusedByOldApache("1.3", files);
    const std::vector<std::string> refusedBy20 = HostsRefusedByApache20(hosts);
    ASSERT_EQ(refusedBy20.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const std::string by = cases[i].refusedBy;
        EXPECT_EQ(refused.count(i) == 1, by == "1.3" || by == "both")
            << cases[i].host << (refused.count(i) ? ": " + refused.at(i) : ": taken by 1.3");
        EXPECT_EQ(!refusedBy20[i].empty(), by == "2.0" || by == "both")
            << cases[i].host << (refusedBy20[i].empty() ? ": taken by 2.0" : ": " + refusedBy20[i]);
    }
}

TEST(DirectorySecurityRules, AHostApacheRefusesIsRefusedWithWhy)
{
    ExpectRefusedAsApacheRefuses({
        {"1.2.3.4", "", ""},
        {"255.255.255.255", "", ""},
        {"10", "", ""},
        {"10.1", "", ""},
        {"10.1.", "", ""},
        {"10.", "", ""},
        {"0001.2.3.4", "", ""},
        {"10.1.0.0/16", "", ""},
        {"10.0.0.0/08", "", ""},
        {"10.0.0.0/32", "", ""},
        {"10.1.0.0/255.255.0.0", "", ""},
        {"10.0.0.0/0.0.0.0", "", ""},
        {"example.test", "", ""},
        {"1.2.3.4a", "", ""},
        {"0x10.1.2.3", "", ""},
        {"ALL", "", ""},
        {"env=let_in", "", ""},
        {"ENV=a/b", "", ""},
        {"fe80::1", "", ""},
        {"300.1.2.3", "both", "from 0 to 255"},
        {"256.0.0.0", "both", "from 0 to 255"},
        {"1.2.3.4.5", "both", "at most four numbers"},
        {"1..2", "both", "single dots"},
        {"300.1.2.3/40", "both", "from 0 to 255"},
        {"10.0.0.0/33", "both", "from 1 to 32"},
        {"10.0.0.0/0", "both", "from 1 to 32"},
        {"10.0.0.0/", "both", "from 1 to 32"},
        {"10.0.0.0/-1", "both", "from 1 to 32"},
        {"10.0.0.0/8a", "both", "from 1 to 32"},
        {"/8", "both", "a name is no address"},
        {"example.test/8", "both", "a name is no address"},
        {"1.2.3.4/8/9", "both", "from 1 to 32"},
        {"10.1./8", "both", "in full"},
        {"08.0.0.0/8", "1.3", "leading zero"},
        {"255.255.255.255/8", "1.3", "255.255.255.255"},
        {"10.0.0.0/255.255.255.255", "1.3", "255.255.255.255"},
        {"10.0.0.0/255.255.255.256", "both", "from 0 to 255"},
        {"::1/128", "1.3", "IPv6"},
        {".1.2", "2.0", "single dots"},
        {"10.1/8", "2.0", "in full"},
        {"10.0.0.0/255.0", "2.0", "in full"},
        {"010.0.0.0/8", "apart", "leading zero"},
        {"00000000000000010", "2.0", "15 characters"},
        {"1:2", "2.0", "IPv6"},
    });
}

// 1.3 reads a word with a colon (and no mask) as a name; 2.0 as an IPv6
// address, by a reader of its own, and refuses one that stands for an IPv4
// address.
TEST(DirectorySecurityRules, AWordWithAColonIsTakenWhereApache20ReadsAnIpv6Address)
{
    ExpectRefusedAsApacheRefuses({
        {"::ffff:0:0", "2.0", "IPv4-mapped"},
        {"::ffff:10.0.0.1", "2.0", "IPv4-mapped"},
        {"::FFFF:a:1", "2.0", "IPv4-mapped"},
        {"0:0:0:0:0:ffff:1.2.3.4", "2.0", "IPv4-mapped"},
        {"0::ffff:1:2", "2.0", "IPv4-mapped"},
        {"::ffff:0:0:0", "", ""},
        {"::fffe:0:0", "", ""},
        {"::1.2.3.4", "", ""},
        {"00001::", "", ""},
        {"1::2:", "", ""},
        {"::01.2.3.4", "", ""},
        {"fffff::", "2.0", "IPv6"},
        {"1:2:3:4:5:6:7:8:9", "2.0", "IPv6"},
        {"fe80::1%eth0", "2.0", "IPv6"},
        {"::1.2.3", "2.0", "IPv6"},
        {"1::2::3", "2.0", "IPv6"},
        {":1::", "2.0", "IPv6"},
        {"::ffff:1:2/96", "both", "IPv6"},
    });
}

// Both read a full address of four numbers however long it is written;
// 2.0's limit of 15 characters holds only for an address of fewer numbers or
// one that ends in a dot. Before a mask and as one, a number with a leading
// zero is read alike only up to 7.
TEST(DirectorySecurityRules, AFullAddressIsTakenHoweverLong)
{
    ExpectRefusedAsApacheRefuses({
        {"01.0002.0003.0004", "", ""},
        {"0000000001.2.3.4", "", ""},
        {"1.2.3.00000000004", "", ""},
        {"000255.000255.000255.000255", "", ""},
        {"0000000000010.1", "", ""},
        {"01.0002.0003.0004.", "2.0", "15 characters"},
        {"0000000000000001", "2.0", "15 characters"},
        {"0001.0002.0003.0256", "both", "from 0 to 255"},
        {"01.2.3.4.5.6.7.8", "both", "at most four numbers"},
        {"01.0002.0003.0004/8", "", ""},
        {"0000000001.2.3.4/255.255.255.0", "", ""},
        {"1.2.3.4/255.255.255.000", "", ""},
        {"01.0002.0003.0010/8", "apart", "leading zero"},
        {"1.2.3.4/0255.255.0.0", "apart", "leading zero"},
        {"09.0.0.0/8", "1.3", "leading zero"},
    });
}

// Words made of the pieces addresses are written with (the same each run),
// asked of 2.0's reader: without a mask (where 1.3 takes what 2.0 takes) a
// word is taken exactly where 2.0 takes it; with one, only where 2.0 does.
TEST(DirectorySecurityRules, AHostIsTakenOnlyWhereApache20ReadsIt)
{
    if (const std::string missing = SharedApacheMissing(); !missing.empty())
        GTEST_SKIP() << missing;
    const std::vector<std::vector<std::string>> pieces{
        {"", "::", "::ffff:", "0::ffff:", "0:0:0:0:0:ffff:", "::FFFF:", "::fffe:", ":", "1::"},
        {"0", "1", "ffff", "FFFF", "00001", "a", "0000", "", "fffff", "g"},
        {"", "1.2.3.4", "0.0.0.0", "01.2.3.4", "256.1.1.1", "1.2.3", "1.2.3.4.", ":", "::"},
        {"0", "1", "255", "256", "007", "010", "0000000000", "00255", ""},
        {"", "", "", "/", "/8", "/32", "/0", "/255.255.0.0", "/0255.0.0.0", "/1."},
    };
    std::mt19937 random(83);
    const auto any = [&random](const std::vector<std::string>& choices) { return choices[random() % choices.size()]; };
    std::vector<std::string> hosts;
    for (int i = 0; i < 4000; ++i) {
        std::string host;
        if (i % 2 == 0) {
            host = any(pieces[0]);
            for (std::size_t groups = random() % 7; groups > 0; --groups)
                host += any(pieces[1]) + (random() % 8 == 0 ? "::" : ":");
            host += any(pieces[2]);
        } else {
            for (std::size_t numbers = 1 + random() % 4 + random() % 2; numbers > 0; --numbers)
                host += any(pieces[3]) + (numbers > 1 || random() % 4 == 0 ? "." : "");
            host += any(pieces[4]);
        }
        hosts.push_back(host);
    }
    const std::vector<std::string> refusedBy20 = HostsRefusedByApache20(hosts);
    ASSERT_EQ(refusedBy20.size(), hosts.size());
    std::size_t taken[2] = {};
    std::size_t mapped = 0;
    for (std::size_t i = 0; i < hosts.size(); ++i) {
        const std::string why = HostRefusal(hosts[i]);
        taken[i % 2] += why.empty();
        mapped += why.find("IPv4-mapped") != std::string::npos;
        if (hosts[i].find('/') == std::string::npos) {
            EXPECT_EQ(why.empty(), refusedBy20[i].empty()) << hosts[i] << ": " << why << refusedBy20[i];
        } else if (why.empty()) {
            EXPECT_EQ(refusedBy20[i], "") << hosts[i];
        }
    }
    // Enough of each to tell, of either shape.
    const std::size_t some = hosts.size() / 100;
    for (const std::size_t count : taken) {
        EXPECT_GT(count, some);
        EXPECT_LT(count, hosts.size() / 2 - some);
    }
    EXPECT_GT(mapped, some);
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
