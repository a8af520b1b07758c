#include "DirectoryPagesKit.h"
#include "support/OneWordRows.h"

#include "support/ApacheReads.h"
#include "support/ModelTestKit.h"

#include "model/ModelErrors.h"
#include "platform/TextUtil.h"

#include <QRadioButton>

#include <filesystem>
#include <functional>
#include <map>

namespace corvale::test::home_directory_page_test {
namespace {

// Each scope sets up one case of which home is chosen. The main server has a directory home whose
// DocumentRoot holds a blank. In *, two Redirects stand beside directory lines, and the first of
// them is shown. In *:81, a RedirectMatch stands before a plain Redirect, so the expression is
// shown. In *:82, "gone" has no URL. *:83 and *:84 have redirects inside <Limit> that the page
// must pass over.
const std::string kConf = Crlf({
    "ServerRoot \"/etc/apache\"",
    "DocumentRoot \"/var/www/my html\"",
    "UserDir public_html",
    "User nobody",
    "Group nogroup",
    "<VirtualHost *>",
    "ServerName redirect.example",
    "DocumentRoot /srv/old",
    "User web",
    "Redirect permanent /old http://www.example.test/new",
    "Redirect temp /second http://second.example",
    "</VirtualHost>",
    "<VirtualHost *:81>",
    "RedirectMatch temp ^/(.*)\\.gif$ https://img.example/$1.png",
    "Redirect permanent /hidden http://hidden.example",
    "</VirtualHost>",
    "<VirtualHost *:82>",
    "Redirect gone /away",
    "</VirtualHost>",
    // Redirects in a <Limit> apply to its methods only: not the host's home.
    "<VirtualHost *:83>",
    "<Limit GET>",
    "Redirect temp /limited http://limit.example",
    "</Limit>",
    "Redirect permanent /own http://own.example",
    "</VirtualHost>",
    "<VirtualHost *:84>",
    "<Limit GET>",
    "RedirectMatch temp ^/l http://limit.example",
    "</Limit>",
    "DocumentRoot /srv/own",
    "</VirtualHost>",
});

// Before every test it installs kConf as the server's configuration and registers the page under
// its object name and title; tests that need other text reinstall the working copy themselves.
class HomeDirectoryPageTest : public DirectoryPageFixture {
protected:
    void SetUp() override
    {
        InstallServer(kConf);
        harness.Register<HomeDirectoryPage>("ppgHomeDirectory", "Home Directory");
    }
    // Opens the sheet on the scope named by start, where an empty start is the main server, and
    // returns the page, or null; every caller asserts it is not null before use.
    HomeDirectoryPage* Open(const std::string& start) { return OpenPageOn<HomeDirectoryPage>(start); }
};

// ControlOf casts the named control to QRadioButton, so option must name a radio button on the
// page.
bool Checked(const QWidget& page, const char* option)
{
    return ControlOf<QRadioButton>(page, option)->isChecked();
}

// For each scope, this checks the option chosen, the frame shown for it, the redirect form, the
// status and the texts of the boxes, and that an Apply with nothing edited leaves the working copy
// equal to canonical.
TEST_F(HomeDirectoryPageTest, LoadChoosesTheHomeTheScopeHolds)
{
    // url expects the redirect option, and match expects the RedirectMatch form; from is the URL
    // path, or the expression when match is set.
    struct Case {
        const char* start;
        bool url;
        bool match;
        const char* status;  // a directory home offers the status a redirect made afresh starts from
        const char* from;
        const char* to;
        const char* documentRoot;
    };
    // *:83 shows its own permanent /own and not the temp redirect in its <Limit>. *:84, whose only
    // redirect sits in <Limit>, shows its directory with /srv/own, and the status box offers temp.
    const Case cases[] = {
        {"", false, false, "temp", "", "", "/var/www/my html"},
        {"<VirtualHost *>", true, false, "permanent", "/old", "http://www.example.test/new", "/srv/old"},
        {"<VirtualHost *:81>", true, true, "temp", "^/(.*)\\.gif$", "https://img.example/$1.png", ""},
        {"<VirtualHost *:82>", true, false, "gone", "/away", "", ""},
        {"<VirtualHost *:83>", true, false, "permanent", "/own", "http://own.example", ""},
        {"<VirtualHost *:84>", false, false, "temp", "", "", "/srv/own"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        HomeDirectoryPage* page = Open(c.start);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(Checked(*page, "OptUrl"), c.url);
        // The two frames are shown one at a time. isVisibleTo judges visibility against the page,
        // so the check holds even while the sheet is not on screen.
        EXPECT_EQ(ControlOf(page, "RedirectFrame")->isVisibleTo(page), c.url);
        EXPECT_EQ(ControlOf(page, "DirectoryFrame")->isVisibleTo(page), !c.url);
        EXPECT_EQ(Checked(*page, "optSupportRE"), c.match);
        EXPECT_EQ(TextOf(*page, "cmbStatus"), c.status);
        // The expected from text is read from whichever box the form uses; the other box is not
        // checked here.
        EXPECT_EQ(TextOf(*page, c.match ? "txtRegularExpression" : "txtUrlPath"), c.from);
        EXPECT_EQ(TextOf(*page, "txtUrl"), c.to);
        EXPECT_EQ(TextOf(*page, "txtDocumentRoot"), c.documentRoot);
        // Only the box of the chosen form is enabled, and neither box is enabled while the
        // directory is chosen.
        EXPECT_EQ(Enabled(*page, "txtUrlPath"), c.url && !c.match);
        EXPECT_EQ(Enabled(*page, "txtRegularExpression"), c.url && c.match);
        // Nothing edited: nothing written, also where a redirect and the
        // directory lines stand together.
        Apply();
        EXPECT_EQ(WorkingCopy(), canonical);
    }
    // User and UserDir are checked on the main server alone, where kConf holds User nobody and
    // UserDir public_html.
    HomeDirectoryPage* page = Open("");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(TextOf(*page, "txtUser"), "nobody");
    EXPECT_EQ(TextOf(*page, "txtUserDir"), "public_html");
}

// Every case compares six directives after Apply. Those named in lines must read as listed, where
// an empty list means all their lines are removed. Every other directive must be unchanged from
// what it held after Open. A second Apply must then write nothing.
TEST_F(HomeDirectoryPageTest, EachEditWritesWhatItChangesAndNothingElse)
{
    struct Case {
        const char* what;
        const char* start;
        std::function<void(HomeDirectoryPage&)> edit;
        // This holds only the directives expected to change. A key with an empty vector means that
        // directive must have no lines left in the scope.
        std::map<std::string, std::vector<std::string>> lines;  // the directives that change
    };
    const std::vector<Case> cases = {
        {"document root typed", "", [](auto& p) { TypeIn(p, "txtDocumentRoot", " /srv/new "); },
         {{"DocumentRoot", {"DocumentRoot \"/srv/new\""}}}},
        {"group emptied", "", [](auto& p) { TypeIn(p, "txtGroup", ""); }, {{"Group", {}}}},
        {"a redirection chosen, the status offered", "", [](auto& p) {
             // Starting from the main server's directory home, the redirect takes the place of
             // DocumentRoot, UserDir, User and Group, and no status is typed.
             Click(p, "OptUrl");
             TypeIn(p, "txtUrlPath", "/x");
             TypeIn(p, "txtUrl", "www.example.test/y");
         },
         {{"DocumentRoot", {}},
          {"UserDir", {}},
          {"User", {}},
          {"Group", {}},
          {"Redirect", {"Redirect temp /x http://www.example.test/y"}}}},
        {"target with another scheme kept", "<VirtualHost *>",
         [](auto& p) { TypeIn(p, "txtUrl", "ftp://files.example/"); },
         {{"Redirect", {"Redirect permanent /old ftp://files.example/", "Redirect temp /second http://second.example"}}}},
        {"target in capitals kept", "<VirtualHost *>", [](auto& p) { TypeIn(p, "txtUrl", "HTTPS://A.example"); },
         {{"Redirect", {"Redirect permanent /old HTTPS://A.example", "Redirect temp /second http://second.example"}}}},
        {"status emptied removes the redirect", "<VirtualHost *>", [](auto& p) { TypeIn(p, "cmbStatus", " "); },
         {{"Redirect", {"Redirect temp /second http://second.example"}}}},
        {"the directory chosen", "<VirtualHost *>", [](auto& p) {
             // In *, choosing the directory removes only the first Redirect, which was the home;
             // /second stays, and DocumentRoot /srv/old stands untouched because only User is
             // typed.
             Click(p, "optDirectory");
             TypeIn(p, "txtUser", "www");
         },
         {{"User", {"User www"}}, {"Redirect", {"Redirect temp /second http://second.example"}}}},
        {"from the expression to the plain form", "<VirtualHost *:81>", [](auto& p) {
             // Leaving the expression form empties its box. The new plain Redirect keeps the
             // status and target of the RedirectMatch it replaces, and it is the only Redirect
             // left in the scope, so the /hidden line does not stay beside it.
             Click(p, "optDoNotSupportRE");
             EXPECT_EQ(TextOf(p, "txtRegularExpression"), "");
             TypeIn(p, "txtUrlPath", "/pics");
         },
         {{"RedirectMatch", {}}, {"Redirect", {"Redirect temp /pics https://img.example/$1.png"}}}},
        {"the home and form already chosen clicked again", "<VirtualHost *:81>", [](auto& p) {
             // Clicking the options already chosen must not count as a switch: both stay checked,
             // and the expression typed afterwards survives the last OptUrl click.
             Click(p, "OptUrl");
             Click(p, "optSupportRE");
             EXPECT_TRUE(Checked(p, "OptUrl"));
             EXPECT_TRUE(Checked(p, "optSupportRE"));
             TypeIn(p, "txtRegularExpression", "^/(.*)\\.jpg$");
             Click(p, "OptUrl");
         },
         {{"RedirectMatch", {"RedirectMatch temp ^/(.*)\\.jpg$ https://img.example/$1.png"}}}},
        {"the directory already chosen clicked again", "", [](auto& p) {
             // The main server already has the directory chosen, so the click must change nothing
             // but let User be typed as usual.
             Click(p, "optDirectory");
             EXPECT_TRUE(Checked(p, "optDirectory"));
             TypeIn(p, "txtUser", "www");
         },
         {{"User", {"User www"}}}},
        {"expression edited keeps the plain form behind it", "<VirtualHost *:81>",
         [](auto& p) { TypeIn(p, "txtRegularExpression", "^/(.*)\\.jpg$"); },
         {{"RedirectMatch", {"RedirectMatch temp ^/(.*)\\.jpg$ https://img.example/$1.png"}}}},
        {"the host's own redirect edited beside one in a <Limit>", "<VirtualHost *:83>",
         [](auto& p) { TypeIn(p, "txtUrl", "http://new.example"); },
         {{"Redirect", {"Redirect temp /limited http://limit.example", "Redirect permanent /own http://new.example"}}}},
    };
    // These six directives are read in the opened scope; the two expected Redirect lines of the
    // *:83 case show this.
    const std::vector<std::string> all = {"DocumentRoot", "UserDir", "User", "Group", "Redirect", "RedirectMatch"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The working copy is reinstalled for every case because each Apply changes it.
        home.InstallWorkingCopy("Alpha", kConf);
        HomeDirectoryPage* page = Open(c.start);
        ASSERT_NE(page, nullptr);
        // before is captured after Open, so every unchanged directive is compared with what this
        // scope held before the edit.
        std::map<std::string, std::vector<std::string>> before;
        for (const std::string& name : all)
            before[name] = Lines(name);
        c.edit(*page);
        Apply();
        for (const std::string& name : all) {
            const auto changed = c.lines.find(name);
            EXPECT_EQ(Lines(name), changed == c.lines.end() ? before[name] : changed->second) << name;
        }
        // A second Apply writes nothing more.
        const std::string once = WorkingCopy();
        Apply();
        EXPECT_EQ(WorkingCopy(), once);
    }
}

// The home written is what the page shows against what the file holds at
// the save: the directory lines a redirect removed come back with the
// directory, and a value typed again as it was loaded is written.
TEST_F(HomeDirectoryPageTest, ARedirectThenTheDirectoryAgainWritesTheDirectoryShown)
{
    // These are the four directory directives that a redirect removes on the main server.
    const std::vector<std::string> directory = {"DocumentRoot", "UserDir", "User", "Group"};
    // Each case comes back to the directory after the redirect was written. The second case types
    // User away and back to nobody, the loaded text, which must still be written because the file
    // then holds no User line.
    const std::vector<std::pair<const char*, std::function<void(HomeDirectoryPage&)>>> cases = {
        {"the directory chosen", [](auto& p) { Click(p, "optDirectory"); }},
        {"the directory chosen and the user typed as it was loaded",
         [](auto& p) {
             Click(p, "optDirectory");
             TypeIn(p, "txtUser", "www");
             TypeIn(p, "txtUser", "nobody");
         }},
    };
    for (const auto& [what, back] : cases) {
        SCOPED_TRACE(what);
        home.InstallWorkingCopy("Alpha", kConf);
        HomeDirectoryPage* page = Open("");
        ASSERT_NE(page, nullptr);
        // The loaded lines are taken before the redirect, because the first Apply removes them.
        std::map<std::string, std::vector<std::string>> loaded;
        for (const std::string& name : directory)
            loaded[name] = Lines(name);
        // Status, path and target are all typed here, so the redirect written does not rest on the
        // offered status.
        Click(*page, "OptUrl");
        TypeIn(*page, "cmbStatus", "temp");
        TypeIn(*page, "txtUrlPath", "/");
        TypeIn(*page, "txtUrl", "www.example.test/");
        Apply();
        for (const std::string& name : directory)
            EXPECT_EQ(Lines(name), std::vector<std::string>{}) << name;
        EXPECT_EQ(Lines("Redirect"), std::vector<std::string>{"Redirect temp / http://www.example.test/"});
        // back runs on the same page after the first Apply, so the page must compare with the file
        // as it now stands and not as it was loaded.
        back(*page);
        Apply();
        for (const std::string& name : directory)
            EXPECT_EQ(Lines(name), loaded[name]) << name;
        EXPECT_EQ(Lines("Redirect"), std::vector<std::string>{});
    }
}

// A page whose write fails on OK keeps the sheet open with what was typed;
// the next OK writes it and closes the sheet.
TEST_F(HomeDirectoryPageTest, AFailedWriteOnOkKeepsTheSheetOpen)
{
    HomeDirectoryPage* page = Open("");
    ASSERT_NE(page, nullptr);
    // QPointer becomes null once the sheet is deleted, which shows whether OK closed it.
    QPointer<PropertySheetWindow> open(sheet);
    TypeIn(*page, "txtUser", "www");
    {
        // Inside this block the write of the working copy fails; the sheet must stay open and
        // visible, keep www, and leave Apply enabled.
        BlockedFile blocked(home.WorkingCopyPath("Alpha"));
        sheet->Ok();
        Pump();
        ASSERT_FALSE(open.isNull());
        EXPECT_TRUE(open->isVisible());
        EXPECT_EQ(TextOf(*page, "txtUser"), "www");
        EXPECT_TRUE(open->IsApplyEnabled());
    }
    // Once the block has ended, the file still holds the loaded User line, so the failed OK wrote
    // nothing.
    EXPECT_EQ(Lines("User"), std::vector<std::string>{"User nobody"});
    open->Ok();
    Pump();
    EXPECT_TRUE(open.isNull());
    EXPECT_EQ(Lines("User"), std::vector<std::string>{"User www"});
}

// Edit, Apply; a redirect refused on Apply and on OK writes nothing, the
// directory lines included, and keeps the sheet open with what was typed;
// mended, OK writes it and closes the sheet.
TEST_F(HomeDirectoryPageTest, ARefusedRedirectChangesNoLineUntilItIsMended)
{
    HomeDirectoryPage* page = Open("");
    ASSERT_NE(page, nullptr);
    QPointer<PropertySheetWindow> open(sheet);
    TypeIn(*page, "txtUser", "www");
    // applied records the file after a successful Apply; both refusals below must leave it exactly
    // so, User www included.
    Apply();
    EXPECT_EQ(Lines("User"), std::vector<std::string>{"User www"});
    const std::string applied = WorkingCopy();

    // The 8200 letters make the line too long to write. Traced: "Redirect temp /x " has 17 bytes
    // and the target 24 + 8200 = 8224, so the refusal names a line of 8241 bytes.
    const std::string longTarget = "http://www.example.test/" + std::string(8200, 'a');
    Click(*page, "OptUrl");
    TypeIn(*page, "cmbStatus", "temp");
    TypeIn(*page, "txtUrlPath", "/x");
    TypeIn(*page, "txtUrl", QString::fromStdString(longTarget));
    // The refusal text is built from the line's full length, and the server's name is appended to
    // it.
    const std::string refusal =
        LineTooLongForApacheText(std::string("Redirect temp /x ").size() + longTarget.size()) + " (server \"Alpha\").";
    // Apply and OK must refuse the same way: the sheet stays open, one message is shown, the
    // redirect option and the long target are kept, and Apply stays enabled.
    for (const char* press : {"Apply", "OK"}) {
        SCOPED_TRACE(press);
        messages.asked.clear();
        // press is compared as a std::string because comparing two char pointers would compare
        // addresses.
        press == std::string("OK") ? sheet->Ok() : sheet->Apply();
        Pump();
        ASSERT_FALSE(open.isNull());
        EXPECT_TRUE(open->isVisible());
        ASSERT_EQ(messages.asked.size(), 1u);
        EXPECT_EQ(messages.asked[0].text, refusal);
        EXPECT_EQ(WorkingCopy(), applied);
        EXPECT_TRUE(Checked(*page, "OptUrl"));
        EXPECT_EQ(TextOf(*page, "txtUrl"), longTarget);
        EXPECT_TRUE(open->IsApplyEnabled());
    }

    // A target of ordinary length mends the redirect. OK then writes it, removes the four
    // directory lines (the User www applied earlier among them), and closes the sheet.
    TypeIn(*page, "txtUrl", "www.example.test/y");
    open->Ok();
    Pump();
    EXPECT_TRUE(open.isNull());
    for (const char* name : {"DocumentRoot", "UserDir", "User", "Group"})
        EXPECT_EQ(Lines(name), std::vector<std::string>{}) << name;
    EXPECT_EQ(Lines("Redirect"), std::vector<std::string>{"Redirect temp /x http://www.example.test/y"});
}

// In *, choosing the expression form empties and disables the URL path box and its label. Going to
// the directory and back leaves the plain form chosen, and the hidden directory box keeps
// /srv/old.
TEST_F(HomeDirectoryPageTest, SwitchingTheFormEmptiesTheFieldLeft)
{
    HomeDirectoryPage* page = Open("<VirtualHost *>");
    ASSERT_NE(page, nullptr);
    Click(*page, "optSupportRE");
    EXPECT_EQ(TextOf(*page, "txtUrlPath"), "");
    EXPECT_FALSE(Enabled(*page, "txtUrlPath"));
    EXPECT_FALSE(Enabled(*page, "lblUrlPath"));
    EXPECT_TRUE(Enabled(*page, "txtRegularExpression"));
    // The directory boxes keep their texts while hidden.
    Click(*page, "optDirectory");
    Click(*page, "OptUrl");
    EXPECT_TRUE(Checked(*page, "optDoNotSupportRE"));
    EXPECT_EQ(TextOf(*page, "txtDocumentRoot"), "/srv/old");
}

// Each text typed into a virtual host's DocumentRoot box and applied: what
// Apache 1.3 and 2.0 can read as the one argument is written so (a missing
// folder of a virtual host is only a warning to them); white space alone
// removes the line, as an emptied box does; the rest is refused with why and
// what works, the file left as it was, byte for byte, and the sheet keeping
// what was typed, to be applied.
TEST_F(HomeDirectoryPageTest, TheDocumentRootIsWrittenAsTheOneArgumentApacheReads)
{
    if (const std::string why = SharedApacheMissing(); !why.empty())
        GTEST_SKIP() << why;
    // This virtual host has a ServerName, so after an emptied DocumentRoot only the ServerName
    // line is left inside the section.
    const std::vector<std::string> lines = {"<VirtualHost 127.0.0.1>", "ServerName v.test", "DocumentRoot /srv/www",
                                            "</VirtualHost>"};
    std::vector<OneWordWritten> written;
    // Each row gives a typed text and its expected end: Read (written, then handed to the builds),
    // Emptied (the line removed), or refused with RefusalOf's message.
    for (const OneWordRow& row : OneWordRows()) {
        SCOPED_TRACE(row.typed);
        home.InstallWorkingCopy("Alpha", CrlfLines(lines));
        const std::string installed = WorkingCopy();
        messages.asked.clear();
        HomeDirectoryPage* page = Open("<VirtualHost 127.0.0.1>");
        ASSERT_NE(page, nullptr);
        TypeIn(*page, "txtDocumentRoot", row.typed);
        Apply();
        if (row.end == OneWordEnd::Read) {
            EXPECT_TRUE(messages.asked.empty());
            // WrittenParameters gives the text after the DocumentRoot name in the file; a row that
            // is read must have produced one.
            const std::optional<std::string> parameters = WrittenParameters(WorkingCopy(), "DocumentRoot");
            ASSERT_TRUE(parameters);
            // The row, the whole file and the parameters are kept so that the builds can be asked
            // about all of them after the loop.
            written.push_back({row, WorkingCopy(), *parameters});
        } else if (row.end == OneWordEnd::Emptied) {
            EXPECT_TRUE(messages.asked.empty());
            EXPECT_EQ(FilledLines(WorkingCopy()),
                      (std::vector<std::string>{"<VirtualHost 127.0.0.1>", "ServerName v.test", "</VirtualHost>"}));
        } else {
            // A refused row must leave the file byte for byte as installed and keep the typed text
            // in the box, so that it can still be applied.
            EXPECT_EQ(WorkingCopy(), installed);
            ASSERT_EQ(messages.asked.size(), 1u);
            EXPECT_EQ(messages.asked[0].text, RefusalOf(row, "Alpha"));
            EXPECT_EQ(TextOf(*page, "txtDocumentRoot"), row.typed);
            EXPECT_TRUE(sheet->IsApplyEnabled());
        }
        // CancelSheet drops the pending edit, so the next row opens a fresh page on a freshly
        // installed file.
        sheet->CancelSheet();
        Pump();
    }
    ExpectOldApacheTakes(written);

    // A user in quotes shows as the file has it, a folder Apache misreads
    // as they read it; choosing the directory again writes the boxes as they
    // stand, refusing nothing.
    const std::string root = R"(DocumentRoot "C:\Program Files\Apache\")";
    home.InstallWorkingCopy("Alpha", CrlfLines({"<VirtualHost 127.0.0.1>", root, "User \"web server\"", "Group staff",
                                                "</VirtualHost>"}));
    messages.asked.clear();
    HomeDirectoryPage* page = Open("<VirtualHost 127.0.0.1>");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(TextOf(*page, "txtDocumentRoot"), R"(C:\Program Files\Apache")");
    // The User box shows the file's quotes, which the DocumentRoot box does not show.
    EXPECT_EQ(TextOf(*page, "txtUser"), "\"web server\"");
    // Going to the redirect and back to the directory makes the directory's boxes count as chosen
    // again. With only Group typed, the DocumentRoot and User lines must come back byte for byte,
    // and nothing is refused.
    Click(*page, "OptUrl");
    Click(*page, "optDirectory");
    TypeIn(*page, "txtGroup", "www");
    Apply();
    EXPECT_TRUE(messages.asked.empty());
    EXPECT_EQ(FilledLines(WorkingCopy()), (std::vector<std::string>{"<VirtualHost 127.0.0.1>", root,
                                                                     "User \"web server\"", "Group www",
                                                                     "</VirtualHost>"}));
}

// A DocumentRoot the file holds: the box shows it as every path box does,
// as Apache 1.3 and 2.0 read it, without the file's quotes (in double quotes
// where it opens a quote), and one convention holds both ways: an Apply
// with nothing edited, the text shown typed back, or another box edited
// keep every byte; the text shown with a letter added is read as what they
// read before with that letter.
TEST_F(HomeDirectoryPageTest, AStoredDocumentRootShowsWhatApacheReadsAndAnEditOfItEditsThat)
{
    if (const std::string why = SharedApacheMissing(); !why.empty())
        GTEST_SKIP() << why;
    std::vector<WrittenValue> values;
    // Each row gives a stored DocumentRoot text, what the box must show of it, and what the builds
    // read of it.
    for (const StoredWordRow& row : StoredPathRows()) {
        SCOPED_TRACE(row.stored);
        const std::string file =
            CrlfLines({"<VirtualHost 127.0.0.1>", std::string("DocumentRoot ") + row.stored, "Group staff",
                       "</VirtualHost>"});
        home.InstallWorkingCopy("Alpha", file);
        messages.asked.clear();
        HomeDirectoryPage* page = Open("<VirtualHost 127.0.0.1>");
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(TextOf(*page, "txtDocumentRoot"), row.shown);
        // The text shown is kept so that it can be typed back and have a letter added to it below.
        const std::string shown = TextOf(*page, "txtDocumentRoot");
        Apply();
        EXPECT_EQ(FilledLines(WorkingCopy()), FilledLines(file));
        // Typing x and then the shown text makes the box edited but leaves it as it showed, and
        // the file must still be unchanged.
        TypeIn(*page, "txtDocumentRoot", "x");
        TypeIn(*page, "txtDocumentRoot", QString::fromStdString(shown));
        Apply();
        EXPECT_EQ(FilledLines(WorkingCopy()), FilledLines(file));
        // Editing Group makes the page write the section, yet the DocumentRoot parameters must
        // stay the stored bytes.
        TypeIn(*page, "txtGroup", "www");
        Apply();
        EXPECT_EQ(WrittenParameters(WorkingCopy(), "DocumentRoot"), row.stored);
        // The letter added is read as x: the expected reading below is the stored reading with x
        // appended.
        TypeIn(*page, "txtDocumentRoot", QString::fromStdString(WithLetterAdded(shown)));
        Apply();
        EXPECT_TRUE(messages.asked.empty());
        const std::optional<std::string> edited = WrittenParameters(WorkingCopy(), "DocumentRoot");
        ASSERT_TRUE(edited);
        // There are two readings per row. The stored text must read as row.read, and the edited
        // text as row.read followed by x; all of them are checked together by the builds.
        values.push_back({row.stored, row.stored, row.read});
        values.push_back({WithLetterAdded(shown), *edited, row.read + std::string("x")});
        sheet->CancelSheet();
        Pump();
    }
    ExpectOldApacheReads(values);
}

// What was typed is the folder served: folders whose names Apache would
// read otherwise as they stand (a backslash pair, a quote and a blank),
// typed into the Main Server's DocumentRoot box bare, in quotes or between
// tabs, are the folders Apache 1.3 and 2.0 serve their pages from.
TEST_F(HomeDirectoryPageTest, TheDocumentRootTypedIsTheFolderServed)
{
    if (const std::string why = SharedApacheMissing(); !why.empty())
        GTEST_SKIP() << why;
    // sites is the folder under the test home that holds the three served folders.
    const std::string sites = home.PathOf("sites");
    struct Site {
        std::string folder;
        std::string typed;
    };
    // The first folder is typed bare with a backslash pair. The second is typed in quotes with a
    // quote and a blank inside its name. The third is typed between a tab and a vertical tab,
    // which must not become part of the folder written.
    const Site typedSites[] = {
        {sites + R"(/we\\b)", sites + R"(/we\\b)"},
        {sites + R"(/a "q)", "\"" + sites + R"(/a "q)" + "\""},
        {sites + R"(/\\share\x y)", "\t" + sites + R"(/\\share\x y)" + "\v"},
    };
    // Run as root, the server reads its site as nobody.
    const auto readable = [](const std::string& path) {
        // This adds read and search permission for others to the path; it is needed because the
        // server reads the files as nobody.
        std::filesystem::permissions(path, std::filesystem::perms::others_read | std::filesystem::perms::others_exec,
                                     std::filesystem::perm_options::add);
    };
    // The home folder itself is opened too, because the server must pass through it to reach the
    // sites.
    readable(home.PathOf(""));
    for (const Site& site : typedSites) {
        // Each index.html holds its own folder's path, so the body served names the folder Apache
        // actually used. The path written is taken relative to the home.
        home.Write(site.folder.substr(home.PathOf("").size()) + "/index.html", site.folder + "\n");
        for (const std::string& path : {sites, site.folder, site.folder + "/index.html"})
            readable(path);
    }
    for (const Site& site : typedSites) {
        SCOPED_TRACE(site.typed);
        messages.asked.clear();
        HomeDirectoryPage* page = Open("");
        ASSERT_NE(page, nullptr);
        TypeIn(*page, "txtDocumentRoot", QString::fromStdString(site.typed));
        Apply();
        EXPECT_TRUE(messages.asked.empty());
        const std::optional<std::string> parameters = WrittenParameters(WorkingCopy(), "DocumentRoot");
        ASSERT_TRUE(parameters);
        for (const std::string& version : kOldApacheVersions) {
            const std::vector<ServedPage> pages =
                ServeWithOldApache(version, "DocumentRoot " + *parameters + "\r\n", {}, {"/index.html"});
            ASSERT_EQ(pages.size(), 1u);
            EXPECT_EQ(pages[0].status, 200) << "Apache " << version << ", DocumentRoot " << *parameters;
            // A 200 alone could come from another folder; the body matching proves that the typed
            // folder was served.
            EXPECT_EQ(pages[0].body, site.folder + "\n") << "Apache " << version;
        }
        sheet->CancelSheet();
        Pump();
    }
}

// A redirect's target ends its line: with the status changed in its box, the
// servers read the target as before, however its backslashes end the line,
// and take the file.
TEST_F(HomeDirectoryPageTest, AnotherBoxEditedKeepsWhatApacheReadsOfTheTarget)
{
    if (const std::string why = SharedApacheMissing(); !why.empty())
        GTEST_SKIP() << why;
    // Twelve targets are built: two to five backslashes, each followed by CR, by a blank and CR,
    // or by two CRs, before the file's own line end.
    std::vector<std::string> stored;
    for (std::size_t run = 2; run <= 5; ++run)
        for (const char* end : {"\r", " \r", "\r\r"})
            stored.push_back("http://h/a" + std::string(run, '\\') + end);
    const std::string prefix = "Redirect temp /old ";
    std::vector<std::string> written;
    for (const std::string& target : stored) {
        SCOPED_TRACE(Visible(target));
        // The line is installed ending in a bare LF, so the target's own CRs and blanks stand
        // before that end, where Apache reads them.
        home.InstallWorkingCopy("Alpha", "Redirect permanent /old " + target + "\n");
        HomeDirectoryPage* page = Open("");
        ASSERT_NE(page, nullptr);
        TypeIn(*page, "cmbStatus", "temp");
        Apply();
        const std::string file = WorkingCopy();
        // The page writes the line with the new status and a CRLF end; written takes the target
        // from after the prefix up to the first CRLF.
        ASSERT_TRUE(file.starts_with(prefix)) << file;
        written.push_back(file.substr(prefix.size(), file.find("\r\n") - prefix.size()));
        for (const std::string& version : kOldApacheVersions) {
            // Each build's configuration is its base lines followed by the page's whole file, and
            // `httpd -t` must accept it.
            home.Write("httpd-" + version + ".conf", OldApacheBaseLines(version, home.PathOf("")) + file);
            const ApacheCheck check = CheckWithOldApache(version, home.PathOf("httpd-" + version + ".conf"));
            EXPECT_TRUE(check.syntaxOk) << "Apache " << version << ": " << check.output;
        }
    }
    for (const std::string& version : kOldApacheVersions) {
        // ApacheReads gives one reading per target, in order. Every written target must be taken
        // and read exactly as the stored one was.
        const std::vector<ApacheWord> before = ApacheReads(version, stored);
        const std::vector<ApacheWord> after = ApacheReads(version, written);
        ASSERT_EQ(before.size(), stored.size());
        ASSERT_EQ(after.size(), stored.size());
        for (std::size_t i = 0; i < stored.size(); ++i) {
            EXPECT_FALSE(after[i].refused) << after[i].text;
            EXPECT_EQ(after[i].text, before[i].text) << "Apache " << version << " read [" << Visible(written[i])
                                                     << "], stored as [" << Visible(stored[i]) << "]";
        }
    }
}

// A redirect's path and target are one argument each: a target or path in
// quotes that nobody edited keeps its bytes when the status changes, and a
// text of several words, or one holding a backslash pair, is written so that
// Apache reads it as typed; white space alone empties the box. They show as
// Apache reads them (in the file's quotes) where the file's text would read
// otherwise.
TEST_F(HomeDirectoryPageTest, TheRedirectsPathAndTargetAreOneArgumentEach)
{
    struct Case {
        const char* stored;
        const char* box;
        const char* typed;
        const char* written;
    };
    // Worked cases: a path typed with a blank gets quotes. \\share typed in the target is written
    // in quotes with a third backslash, so Apache reads back the pair typed. A case with a null
    // written expects the redirect removed, because the box was left with white space alone.
    const Case cases[] = {
        {R"(Redirect permanent /old "http://h.example/a")", "cmbStatus", "temp",
         R"(Redirect temp /old "http://h.example/a")"},
        {R"(Redirect permanent "/old path" "http://h.example/a b")", "cmbStatus", "temp",
         R"(Redirect temp "/old path" "http://h.example/a b")"},
        // A target of no scheme, which Apache takes only of RedirectMatch.
        {R"(RedirectMatch permanent ^/old h.example/a)", "cmbStatus", "temp", R"(RedirectMatch temp ^/old h.example/a)"},
        {R"(Redirect permanent /old http://h.example/a)", "txtUrl", "h.example/a b",
         R"(Redirect permanent /old "http://h.example/a b")"},
        {R"(Redirect permanent /old http://h.example/a)", "txtUrl", R"("h.example/c d")",
         R"(Redirect permanent /old "http://h.example/c d")"},
        {R"(Redirect permanent /old http://h.example/a)", "txtUrlPath", "/my old",
         R"(Redirect permanent "/my old" http://h.example/a)"},
        {R"(RedirectMatch temp "^/a b(.*)$" "http://h.example/$1")", "cmbStatus", "permanent",
         R"(RedirectMatch permanent "^/a b(.*)$" "http://h.example/$1")"},
        {R"(Redirect permanent /old http://h.example/a)", "txtUrl", R"(http://h.example/\\share)",
         R"(Redirect permanent /old "http://h.example/\\\share")"},
        {R"(RedirectMatch temp ^/a http://h.example/)", "txtRegularExpression", R"(^/a\\b)",
         R"(RedirectMatch temp "^/a\\\b" http://h.example/)"},
        {R"(Redirect permanent /old http://h.example/a)", "txtUrlPath", " \t\v", nullptr},
        {R"(Redirect permanent /old http://h.example/a)", "cmbStatus", "\t", nullptr},
        {R"(Redirect permanent /old http://h.example/a)", "txtUrl", " ", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        home.InstallWorkingCopy("Alpha", Crlf({c.stored}));
        HomeDirectoryPage* page = Open("");
        ASSERT_NE(page, nullptr);
        TypeIn(*page, c.box, c.typed);
        Apply();
        // A null written means no line at all is left in the file.
        const std::vector<std::string> written =
            c.written ? std::vector<std::string>{c.written} : std::vector<std::string>{};
        EXPECT_EQ(FilledLines(WorkingCopy()), written);
    }

    home.InstallWorkingCopy("Alpha", Crlf({R"(Redirect permanent "/a \"b" "http://h.example/\\\\x")"}));
    HomeDirectoryPage* page = Open("");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(TextOf(*page, "txtUrlPath"), R"("/a "b")");
    EXPECT_EQ(TextOf(*page, "txtUrl"), R"("http://h.example/\\x")");
    // After only the target is edited, the path keeps its stored bytes and the target is written
    // in quotes with three backslashes, which Apache reads as the two shown.
    TypeIn(*page, "txtUrl", R"("http://h.example/\\xy")");
    Apply();
    EXPECT_EQ(FilledLines(WorkingCopy()),
              std::vector<std::string>{R"(Redirect permanent "/a \"b" "http://h.example/\\\xy")"});
}

// What Apache does with a request for a redirected path.
struct Served {
    int status;
    const char* location;
};

// A server-level redirect as the page shows it and as an edit of its boxes
// writes it, judged by the real 1.3 and 2.0: `httpd -t` of the whole file
// and what they serve before and after. A line without a status shows the
// one Apache takes for it (temp) and keeps none while that is left alone; a
// redirect made afresh starts from it; "gone" takes no URL, and a status
// that redirects needs one. A refused edit writes nothing: a redirect is
// never dropped, nor the directory lines taken out, without a word.
TEST_F(HomeDirectoryPageTest, ARedirectShowsAndWritesWhatApacheServes)
{
    if (const std::string why = SharedApacheMissing(); !why.empty())
        GTEST_SKIP() << why;
    // The target is too long for the line limit the case names (8,191 bytes), so any edit that
    // writes it is refused.
    const std::string longTarget = "http://r.example/" + std::string(8200, 'a');
    // A directory home whose folder both versions serve.
    const std::string root = "DocumentRoot \"" + SharedApacheDir() + "\"";
    // edits pairs a control name with text: a radio button is clicked and its text ignored, and
    // any other box is typed. refusal is the message without the server suffix, and it is empty
    // when no message is expected. fetch is the path requested from both builds. before and after
    // are what they serve of the stored file and of the written one.
    struct Case {
        const char* what;
        std::vector<std::string> stored;
        std::vector<const char*> shown;  // status, path or expression, URL
        std::vector<std::pair<const char*, std::string>> edits;
        std::vector<std::string> written;  // empty: the bytes as they were
        std::string refusal;
        const char* fetch;
        Served before;
        Served after;
    };
    const std::vector<Case> cases = {
        {"no status, temp typed into Status",
         {"Redirect /old http://www.example.com/new"},
         {"temp", "/old", "http://www.example.com/new"},
         {{"cmbStatus", "temp"}},
         {},
         "",
         "/old",
         {302, "http://www.example.com/new"},
         {302, "http://www.example.com/new"}},
        {"no status, the URL edited",
         {"Redirect /url http://u.example/a"},
         {"temp", "/url", "http://u.example/a"},
         {{"txtUrl", "u.example/b"}},
         {"Redirect /url http://u.example/b"},
         "",
         "/url",
         {302, "http://u.example/a"},
         {302, "http://u.example/b"}},
        {"no status, one chosen",
         {"Redirect /perm http://p.example/"},
         {"temp", "/perm", "http://p.example/"},
         {{"cmbStatus", "permanent"}},
         {"Redirect permanent /perm http://p.example/"},
         "",
         "/perm",
         {302, "http://p.example/"},
         {301, "http://p.example/"}},
        {"a continued line, temp typed into Status",
         {"Redirect /cont http://h.example/x\\", "ServerAdmin you@example.com"},
         {"temp", "/cont", "http://h.example/xServerAdmin"},
         {{"cmbStatus", "temp"}},
         {},
         "",
         "/cont",
         {302, "http://h.example/xServerAdmin"},
         {302, "http://h.example/xServerAdmin"}},
        {"a continued line, a status chosen",
         {"Redirect /joined http://h.example/y\\", "ServerAdmin me@example.com"},
         {"temp", "/joined", "http://h.example/yServerAdmin"},
         {{"cmbStatus", "seeother"}},
         {"Redirect seeother /joined http://h.example/yServerAdmin"},
         "",
         "/joined",
         {302, "http://h.example/yServerAdmin"},
         {303, "http://h.example/yServerAdmin"}},
        {"gone, its status typed as a number",
         {"Redirect gone /gone"},
         {"gone", "/gone", ""},
         {{"cmbStatus", "410"}},
         {"Redirect 410 /gone"},
         "",
         "/gone",
         {410, ""},
         {410, ""}},
        {"a redirect made gone, its URL emptied",
         {"Redirect permanent /vanish http://v.example/"},
         {"permanent", "/vanish", "http://v.example/"},
         {{"cmbStatus", "gone"}, {"txtUrl", ""}},
         {"Redirect gone /vanish"},
         "",
         "/vanish",
         {301, "http://v.example/"},
         {410, ""}},
        {"an expression without status, one chosen",
         {"RedirectMatch ^/m/(.*)$ http://m.example/$1"},
         {"temp", "^/m/(.*)$", "http://m.example/$1"},
         {{"cmbStatus", "Permanent"}},
         {"RedirectMatch Permanent ^/m/(.*)$ http://m.example/$1"},
         "",
         "/m/page",
         {302, "http://m.example/page"},
         {301, "http://m.example/page"}},
        {"an expression Apache would take for a status keeps the status written",
         {"RedirectMatch ^/digit$ http://d.example/"},
         {"temp", "^/digit$", "http://d.example/"},
         {{"txtRegularExpression", "1*/digit$"}},
         {"RedirectMatch temp 1*/digit$ http://d.example/"},
         "",
         "/digit",
         {302, "http://d.example/"},
         {302, "http://d.example/"}},
        {"refused: no status Apache knows",
         {"Redirect /r1 http://r.example/"},
         {"temp", "/r1", "http://r.example/"},
         {{"cmbStatus", "sometimes"}},
         {},
         "Apache 1.3 and 2.0 know no status \"sometimes\": they would take it for the URL path. Choose permanent, "
         "temp, seeother or gone, or type a status number",
         "/r1",
         {302, "http://r.example/"},
         {302, "http://r.example/"}},
        {"refused: gone with a URL",
         {"Redirect gone /r2"},
         {"gone", "/r2", ""},
         {{"txtUrl", "r.example/back"}},
         {},
         "With the status \"gone\" Apache 1.3 and 2.0 answer the request themselves and take no URL: empty the URL "
         "box, or choose a status that redirects (permanent, temp, seeother, or a number from 300 to 307)",
         "/r2",
         {410, ""},
         {410, ""}},
        {"refused: a target past the line's 8,191 bytes",
         {"Redirect /r3 http://r.example/"},
         {"temp", "/r3", "http://r.example/"},
         {{"cmbStatus", "permanent"}, {"txtUrl", longTarget}},
         {},
         LineTooLongForApacheText(std::string("Redirect permanent /r3 ").size() + longTarget.size()),
         "/r3",
         {302, "http://r.example/"},
         {302, "http://r.example/"}},
        {"refused: a path whose quote never closes",
         {"Redirect permanent /r4 http://r.example/"},
         {"permanent", "/r4", "http://r.example/"},
         {{"txtUrlPath", "\"/r4 x"}},
         {},
         MisquotedValue("\"/r4 x").what(),
         "/r4",
         {301, "http://r.example/"},
         {301, "http://r.example/"}},
        // A redirect made on a directory home: the status box offers the
        // one Apache takes for a redirect without, and the directory lines
        // go only with a whole redirect written in their place.
        {"a first redirect, the status offered",
         {root},
         {"temp", "", ""},
         {{"OptUrl", ""}, {"txtUrlPath", "/first"}, {"txtUrl", "f.example/"}},
         {"Redirect temp /first http://f.example/"},
         "",
         "/first",
         {404, ""},
         {302, "http://f.example/"}},
        // A click on the option already chosen changes nothing, made at the
        // end or between the boxes.
        {"a first redirect, its option clicked again at the end",
         {root},
         {"temp", "", ""},
         {{"OptUrl", ""},
          {"cmbStatus", "temp"},
          {"txtUrlPath", "/again1"},
          {"txtUrl", "http://h2.example/mended"},
          {"OptUrl", ""}},
         {"Redirect temp /again1 http://h2.example/mended"},
         "",
         "/again1",
         {404, ""},
         {302, "http://h2.example/mended"}},
        {"a first redirect, its option clicked again between the status and the path",
         {root},
         {"temp", "", ""},
         {{"OptUrl", ""},
          {"cmbStatus", "temp"},
          {"OptUrl", ""},
          {"txtUrlPath", "/again2"},
          {"txtUrl", "http://h3.example/mended"}},
         {"Redirect temp /again2 http://h3.example/mended"},
         "",
         "/again2",
         {404, ""},
         {302, "http://h3.example/mended"}},
        {"refused: a first redirect without its path",
         {root},
         {"temp", "", ""},
         {{"OptUrl", ""}, {"txtUrl", "f.example/"}},
         {},
         "A redirection needs the URL path it redirects: type it, or choose \"A directory located on this "
         "computer\"",
         "/nopath",
         {404, ""},
         {404, ""}},
        {"refused: a first redirect, its status emptied",
         {root},
         {"temp", "", ""},
         {{"OptUrl", ""}, {"cmbStatus", ""}, {"txtUrlPath", "/nostatus"}, {"txtUrl", "f.example/"}},
         {},
         "A redirection needs a status: choose permanent, temp, seeother or gone, or type a status number",
         "/nostatus",
         {404, ""},
         {404, ""}},
        {"refused: a first redirect without its URL",
         {root},
         {"temp", "", ""},
         {{"OptUrl", ""}, {"txtUrlPath", "/nourl"}},
         {},
         "With the status \"temp\" Apache 1.3 and 2.0 send the visitor on to another URL, and need it: type the "
         "URL, or choose gone",
         "/nourl",
         {404, ""},
         {404, ""}},
        // A line without a URL given a status that redirects.
        {"refused: gone made temp without a URL",
         {"Redirect gone /g1"},
         {"gone", "/g1", ""},
         {{"cmbStatus", "temp"}},
         {},
         "With the status \"temp\" Apache 1.3 and 2.0 send the visitor on to another URL, and need it: type the "
         "URL, or choose gone",
         "/g1",
         {410, ""},
         {410, ""}},
        {"refused: 410 made permanent without a URL",
         {"Redirect 410 /g2"},
         {"410", "/g2", ""},
         {{"cmbStatus", "permanent"}},
         {},
         "With the status \"permanent\" Apache 1.3 and 2.0 send the visitor on to another URL, and need it: type "
         "the URL, or choose gone",
         "/g2",
         {410, ""},
         {410, ""}},
        // Redirecting numbers: those they know, and those they answer with 500.
        {"307 typed",
         {"Redirect temp /s7 http://s.example/"},
         {"temp", "/s7", "http://s.example/"},
         {{"cmbStatus", "307"}},
         {"Redirect 307 /s7 http://s.example/"},
         "",
         "/s7",
         {302, "http://s.example/"},
         {307, "http://s.example/"}},
        {"refused: 308 typed",
         {"Redirect temp /s8 http://s.example/"},
         {"temp", "/s8", "http://s.example/"},
         {{"cmbStatus", "308"}},
         {},
         "Apache 1.3 and 2.0 answer a redirect with the status \"308\" with 500 Internal Server Error: the statuses "
         "that redirect are 300 to 307 (permanent is 301, temp 302, seeother 303)",
         "/s8",
         {302, "http://s.example/"},
         {302, "http://s.example/"}},
        {"refused: 399 typed",
         {"Redirect temp /s9 http://s.example/"},
         {"temp", "/s9", "http://s.example/"},
         {{"cmbStatus", "399"}},
         {},
         "Apache 1.3 and 2.0 answer a redirect with the status \"399\" with 500 Internal Server Error: the statuses "
         "that redirect are 300 to 307 (permanent is 301, temp 302, seeother 303)",
         "/s9",
         {302, "http://s.example/"},
         {302, "http://s.example/"}},
        // Statuses that take no URL: those they answer with, and those they
        // do not (500, or the connection ended unanswered).
        {"415 typed for gone",
         {"Redirect gone /n5"},
         {"gone", "/n5", ""},
         {{"cmbStatus", "415"}},
         {"Redirect 415 /n5"},
         "",
         "/n5",
         {410, ""},
         {415, ""}},
        {"refused: 417 typed for gone",
         {"Redirect gone /n7"},
         {"gone", "/n7", ""},
         {{"cmbStatus", "417"}},
         {},
         "Apache 1.3 and 2.0 do not answer with the status \"417\" (they send 500 Internal Server Error, or "
         "nothing): the statuses they answer with are 300 to 307, which redirect (permanent is 301, temp 302, "
         "seeother 303), and 100 to 102, 200 to 207, 400 to 416, 418 to 424 and 500 to 510, which take no URL "
         "(gone is 410)",
         "/n7",
         {410, ""},
         {410, ""}},
        {"refused: 600 typed for gone",
         {"Redirect gone /n6"},
         {"gone", "/n6", ""},
         {{"cmbStatus", "600"}},
         {},
         "Apache 1.3 and 2.0 do not answer with the status \"600\" (they send 500 Internal Server Error, or "
         "nothing): the statuses they answer with are 300 to 307, which redirect (permanent is 301, temp 302, "
         "seeother 303), and 100 to 102, 200 to 207, 400 to 416, 418 to 424 and 500 to 510, which take no URL "
         "(gone is 410)",
         "/n6",
         {410, ""},
         {410, ""}},
        // A status left as the box shows it keeps its bytes.
        {"a status Apache reads otherwise than stored, the URL edited",
         {"Redirect 302\\\\x /px http://p.example/"},
         {"302\\x", "/px", "http://p.example/"},
         {{"txtUrl", "p.example/2"}},
         {"Redirect 302\\\\x /px http://p.example/2"},
         "",
         "/px",
         {302, "http://p.example/"},
         {302, "http://p.example/2"}},
        // A target Apache takes for a full URL gets no "http://".
        {"a mail address as the target",
         {"Redirect temp /mail http://m.example/"},
         {"temp", "/mail", "http://m.example/"},
         {{"txtUrl", "mailto:webmaster@example.com"}},
         {"Redirect temp /mail mailto:webmaster@example.com"},
         "",
         "/mail",
         {302, "http://m.example/"},
         {302, "mailto:webmaster@example.com"}},
        {"a host and port without http://",
         {"Redirect temp /hp http://h.example/"},
         {"temp", "/hp", "http://h.example/"},
         {{"txtUrl", "www.example.com:8080/x"}},
         {"Redirect temp /hp http://www.example.com:8080/x"},
         "",
         "/hp",
         {302, "http://h.example/"},
         {302, "http://www.example.com:8080/x"}},
        {"refused: a target of white space in quotes",
         {"Redirect temp /q http://q.example/"},
         {"temp", "/q", "http://q.example/"},
         {{"txtUrl", "\" \""}},
         {},
         MisquotedValue("\" \"").what(),
         "/q",
         {302, "http://q.example/"},
         {302, "http://q.example/"}},
        // A word that ended its line runs to that end, quote and all, as
        // Apache reads it: with a word after it, it is written so that the
        // two are read apart, or refused. A word that had one after it, now
        // at the end, reads as before.
        {"a path whose quote never closes, given a status that redirects",
         {"Redirect gone \")"},
         {"gone", ")", ""},
         {{"cmbStatus", "temp"}, {"txtUrl", "x.example/"}},
         {"Redirect temp ) http://x.example/"},
         "",
         "/)",
         {404, ""},
         {404, ""}},
        {"a path in a quote never closed, with a blank, given a URL",
         {"Redirect gone \"/o p)"},
         {"gone", "/o p)", ""},
         {{"cmbStatus", "permanent"}, {"txtUrl", "o.example/"}},
         {"Redirect permanent \"/o p)\" http://o.example/"},
         "",
         "/o%20p)",
         {410, ""},
         {301, "http://o.example/"}},
        {"an expression whose quote never closes, given a URL",
         {"RedirectMatch gone \"^/rx(.*)"},
         {"gone", "^/rx(.*)", ""},
         {{"cmbStatus", "temp"}, {"txtUrl", "rx.example/$1"}},
         {"RedirectMatch temp ^/rx(.*) http://rx.example/$1"},
         "",
         "/rxpage",
         {410, ""},
         {302, "http://rx.example/page"}},
        {"refused: a path in a quote never closed, ending in a backslash, given a URL",
         {"Redirect gone \"/b s\\\\"},
         {"gone", "/b s\\", ""},
         {{"cmbStatus", "temp"}, {"txtUrl", "b.example/"}},
         {},
         "Apache 1.3 and 2.0 read the URL path \"/b s\\\" to the end of its line, where the file has it, and cannot "
         "read it so with the URL after it: it would stand in quotes, where its final backslash would escape the "
         "closing quote. Type it without that backslash, or choose a status that takes no URL, such as gone",
         "/b%20s%5C",
         {410, ""},
         {410, ""}},
        {"a path ending in backslashes, its URL emptied",
         {"Redirect permanent /e\\\\\\ http://e.example/"},
         {"permanent", "/e\\\\", "http://e.example/"},
         {{"cmbStatus", "gone"}, {"txtUrl", ""}},
         {"Redirect gone /e\\\\\\ "},
         "",
         "/e%5C%5C",
         {301, "http://e.example/"},
         {410, ""}},
        {"a target whose quote never closes, the status changed",
         {"Redirect temp /t \"http://t.example/x"},
         {"temp", "/t", "http://t.example/x"},
         {{"cmbStatus", "permanent"}},
         {"Redirect permanent /t \"http://t.example/x"},
         "",
         "/t",
         {302, "http://t.example/x"},
         {301, "http://t.example/x"}},
    };
    // The stored and written files of all cases are joined, and each build serves them in one run;
    // paths lines up with cases by index.
    std::string storedLines;
    std::string writtenLines;
    std::vector<std::string> paths;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        home.InstallWorkingCopy("Alpha", CrlfLines(c.stored));
        const std::string installed = WorkingCopy();
        messages.asked.clear();
        HomeDirectoryPage* page = Open("");
        ASSERT_NE(page, nullptr);
        // The form is read from the page, so shown[1] is compared with the expression box or the
        // path box as the page chose.
        const bool match = Checked(*page, "optSupportRE");
        EXPECT_EQ((std::vector<std::string>{TextOf(*page, "cmbStatus"),
                                            TextOf(*page, match ? "txtRegularExpression" : "txtUrlPath"),
                                            TextOf(*page, "txtUrl")}),
                  (std::vector<std::string>{c.shown.begin(), c.shown.end()}));
        // Edits are applied in their listed order, which matters where an option is clicked
        // between typed boxes.
        for (const auto& [box, typed] : c.edits) {
            if (qobject_cast<QRadioButton*>(ControlOf(page, box)))
                Click(*page, box);
            else
                TypeIn(*page, box, QString::fromStdString(typed));
        }
        Apply();
        // An empty written means the file must be byte for byte as installed, and that holds for
        // every refused case.
        if (c.written.empty())
            EXPECT_EQ(WorkingCopy(), installed);
        else
            EXPECT_EQ(FilledLines(WorkingCopy()), c.written);
        if (c.refusal.empty()) {
            EXPECT_TRUE(messages.asked.empty());
        } else {
            ASSERT_EQ(messages.asked.size(), 1u);
            // The message the page shows is the expected refusal followed by the server's name.
            EXPECT_EQ(messages.asked[0].text, c.refusal + " (server \"Alpha\").");
            // After a refusal, every typed box keeps what was typed, so the user can mend it and
            // Apply again.
            for (const auto& [box, typed] : c.edits) {
                if (!qobject_cast<QRadioButton*>(ControlOf(page, box))) {
                    EXPECT_EQ(TextOf(*page, box), typed);
                }
            }
            EXPECT_TRUE(sheet->IsApplyEnabled());
        }
        // Where a case was refused, its stored and written texts are the same, so it must serve
        // identically before and after.
        storedLines += installed;
        writtenLines += WorkingCopy();
        paths.push_back(c.fetch);
        sheet->CancelSheet();
        Pump();
    }
    for (const std::string& version : kOldApacheVersions) {
        SCOPED_TRACE("Apache " + version);
        // `httpd -t` of the whole joined file must pass, so no written line may break the
        // configuration for the others.
        home.Write("httpd-" + version + ".conf", OldApacheBaseLines(version, home.PathOf("")) + writtenLines);
        const ApacheCheck check = CheckWithOldApache(version, home.PathOf("httpd-" + version + ".conf"));
        EXPECT_TRUE(check.syntaxOk) << check.output;
        // Each run returns one page per requested path, in order, and both runs must cover every
        // case.
        const std::vector<ServedPage> before = ServeWithOldApache(version, storedLines, {}, paths);
        const std::vector<ServedPage> after = ServeWithOldApache(version, writtenLines, {}, paths);
        ASSERT_EQ(before.size(), cases.size());
        ASSERT_EQ(after.size(), cases.size());
        for (std::size_t i = 0; i < cases.size(); ++i) {
            SCOPED_TRACE(cases[i].what);
            // Both the stored and the written configurations are checked, so a case fails if
            // either the starting point or the result differs from what Apache serves.
            EXPECT_EQ(before[i].status, cases[i].before.status);
            EXPECT_EQ(before[i].location, cases[i].before.location);
            EXPECT_EQ(after[i].status, cases[i].after.status);
            EXPECT_EQ(after[i].location, cases[i].after.location);
        }
    }
}

// Apache 1.3 and 2.0 take a target for a full URL when letters, digits,
// "+", "-" or "." run up to a colon; a Redirect to anything else is refused
// ("Redirect to non-URL"), so that gets "http://".
TEST(RedirectTargetRule, OnlyATargetApacheTakesForAPathGetsHttp)
{
    const std::pair<const char*, const char*> cases[] = {
        {"www.example.test/a", "http://www.example.test/a"},
        {" http://a.example ", "http://a.example"},
        {"Https://a.example", "Https://a.example"},
        {"ftp://a.example", "ftp://a.example"},
        {"svn+ssh://a.example", "svn+ssh://a.example"},
        {"mailto:webmaster@example.com", "mailto:webmaster@example.com"},
        {"news:comp.infosystems.www", "news:comp.infosystems.www"},
        {"urn:isbn:0451450523", "urn:isbn:0451450523"},
        {"1a:b", "1a:b"},
        {"tel:12345", "tel:12345"},
        // A host and its port is a web address, though Apache would take
        // the host for a scheme.
        {"www.example.com:8080/x", "http://www.example.com:8080/x"},
        {"localhost:8080", "http://localhost:8080"},
        {"a.example:81?q", "http://a.example:81?q"},
        {"a.example:x", "a.example:x"},
        {"a_b:c", "http://a_b:c"},
        {":x", "http://:x"},
        {"/local:x", "http:///local:x"},
        {"/local?next=http://a.example", "http:///local?next=http://a.example"},
        {"a.example/x y", "\"http://a.example/x y\""},
        {"\"a.example/x y\"", "\"http://a.example/x y\""},
        {"\"https://a.example/x y\"", "\"https://a.example/x y\""},
    };
    // Each pair is copied out of the array, and RedirectTarget's result for the typed text must
    // equal the written form.
    for (auto [typed, written] : cases)
        EXPECT_EQ(RedirectTarget(typed), written) << typed;
}

}  // namespace
}  // namespace corvale::test::home_directory_page_test
