// Words the Directory Security page shows of stored lines, as Apache read
// them or as they stand, edited and typed back: what Apache reads of the
// lines is kept, or the Apply is refused and writes nothing.

#include "DirectoryPagesKit.h"

#include "support/ApacheReads.h"

namespace corvale::test::directory_security_words_test {
namespace {

class DirectorySecurityWordsTest : public SecurityPageFixture {
protected:
    // Each test writes the sections it reads.
    void SetUp() override { Install(Crlf({"<Directory \"/x\">", "</Directory>"})); }
};

// Deny lines whose hosts the box shows as they stand, where Apache reads
// its text otherwise (a lone quote before another host): the wizard lists
// the hosts one by one. OK on them writes nothing; moved to Allow, they are
// refused at the Apply, which writes nothing, rather than written as the one
// host Apache would read of the box.
TEST_F(DirectorySecurityWordsTest, TheWizardListsTheHostsABoxShowsAsTheyStand)
{
    home.InstallWorkingCopy("Alpha", Crlf({"<Directory \"/x\">", "Deny From \"2", "Deny From '",
                                           "Deny From \\\"\"", "</Directory>"}));
    const std::string stored = WorkingCopy();
    DirectorySecurityPage* page = OpenOn("<Directory \"/x\"");
    ASSERT_NE(page, nullptr);
    const std::vector<std::string> listed{"2", "'", "\\\"\""};
    for (const security::HostMode mode : {security::HostMode::AllExceptListed, security::HostMode::OnlyListed}) {
        SCOPED_TRACE(mode == security::HostMode::OnlyListed ? "moved to Allow" : "OK as listed");
        modals.Then([&](QDialog& dialog) {
            HostAccessWizard& wizard = WizardOf(dialog);
            EXPECT_EQ(wizard.Hosts(), listed);
            Click(wizard, mode == security::HostMode::OnlyListed ? "OptAllow" : "OptDeny");
            Click(wizard, "cmdOk");
        });
        Click(*page, "CmdWizard");
        messages.asked.clear();
        Apply();
        ASSERT_EQ(messages.asked.size(), mode == security::HostMode::OnlyListed ? 1u : 0u);
        if (!messages.asked.empty()) {
            EXPECT_NE(messages.asked[0].text.find("opening quote is not closed"), std::string::npos)
                << messages.asked[0].text;
        }
        EXPECT_EQ(WorkingCopy(), stored);
    }
}

// A word whose quote never closes ended its line, where Apache read it to
// that end. Given a word after it (an option added, hosts of a later line,
// a host the wizard adds) it is written so that Apache reads the two apart:
// the site is served to 127.0.0.1. Only 1.3 of the shared builds holds the
// host lines' module; both take Options.
TEST_F(DirectorySecurityWordsTest, AWordThatEndedItsLineInAnOpenQuoteIsReadApartFromTheNext)
{
    if (const std::string why = SharedApacheMissing(); !why.empty())
        GTEST_SKIP() << why;
    struct Case {
        const char* name;
        std::vector<std::string> section;  // the lines of <Location />
        std::function<void(DirectorySecurityPage&)> edit;
        const char* key;
        std::string written;
        std::vector<std::string> versions;
    };
    const std::vector<std::string> denied{"Order Deny,Allow", "Deny from all"};
    auto with = [](std::vector<std::string> lines, const std::vector<std::string>& more) {
        lines.insert(lines.end(), more.begin(), more.end());
        return lines;
    };
    const Case cases[] = {
        {"an option added after it",
         {"Options Indexes \"FollowSymLinks"},
         [&](DirectorySecurityPage& page) { AddOption(page, "ExecCGI"); },
         "Options",
         "Options Indexes FollowSymLinks ExecCGI",
         kOldApacheVersions},
        {"the hosts of a later line after it, the first host removed",
         with(denied, {"Allow from 10.9.9.9 \"127.0.0.2", "Allow from 127.0.0.1"}),
         [](DirectorySecurityPage& page) {
             const std::string shown = TextOf(page, "txtAllow");
             ASSERT_EQ(shown.rfind("10.9.9.9 ", 0), 0u) << shown;
             TypeIn(page, "txtAllow", QString::fromStdString(shown.substr(9)));
         },
         "Allow",
         "Allow From 127.0.0.2 127.0.0.1",
         {"1.3"}},
        {"a host the wizard adds after it",
         with(denied, {"Allow from 10.9.9.9 \"127.0.0.2"}),
         [&](DirectorySecurityPage& page) {
             modals.Then([](QDialog& dialog) {
                 std::vector<std::string> hosts = WizardOf(dialog).Hosts();
                 hosts.push_back("127.0.0.1");
                 SetWizard(security::HostMode::OnlyListed, hosts)(dialog);
             });
             Click(page, "CmdWizard");
         },
         "Allow",
         "Allow From 10.9.9.9 127.0.0.2 127.0.0.1",
         {"1.3"}},
        {"a name typed after its kind",
         {"Require \"valid-user"},
         [](DirectorySecurityPage& page) { TypeIn(page, "txtRequireFields", "alice"); },
         "Require",
         "Require valid-user alice",
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> file{"<Location />"};
        file.insert(file.end(), c.section.begin(), c.section.end());
        file.push_back("</Location>");
        home.InstallWorkingCopy("Alpha", CrlfLines(file));
        DirectorySecurityPage* page = OpenOn("<Location");
        ASSERT_NE(page, nullptr);
        c.edit(*page);
        Apply();
        EXPECT_EQ(Lines(c.key), std::vector<std::string>{c.written});
        std::vector<std::string> served{"<Location />"};
        for (const char* key : {"Options", "Order", "Deny", "Allow"})
            for (const std::string& line : Lines(key))
                served.push_back(line);
        served.push_back("</Location>");
        for (const std::string& version : c.versions) {
            const std::vector<ServedPage> pages =
                ServeWithOldApache(version, CrlfLines(served), {{"index.html", "served"}}, {"/index.html"});
            ASSERT_EQ(pages.size(), 1u) << version;
            EXPECT_EQ(pages[0].status, 200) << version;
        }
        sheet->close();
        Pump();
    }
}

// The hosts of two Allow lines (and the names of a Require line) edited in
// one box: every stored word keeps what Apache read, each word written apart
// (asked of 1.3 and 2.0), or the Apply is refused with why, nothing written
// and the box as typed. A word read to the end of its line cannot have
// another after it; a control character inside quotes is not written. A
// host that ended its line in a quote never closed shows closed once a later
// line's hosts follow it ("a b\"" for "a b\", both read a b"): left as shown
// it keeps what Apache reads; a box typed back as it showed writes nothing.
TEST_F(DirectorySecurityWordsTest, StoredWordsKeepWhatApacheReadOrTheEditIsRefused)
{
    struct Case {
        const char* name;
        std::vector<std::string> section;  // the lines of <Directory "/x">
        const char* box;
        std::function<std::string(const std::string&)> edit;  // the box's new text from what it shows
        const char* refusal;                                  // in the message; empty: written
        std::vector<std::string> lines;                       // of the box's directive, when written
        std::vector<std::string> read;                        // the words Apache reads after the first
    };
    const auto before = [](const char* typed) { return [typed](const std::string& shown) { return typed + shown; }; };
    const auto after = [](const char* typed) { return [typed](const std::string& shown) { return shown + typed; }; };
    const std::string readToTheEnd = "is read by Apache to the end of its line";
    const std::string controlInside = "holds a control character (shown as ?) inside its quotes";
    const auto same = [](const std::string& shown) { return shown; };
    const std::vector<std::string> shownClosed{"Deny from \"a b\\\"", "Deny from c"};
    const std::vector<std::string> tabShownClosed{"Deny from \"a\vb\\\"", "Deny from c"};
    // No host with another after it reads as a lone quote does: the box
    // shows it as it stands ("2 ' \\\"\""), which Apache reads as "2" and one
    // host to the end; typed back as shown, the three lines stay.
    const std::vector<std::string> shownAsStored{"Deny From \"2", "Deny From '", "Deny From \\\"\""};
    // A CR inside quotes, kept where Apache keeps it.
    const std::vector<std::string> crInside{"Deny from \"a\rb\"", "Deny from c"};
    const Case cases[] = {
        {"a host read to the end of its line, one typed before",
         {"Allow from \"a b\\\\", "Allow from c"}, "txtAllow", before("x "), readToTheEnd.c_str(), {}, {}},
        {"a host read to the end of its line, one typed after",
         {"Allow from \"a b\\\\", "Allow from c"}, "txtAllow", after(" n"), readToTheEnd.c_str(), {}, {}},
        {"a host read to the end of its line, taken out",
         {"Allow from \"a b\\\\", "Allow from c"}, "txtAllow", [](const std::string&) { return "x c"; }, "",
         {"Allow From x c"}, {"From", "x", "c"}},
        {"a host in quotes with a blank, one typed before",
         {"Allow from \"a b\"", "Allow from c"}, "txtAllow", before("x "), "",
         {"Allow From x \"a b\" c"}, {"From", "x", "a b", "c"}},
        {"a host with a vertical tab inside its quotes", {"Deny from \"a\vb\"", "Deny from c"}, "txtDeny",
         after(" n"), controlInside.c_str(), {}, {}},
        {"a vertical tab typed between hosts", {"Deny from c"}, "txtDeny", after("\vn"), "", {"Deny From c n"},
         {"From", "c", "n"}},
        {"a name with a vertical tab inside its quotes", {"Require user \"a\vb\" c"}, "txtRequireFields",
         after(" n"), controlInside.c_str(), {}, {}},
        {"a name read to the end of its line, one typed after", {"Require user \"a b\\\\"}, "txtRequireFields",
         after(" n"), readToTheEnd.c_str(), {}, {}},
        {"a name read to the end of its line, one typed before, so that it ends the line still",
         {"Require user \"a b\\\\"}, "txtRequireFields", before("x "), "", {"Require user x \"a b\\\\"},
         {"user", "x", "a b\\"}},
        {"a host shown closed, one typed after", shownClosed, "txtDeny", after(" d"), "",
         {"Deny From \"a b\\\"\" c d"}, {"From", "a b\"", "c", "d"}},
        {"a host shown closed, one typed before", shownClosed, "txtDeny", before("d "), "",
         {"Deny From d \"a b\\\"\" c"}, {"From", "d", "a b\"", "c"}},
        {"a host shown closed, the next taken out", shownClosed, "txtDeny",
         [](const std::string& shown) { return shown.substr(0, shown.size() - 2); }, "", {"Deny From \"a b\\\"\""},
         {"From", "a b\""}},
        {"a host shown closed, the box typed back as shown", shownClosed, "txtDeny", same, "", shownClosed, {}},
        {"a host with a vertical tab shown closed, the box typed back as shown", tabShownClosed, "txtDeny", same,
         "", tabShownClosed, {}},
        {"a host with a vertical tab shown closed, one typed after", tabShownClosed, "txtDeny", after(" d"),
         "In the Deny lines, \"a?b\\\"\" holds a control character (shown as ?)", {}, {}},
        {"hosts shown as stored, the box typed back as shown", shownAsStored, "txtDeny", same, "", shownAsStored, {}},
        {"hosts shown as stored, the box typed back with blanks around", shownAsStored, "txtDeny",
         [](const std::string& shown) { return "  " + shown + " "; }, "", shownAsStored, {}},
        {"hosts shown as stored, one typed after", shownAsStored, "txtDeny", after(" d"), readToTheEnd.c_str(), {},
         {}},
        {"hosts shown as stored, the lone quote taken out", shownAsStored, "txtDeny",
         [](const std::string&) { return "2 \\\"\""; }, "", {"Deny From 2 \\\"\""}, {"From", "2", "\\\"\""}},
        {"a host with a CR inside its quotes, the box typed back as shown", crInside, "txtDeny", same, "", crInside,
         {}},
        {"a name with a CR inside its quotes, the box typed back as shown", {"Require user \"a\rb\" c"},
         "txtRequireFields", same, "", {"Require user \"a\rb\" c"}, {}},
    };
    std::vector<WrittenValue> readings;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> file{"<Directory \"/x\">"};
        file.insert(file.end(), c.section.begin(), c.section.end());
        file.push_back("</Directory>");
        home.InstallWorkingCopy("Alpha", CrlfLines(file));
        const std::string stored = WorkingCopy();
        DirectorySecurityPage* page = OpenOn("<Directory \"/x\"");
        ASSERT_NE(page, nullptr);
        const std::string typed = c.edit(TextOf(*page, c.box));
        // Emptied first, so that a box typed back as it showed counts as edited.
        TypeIn(*page, c.box, "");
        TypeIn(*page, c.box, QString::fromStdString(typed));
        TypeIn(*page, "cmbSatisfy", "all");
        messages.asked.clear();
        Apply();
        const std::string key = c.section.front().substr(0, c.section.front().find(' '));
        if (*c.refusal) {
            ASSERT_EQ(messages.asked.size(), 1u);
            EXPECT_NE(messages.asked[0].text.find(c.refusal), std::string::npos) << messages.asked[0].text;
            EXPECT_NE(messages.asked[0].text.find("the " + key + " line"), std::string::npos)
                << messages.asked[0].text;
            EXPECT_EQ(WorkingCopy(), stored);
            EXPECT_EQ(TextOf(*page, c.box), typed);
        } else {
            EXPECT_TRUE(messages.asked.empty());
            EXPECT_EQ(Line("Satisfy"), "Satisfy all");
            ASSERT_EQ(Lines(key), c.lines);
            // Lines left as they stood are not asked again.
            if (!c.read.empty()) {
                const std::string params = c.lines.front().substr(key.size() + 1);
                const std::vector<std::string_view> words = ConfigWords(params);
                ASSERT_EQ(words.size(), c.read.size()) << params;
                for (std::size_t i = 0; i < words.size(); ++i)
                    readings.push_back({typed, std::string(words[i]), c.read[i]});
            }
        }
        sheet->close();
        Pump();
    }
    if (SharedApacheMissing().empty())
        ExpectOldApacheReads(readings);
}

// A lone quote that ended the line reads as no word at all: nothing written
// before another word reads so, and the Apply is refused with why, the
// file left as it is.
TEST_F(DirectorySecurityWordsTest, AnOptionNoWordCanStandForBeforeAnotherIsRefused)
{
    home.InstallWorkingCopy("Alpha", Crlf({"<Location />", "Options Indexes \"", "</Location>"}));
    const std::string before = WorkingCopy();
    DirectorySecurityPage* page = OpenOn("<Location");
    ASSERT_NE(page, nullptr);
    AddOption(*page, "ExecCGI");
    Apply();
    ASSERT_EQ(messages.asked.size(), 1u);
    EXPECT_EQ(messages.asked[0].text.rfind(MisquotedValue("\"", MisquotedValue::Where::Row).what(), 0), 0u)
        << messages.asked[0].text;
    EXPECT_EQ(WorkingCopy(), before);
}

}  // namespace
}  // namespace corvale::test::directory_security_words_test
