#include "DirectoryPagesKit.h"

#include "support/ApacheReads.h"

#include <functional>

namespace corvale::test::custom_errors_page_test {
namespace {

const std::string kConf = Crlf({
    "ServerRoot \"/etc/apache\"",
    "ErrorDocument 404 /missing.html",
    "ErrorDocument 500 http://errors.example/500",
    "# between the lines",
    "ErrorDocument 410 Gone",
    "ErrorDocument 403 gone",
    "ErrorDocument 401 \"Unauthorised\"",
    "ErrorDocument 402 /Httpdocs/pay.html",
    "ErrorDocument 503 Sorry, our servers are busy",
    "ErrorDocument 599 /odd.html",
    "<IfModule mod_alias.c>",
    "ErrorDocument 404 /nested.html",
    "</IfModule>",
    "<VirtualHost *>",
    "ServerName errors.example",
    "</VirtualHost>",
});

class CustomErrorsPageTest : public DirectoryPageFixture {
protected:
    void SetUp() override
    {
        InstallServer(kConf);
        harness.Register<CustomErrorsPage>("ppgCustomErrors", "Custom Errors");
    }
    CustomErrorsPage* Open(const std::string& start = "") { return OpenPageOn<CustomErrorsPage>(start); }
};

using Row = std::vector<std::string>;

QTreeWidget* ErrorList(const QWidget& page)
{
    return ControlOf<QTreeWidget>(page, "lstvError");
}

std::vector<Row> Rows(const QTreeWidget* list)
{
    std::vector<Row> rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = list->topLevelItem(i);
        rows.push_back({ItemText(item, 0), ItemText(item, 1), ItemText(item, 2)});
    }
    return rows;
}

// The dialog answering with a code (empty: left as it is), a type and a
// document typed after the type.
ModalScript::Action Answer(const QString& code, const QString& type, const QString& document = {})
{
    std::vector<Typed> boxes{{"CmbType", type}, {"txtDocument", document}};
    if (!code.isEmpty())
        boxes.insert(boxes.begin(), {"CmbErrorCode", code});
    return FillAndOk(std::move(boxes));
}

TEST(ErrorDocumentRules, TypeAndParameter)
{
    const struct {
        const char* code;
        const char* document;
        const char* type;
    } types[] = {
        {"404", "/missing.html", "File"},   {"404", "Not found", "Default"},   {"404", "\"Not found\"", "Default"},
        {"404", "not found", "File"},       {"500", "https://e.example/", "URL"}, {"402", "/xhttpx/a.html", "URL"},
        {"599", "Gone", "File"},            {"410", "Gone", "Default"},        {"410", " Gone", "File"},
        {"404", "'Not found'", "Default"},
    };
    for (const auto& t : types)
        EXPECT_EQ(errors::DocumentType(t.code, t.document), t.type) << t.code << " " << t.document;

    const std::pair<const char*, const char*> parameters[] = {
        {"/missing.html", "/missing.html"},
        {" Forbidden ", "Forbidden"},
        {"Not found", "\"Not found\""},
        {"say \"hi\" now", "\"say \\\"hi\\\" now\""},
        {"\"already quoted\"", "\"already quoted\""},
        {"'already quoted'", "\"already quoted\""},
        {"'\"'", "\"\\\"\""},
        {"C:\\errors\\", "C:\\errors\\\\"},
        {"", ""},
    };
    for (auto [document, parameter] : parameters)
        EXPECT_EQ(errors::DocumentParameter(document, "2.0.49"), parameter) << document;
}

TEST_F(CustomErrorsPageTest, LoadListsTheScopesOwnLinesAndAnApplyWithoutEditsKeepsEveryByte)
{
    CustomErrorsPage* page = Open();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(Rows(ErrorList(*page)), (std::vector<Row>{
                                         {"404", "/missing.html", "File"},
                                         {"500", "http://errors.example/500", "URL"},
                                         {"410", "Gone", "Default"},
                                         {"403", "gone", "File"},
                                         {"401", "\"Unauthorised\"", "Default"},
                                         {"402", "/Httpdocs/pay.html", "URL"},
                                         {"503", "Sorry,", "File"},
                                         {"599", "/odd.html", "File"},
                                     }));
    Apply();
    EXPECT_EQ(WorkingCopy(), canonical);
    // A scope without lines: an empty list, and nothing written.
    CustomErrorsPage* host = Open("<VirtualHost");
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(ErrorList(*host)->topLevelItemCount(), 0);
    Apply();
    EXPECT_EQ(WorkingCopy(), canonical);
}

TEST_F(CustomErrorsPageTest, EditedRowsAreRewrittenInPlaceAndUntouchedOnesKeepTheirLines)
{
    struct Case {
        const char* what;
        std::function<void(CustomErrorsPage&, ModalScript&)> edit;
        std::vector<std::string> lines;
    };
    auto select = [](CustomErrorsPage& p, int row) { ErrorList(p)->setCurrentItem(ErrorList(p)->topLevelItem(row)); };
    const std::vector<std::string> kept = {
        "ErrorDocument 404 /missing.html", "ErrorDocument 500 http://errors.example/500",
        "ErrorDocument 410 Gone",          "ErrorDocument 403 gone",
        "ErrorDocument 401 \"Unauthorised\"", "ErrorDocument 402 /Httpdocs/pay.html",
        "ErrorDocument 503 Sorry, our servers are busy", "ErrorDocument 599 /odd.html"};
    auto with = [&](std::function<void(std::vector<std::string>&)> change) {
        std::vector<std::string> lines = kept;
        change(lines);
        return lines;
    };
    const std::vector<Case> cases = {
        {"a standard text of several words", [&](auto& p, auto& m) {
             select(p, 0);
             m.Then(Answer({}, "Default"));
             Click(p, "cmdEditError");
         },
         with([](auto& l) { l[0] = "ErrorDocument 404 \"Not found\""; })},
        {"a code added with its standard text", [](auto& p, auto& m) {
             m.Then(Answer("408", "Default"));
             Click(p, "cmdAddError");
         },
         with([](auto& l) { l.push_back("ErrorDocument 408 Timeout"); })},
        {"a url added with another scheme", [](auto& p, auto& m) {
             m.Then(Answer("502", "URL", "https://e.example/502"));
             Click(p, "cmdAddError");
         },
         with([](auto& l) { l.push_back("ErrorDocument 502 https://e.example/502"); })},
        // Apache 2.0 would send it as a message: refused, nothing added.
        {"a file with blanks", [](auto& p, auto& m) {
             m.Then([](QDialog& entry) {
                 FillAndOk(entry, {{"CmbErrorCode", "504"}, {"CmbType", "File"}, {"txtDocument", "/my docs/504.html"}});
                 EXPECT_TRUE(entry.isVisible());
                 Click(entry, "CmdCancel");
             });
             Click(p, "cmdAddError");
         },
         kept},
        {"the row of several words edited", [&](auto& p, auto& m) {
             select(p, 6);
             m.Then(Answer({}, "File", "Sorry, come back later"));
             Click(p, "cmdEditError");
         },
         with([](auto& l) { l[6] = "ErrorDocument 503 \"Sorry, come back later\""; })},
        {"the third row removed", [&](auto& p, auto&) {
             select(p, 2);
             Click(p, "cmdRemoveError");
             EXPECT_EQ(ErrorList(p)->currentItem(), ErrorList(p)->topLevelItem(0));
         },
         with([](auto& l) { l.erase(l.begin() + 2); })},
        {"nothing selected: Edit and Remove wait for a row", [&](auto& p, auto&) {
             ErrorList(p)->clearSelection();
             ErrorList(p)->setCurrentItem(nullptr);
             EXPECT_FALSE(Enabled(p, "cmdEditError"));
             EXPECT_FALSE(Enabled(p, "cmdRemoveError"));
             Click(p, "cmdRemoveError");
             EXPECT_TRUE(ErrorList(p)->selectedItems().isEmpty());
         },
         kept},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        home.InstallWorkingCopy("Alpha", kConf);
        CustomErrorsPage* page = Open();
        ASSERT_NE(page, nullptr);
        c.edit(*page, modals);
        Apply();
        EXPECT_EQ(Lines("ErrorDocument"), c.lines);
        // Untouched lines keep their places: the comment stays between them.
        EXPECT_NE(WorkingCopy().find("ErrorDocument 500 http://errors.example/500\r\n# between the lines\r\n"),
                  std::string::npos)
            << WorkingCopy();
        // The line in the nested section is not the scope's.
        EXPECT_NE(WorkingCopy().find("<IfModule mod_alias.c>\r\nErrorDocument 404 /nested.html\r\n"),
                  std::string::npos);
    }
}

// A row added or edited shows the type its document has, whatever type was
// chosen for it, as the page shows it once opened again.
TEST_F(CustomErrorsPageTest, ARowAddedOrEditedShowsTheTypeItsDocumentHasAsOnceOpenedAgain)
{
    const struct {
        const char* what;
        int row;  // the row edited; -1: a row added
        const char* code;
        const char* type;
        const char* document;
        Row shown;
    } cases[] = {
        {"a URL chosen for a path", -1, "408", "URL", "/srv/q1", {"408", "/srv/q1", "File"}},
        {"a file chosen for a web address", -1, "502", "File", "https://e.example/502",
         {"502", "https://e.example/502", "URL"}},
        {"a file chosen for the standard text", -1, "408", "File", "Timeout", {"408", "Timeout", "Default"}},
        {"a Windows path with a pair of backslashes", -1, "409", "File", R"(C:\k\\dir\x)",
         {"409", R"(C:\k\\dir\x)", "File"}},
        {"a path edited in as a URL", 0, nullptr, "URL", "/moved.html", {"404", "/moved.html", "File"}},
        {"a web address edited in as a file", 1, nullptr, "File", "http://errors.example/500b",
         {"500", "http://errors.example/500b", "URL"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        home.InstallWorkingCopy("Alpha", kConf);
        CustomErrorsPage* page = Open();
        ASSERT_NE(page, nullptr);
        QTreeWidget* list = ErrorList(*page);
        if (c.row >= 0)
            list->setCurrentItem(list->topLevelItem(c.row));
        modals.Then(Answer(c.code ? c.code : "", c.type, c.document));
        Click(*page, c.row >= 0 ? "cmdEditError" : "cmdAddError");
        const std::vector<Row> shown = Rows(list);
        ASSERT_EQ(shown.size(), 8u + (c.row < 0 ? 1u : 0u));
        EXPECT_EQ(shown[c.row >= 0 ? static_cast<std::size_t>(c.row) : 8u], c.shown);
        Apply();
        sheet->CancelSheet();
        Pump();
        page = Open();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(Rows(ErrorList(*page)), shown);
        sheet->CancelSheet();
        Pump();
    }
}

TEST_F(CustomErrorsPageTest, AFailedApplyKeepsTheEditForTheNext)
{
    CustomErrorsPage* page = Open();
    ASSERT_NE(page, nullptr);
    const std::vector<std::string> loaded = Lines("ErrorDocument");
    ErrorList(*page)->setCurrentItem(ErrorList(*page)->topLevelItem(2));
    Click(*page, "cmdRemoveError");
    {
        BlockedFile blocked(home.WorkingCopyPath("Alpha"));
        Apply();
        EXPECT_TRUE(sheet->IsApplyEnabled());
    }
    EXPECT_EQ(Lines("ErrorDocument"), loaded);
    Apply();
    std::vector<std::string> expected = loaded;
    expected.erase(expected.begin() + 2);
    EXPECT_EQ(Lines("ErrorDocument"), expected);
}

// A row the model refuses (its line longer than Apache reads) beside a row
// removed: the Apply says why and writes nothing, on a file Corvale has
// written and on one laid out in an editor; the rows stay as edited and
// Apply enabled. The row mended, the next Apply writes both edits.
TEST_F(CustomErrorsPageTest, ARowApacheCannotReadWritesNothingOfTheApply)
{
    std::string laidOut;
    for (const char c : kConf)
        laidOut += c == '\n' ? std::string("\n\n    ") : std::string(1, c);
    const QString document = "/" + QString(8370, 'a') + ".html";
    for (const bool corvaleWritten : {true, false}) {
        SCOPED_TRACE(corvaleWritten ? "written by Corvale" : "laid out in an editor");
        InstallLaidOut(corvaleWritten ? kConf : laidOut, corvaleWritten);
        CustomErrorsPage* page = Open();
        ASSERT_NE(page, nullptr);
        const FilesNow before = FilesAsTheyStand();
        ASSERT_EQ(before.workingCopy.find("\r\n\r\n") != std::string::npos, !corvaleWritten);
        const std::vector<std::string> loaded = Lines("ErrorDocument");
        ErrorList(*page)->setCurrentItem(ErrorList(*page)->topLevelItem(2));
        Click(*page, "cmdRemoveError");
        modals.Then(Answer("504", "File", document));
        Click(*page, "cmdAddError");
        const std::vector<Row> edited = Rows(ErrorList(*page));
        ASSERT_EQ(edited.size(), loaded.size());
        ExpectApplyRefusedForALongLine(before);
        EXPECT_EQ(Rows(ErrorList(*page)), edited);

        ErrorList(*page)->setCurrentItem(ErrorList(*page)->topLevelItem(ErrorList(*page)->topLevelItemCount() - 1));
        modals.Then(Answer({}, "File", "/504.html"));
        Click(*page, "cmdEditError");
        Apply();
        std::vector<std::string> expected = loaded;
        expected.erase(expected.begin() + 2);
        expected.push_back("ErrorDocument 504 /504.html");
        EXPECT_EQ(Lines("ErrorDocument"), expected);
        EXPECT_FALSE(sheet->IsApplyEnabled());
        sheet->CancelSheet();
        Pump();
    }
}

TEST_F(CustomErrorsPageTest, TheDialogRefusesWhatIsMissingAndAddRefusesACodeListed)
{
    CustomErrorsPage* page = Open();
    ASSERT_NE(page, nullptr);
    modals.Then([&](QDialog& entry) {
        auto* codes = ControlOf<QComboBox>(entry, "CmbErrorCode");
        auto* types = ControlOf<QComboBox>(entry, "CmbType");
        auto* browse = ControlOf(entry, "cmdBrowseFile");
        EXPECT_EQ(entry.windowTitle(), "Add Error");
        EXPECT_EQ(codes->count(), 24);
        EXPECT_TRUE(codes->isEnabled());
        // No code chosen: no standard text either.
        EXPECT_EQ(codes->currentIndex(), -1);
        EXPECT_EQ(Text(entry, "LblDefault"), "");
        EXPECT_TRUE(browse->isEnabled());
        types->setCurrentText("Default");
        Click(entry, "cmdOk");
        EXPECT_EQ(messages.Count("Please select a valid error code"), 1);
        codes->setCurrentText("404");
        EXPECT_EQ(Text(entry, "LblDefault"), "Not found");
        types->setCurrentText("File");
        EXPECT_TRUE(browse->isVisibleTo(&entry));
        // White space alone, as Apache reads it, is no document.
        for (const char* blank : {"   ", " \t\v\f "}) {
            Type(entry, "txtDocument", blank);
            Click(entry, "cmdOk");
        }
        EXPECT_EQ(messages.Count("Please enter the value"), 2);
        EXPECT_TRUE(entry.isVisible());
        Type(entry, "txtDocument", "/x.html");
        Click(entry, "cmdOk");
    });
    Click(*page, "cmdAddError");
    EXPECT_EQ(messages.Count("Error details already exist"), 1);
    EXPECT_EQ(ErrorList(*page)->topLevelItemCount(), 8);

    // Edit locks the code, shows the row's type and document; a new type
    // empties the document.
    ErrorList(*page)->setCurrentItem(ErrorList(*page)->topLevelItem(7));
    modals.Then([&](QDialog& entry) {
        EXPECT_EQ(entry.windowTitle(), "Edit Error");
        EXPECT_FALSE(Enabled(entry, "CmbErrorCode"));
        EXPECT_EQ(TextOf(entry, "CmbErrorCode"), "599");
        EXPECT_EQ(TextOf(entry, "CmbType"), "File");
        EXPECT_EQ(TextOf(entry, "txtDocument"), "/odd.html");
        ControlOf<QComboBox>(entry, "CmbType")->setCurrentText("URL");
        EXPECT_EQ(TextOf(entry, "txtDocument"), "");
        EXPECT_FALSE(ControlOf(entry, "cmdBrowseFile")->isVisibleTo(&entry));
        Click(entry, "CmdCancel");
    });
    Click(*page, "cmdEditError");
    Apply();
    EXPECT_EQ(WorkingCopy(), canonical);
}

// The document is read by the rule of every box: a pair of quotes around
// the whole text is quoting, and a quote left open, quotes that close before
// the end, around nothing or white space alone are refused, saying why and
// what works, as is a document no written form gives back; a message of
// several words is written so that the server reads it whole. The real 2.0
// agrees with each verdict (httpd -t), and so does the real 1.3 (the page
// it sends).
TEST_F(CustomErrorsPageTest, ADocumentTheServerWouldNotReadWholeIsRefused)
{
    const struct {
        const char* document;
        const char* version;
        // What the server sends for the line written; none: refused.
        const char* sent;
        // The parameter written, when not the document as typed.
        const char* written = nullptr;
        // What a refusal says works.
        const char* advice = nullptr;
    } cases[] = {
        {"\"a\" \"b\"", "2.0.49", "a\" \"b", "\"a\\\" \\\"b\""},
        {"\"Sorry, it's \"gone\" for now", "2.0.49", nullptr, nullptr, "Put the whole text in one pair of quotes"},
        {"\"Sorry, it's \"gone\" for now", "1.3.29", nullptr, nullptr, "Put the whole text in one pair of quotes"},
        {"Sorry, it's \"gone\" for now", "1.3.29", "Sorry, it's \"gone\" for now", "\"Sorry, it's \"gone\" for now"},
        {"\"Sorry, it's gone", "2.0.49", nullptr, nullptr, "Close the quote at its end"},
        {"\"/x/y.html", "2.0.49", nullptr, nullptr, "Close the quote at its end"},
        {"\"/x/y.html", "1.3.29", nullptr, nullptr, "Close the quote at its end"},
        {"\"Sorry, it's \\\"gone\\\" now\"", "2.0.49", "Sorry, it's \\\"gone\\\" now",
         "\"Sorry, it's \\\\\\\"gone\\\\\\\" now\""},
        {"\"Not found here\"", "1.3.29", "Not found here", "\"Not found here"},
        {"C:\\my errors\\", "2.0.49", nullptr},
        // 1.3 shows the rest of the line as it stands: a blank after the
        // backslash keeps it from joining the next line, and 1.3 drops it.
        {"C:\\my errors\\", "1.3.29", "C:\\my errors\\", "\"C:\\my errors\\ "},
        // Quotes with nothing, or white space alone, inside: a quote alone
        // goes in a pair of the other kind.
        {"\"", "2.0.49", nullptr, nullptr, "Type a value"},
        {"\"\"", "2.0.49", nullptr},
        {"\" ", "2.0.49", nullptr},
        {"''", "2.0.49", nullptr, nullptr, "Type a value"},
        {"\" \"", "2.0.49", nullptr, nullptr, "white space alone"},
        {"\" \"", "1.3.29", nullptr, nullptr, "white space alone"},
        {"\"", "1.3.29", nullptr, nullptr, "Type a value"},
        {"\"\"", "1.3.29", nullptr},
        {"'\"'", "1.3.29", "\"", "\"\""},
    };
    const std::string missing = SharedApacheMissing();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.document) + " on " + c.version);
        const bool accepted = c.sent != nullptr;
        InstallServer(kConf);
        home.AddServer("Alpha", c.version);
        messages.asked.clear();
        CustomErrorsPage* page = Open();
        ASSERT_NE(page, nullptr);
        modals.Then([&](QDialog& entry) {
            FillAndOk(entry, {{"CmbErrorCode", "408"}, {"CmbType", "File"}, {"txtDocument", c.document}});
            EXPECT_EQ(entry.isVisible(), !accepted);
            if (entry.isVisible())
                Click(entry, "CmdCancel");
        });
        Click(*page, "cmdAddError");
        EXPECT_EQ(messages.asked.size(), accepted ? 0u : 1u);
        if (c.advice && !messages.asked.empty()) {
            EXPECT_NE(messages.asked[0].text.find(c.advice), std::string::npos) << messages.asked[0].text;
        }
        Apply();
        sheet->CancelSheet();
        Pump();
        const std::string line = std::string("ErrorDocument 408 ") + (c.written ? c.written : c.document);
        EXPECT_EQ(WorkingCopy().find("\r\n" + line + "\r\n") != std::string::npos, accepted) << WorkingCopy();
        // A line as typed that ends in a backslash would go on into the next.
        if (!missing.empty() || (!c.written && std::string(c.document).ends_with('\\')))
            continue;
        // Served: the line written sends what it must; a refused document
        // written as typed would be refused, or send another text than the
        // one typed.
        const std::string apache = std::string(c.version).substr(0, 3);
        if (!accepted) {
            home.Write("check.conf", OldApacheBaseLines(apache, home.Folder().Path()) + line + "\r\n");
            if (!CheckWithOldApache(apache, home.PathOf("check.conf")).syntaxOk)
                continue;
        }
        const std::vector<ServedPage> pages =
            ServeWithOldApache(apache, "Redirect 408 /c408\r\n" + line + "\r\n", {}, {"/c408"});
        ASSERT_EQ(pages.size(), 1u);
        if (accepted) {
            EXPECT_EQ(pages[0].status, 408);
            EXPECT_EQ(pages[0].body, c.sent);
        } else {
            EXPECT_TRUE(pages[0].status != 408 || pages[0].body != TrimWhiteSpace(c.document)) << pages[0].body;
        }
    }
}

// The message a row shows, as the visitor gets it: on 2.0 a message typed or
// stored in quotes shows in them (its closing one, when it has one, last).
std::string ShownMessage(std::string shown, const std::string& apache)
{
    if (apache == "2.0" && !shown.empty() && (shown.front() == '"' || shown.front() == '\'')) {
        const char quote = shown.front();
        shown.erase(0, 1);
        if (!shown.empty() && shown.back() == quote)
            shown.pop_back();
    }
    return shown;
}

// Each line as a server of its version reads it: a row shows the document the
// server reads (a 1.3 message without the quote that opens it, a 2.0 message
// in its quotes without the escapes, single or double, what stands in them
// being what the real 2.0 sends), with the type that document has; OK in the
// Edit box of every row with nothing edited, and an Apply, keep every byte,
// in the forms Corvale writes and those it wrote before.
TEST_F(CustomErrorsPageTest, ARowShowsWhatItsServerReadsAndAnOkWithNothingEditedKeepsItsLine)
{
    using Lines = std::vector<std::pair<std::string, Row>>;
    const std::vector<std::pair<std::string, Lines>> files = {
        {"1.3.29",
         {
             {"ErrorDocument 403 \"Forbidden", {"403", "Forbidden", "Default"}},
             {"ErrorDocument 404 \"Not found\"", {"404", "Not found\"", "File"}},
             {"ErrorDocument 401 Unauthorised", {"401", "Unauthorised", "Default"}},
             {"ErrorDocument 503 Sorry, our servers are busy", {"503", "Sorry, our servers are busy", "File"}},
             {"ErrorDocument 500 \"Sorry, it's \"gone\"  for \\\"now\\\"",
              {"500", "Sorry, it's \"gone\"  for \\\"now\\\"", "File"}},
             {"ErrorDocument 410 \"gone\\\\", {"410", "gone\\", "File"}},
             {"ErrorDocument 412 /my docs/412.html", {"412", "/my docs/412.html", "File"}},
             {"ErrorDocument 402 http://errors.example/pay", {"402", "http://errors.example/pay", "URL"}},
         }},
        {"2.0.49",
         {
             {"ErrorDocument 503 \"Sorry, it's \\\"gone\\\" for now\"",
              {"503", "\"Sorry, it's \"gone\" for now\"", "File"}},
             {"ErrorDocument 401 \"Unauthorised\"", {"401", "\"Unauthorised\"", "Default"}},
             {"ErrorDocument 404 \"Not found\"", {"404", "\"Not found\"", "Default"}},
             {"ErrorDocument 410 'Gone'", {"410", "'Gone'", "Default"}},
             {"ErrorDocument 403 Forbidden", {"403", "Forbidden", "Default"}},
             {"ErrorDocument 500 C:\\errors\\\\", {"500", "C:\\errors\\", "File"}},
             {"ErrorDocument 502 \"The server made a boo boo.", {"502", "\"The server made a boo boo.", "File"}},
             // Quotes never closed: a message that ends in its quote shows
             // that quote closing it; a blank after a final backslash is no
             // part of the message.
             {"ErrorDocument 400 \"\\\"", {"400", "\"\"\"", "File"}},
             {"ErrorDocument 405 \"nf\\\"", {"405", "\"nf\"\"", "File"}},
             {"ErrorDocument 406 \"5g-f \\ ", {"406", "\"5g-f \\", "File"}},
             // Pages, not messages: the path 2.0 reads, as any list shows a
             // value.
             {"ErrorDocument 407 '/err/single.html'", {"407", "/err/single.html", "File"}},
             {R"(ErrorDocument 408 "/err/\"q\".html")", {"408", R"(/err/"q".html)", "File"}},
             {R"(ErrorDocument 409 "/err\\docs.html")", {"409", R"(/err\docs.html)", "File"}},
             {R"(ErrorDocument 411 "C:\k\\\\dir\x")", {"411", R"(C:\k\\dir\x)", "File"}},
             // A path with a blank in quotes, single or double: 2.0 reads
             // what stands in them, and sends it as the message itself.
             {"ErrorDocument 412 '/srv/x y.html'", {"412", "'/srv/x y.html'", "File"}},
             {"ErrorDocument 413 \"/srv/x y.html\"", {"413", "\"/srv/x y.html\"", "File"}},
             {"ErrorDocument 414 '/srv/it\\'s here.html'", {"414", "'/srv/it's here.html'", "File"}},
         }},
    };
    for (const auto& [version, lines] : files) {
        SCOPED_TRACE(version);
        std::vector<std::string> text{"ServerRoot \"/etc/apache\""};
        std::vector<Row> shown;
        for (const auto& [line, row] : lines) {
            text.push_back(line);
            shown.push_back(row);
        }
        InstallServer(CrlfLines(text));
        home.AddServer("Alpha", version);
        CustomErrorsPage* page = Open();
        ASSERT_NE(page, nullptr);
        QTreeWidget* list = ErrorList(*page);
        EXPECT_EQ(Rows(list), shown);
        for (int row = 0; row < list->topLevelItemCount(); ++row) {
            list->setCurrentItem(list->topLevelItem(row));
            std::string inTheBox;
            modals.Then([&inTheBox](QDialog& entry) {
                inTheBox = ControlText(ControlOf<QLineEdit>(entry, "txtDocument"));
                Click(entry, "cmdOk");
            });
            Click(*page, "cmdEditError");
            // The File box shows the document as the row does.
            if (shown[static_cast<std::size_t>(row)][2] != "Default") {
                EXPECT_EQ(inTheBox, shown[static_cast<std::size_t>(row)][1]);
            }
        }
        EXPECT_EQ(Rows(list), shown);
        EXPECT_TRUE(messages.asked.empty());
        Apply();
        EXPECT_EQ(WorkingCopy(), canonical);
        sheet->CancelSheet();
        Pump();
        if (!version.starts_with("2.") || !SharedApacheMissing().empty())
            continue;
        // What stands in a 2.0 message's quotes is what the real 2.0 sends
        // for its code.
        std::string served;
        std::vector<std::string> paths;
        std::vector<std::string> sent;
        for (const auto& [line, row] : lines)
            if (OpensQuote(row[1])) {
                served += "Redirect " + row[0] + " /c" + row[0] + "\r\n" + line + "\r\n";
                paths.push_back("/c" + row[0]);
                sent.push_back(ShownMessage(row[1], "2.0"));
            }
        const std::vector<ServedPage> pages = ServeWithOldApache("2.0", served, {}, paths);
        ASSERT_EQ(pages.size(), paths.size());
        for (std::size_t i = 0; i < pages.size(); ++i) {
            EXPECT_EQ(pages[i].status, std::stoi(paths[i].substr(2))) << paths[i];
            EXPECT_EQ(pages[i].body, sent[i]) << paths[i];
        }
    }
}

// A row as typed into the dialog, and what a visitor then gets for its code:
// the message as the body, or the page the path or URL names.
struct TypedRow {
    const char* code;
    const char* type;
    const char* document;          // typed; "" for "Default"
    const char* message;           // null for a path or a URL
    const char* message20 = nullptr;  // what 2.0 sends, where 1.3 sends another
};

const TypedRow kTypedRows[] = {
    {"403", "Default", "", "Forbidden"},
    {"404", "Default", "", "Not found"},
    {"410", "File", "Sorry, gone", "Sorry, gone"},
    {"503", "File", "Sorry, it's \"gone\" for now", "Sorry, it's \"gone\" for now"},
    {"500", "File", "C:\\errors\\ and \\\\ more", "C:\\errors\\ and \\\\ more"},
    {"502", "File", "Error: try later", "Error: try later"},
    {"504", "File", "gone\\", "gone\\"},
    // Typed in a pair of quotes, as in every box: what they hold is the
    // message, on 1.3 and 2.0 alike.
    {"400", "File", "\"\\\"", "\\"},
    {"405", "File", "\"nf\\\"", "nf\\"},
    {"406", "File", "'5g-f \"x\"'", "5g-f \"x\""},
    {"407", "File", "\"Not found here\"", "Not found here"},
    {"409", "File", "'\"'", "\""},
    {"412", "File", "/errors/412.html", nullptr},
    {"402", "URL", "http://errors.example/pay", nullptr},
};

class CustomErrorsServedTest : public CustomErrorsPageTest, public ::testing::WithParamInterface<const char*> {};

// What the user typed is what a visitor gets, from Apache 1.3 and 2.0 alike:
// each row added in the dialog shows, once the sheet is opened again, as it
// did after the Add, and a message row shows what its server sends; the
// server of the version takes the file (httpd -t), 2.0 reads each message as
// one word (apache-reads), and served, each code answers with the message
// typed, or the page the path or URL names.
TEST_P(CustomErrorsServedTest, WhatWasTypedIsWhatTheVisitorGets)
{
    const std::string apache = GetParam();
    InstallServer(Crlf({"ServerRoot \"/etc/apache\""}));
    home.AddServer("Alpha", apache == "1.3" ? "1.3.29" : "2.0.49");
    CustomErrorsPage* page = Open();
    ASSERT_NE(page, nullptr);
    for (const TypedRow& row : kTypedRows) {
        modals.Then(Answer(row.code, row.type, row.document));
        Click(*page, "cmdAddError");
    }
    EXPECT_TRUE(messages.asked.empty());
    const std::vector<Row> added = Rows(ErrorList(*page));
    ASSERT_EQ(added.size(), std::size(kTypedRows));
    Apply();
    sheet->CancelSheet();
    Pump();
    page = Open();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(Rows(ErrorList(*page)), added);
    // The message each row sends on this server.
    auto message = [&](const TypedRow& row) {
        return apache == "2.0" && row.message20 ? row.message20 : row.message;
    };
    for (std::size_t i = 0; i < added.size(); ++i) {
        if (kTypedRows[i].message) {
            EXPECT_EQ(ShownMessage(added[i][1], apache), message(kTypedRows[i])) << added[i][1];
        }
    }

    // The lines as they stand in the file, each row's parameter after its
    // code.
    std::string written;
    std::vector<std::string> parameters;
    const std::string file = WorkingCopy();
    for (std::size_t at = file.find("\r\nErrorDocument "); at != std::string::npos;
         at = file.find("\r\nErrorDocument ", at + 2)) {
        const std::string line = file.substr(at + 2, file.find("\r\n", at + 2) - at - 2);
        written += line + "\r\n";
        parameters.push_back(line.substr(line.find(' ', 14) + 1));
    }
    ASSERT_EQ(parameters.size(), std::size(kTypedRows)) << file;

    if (const std::string missing = SharedApacheMissing(); !missing.empty())
        GTEST_SKIP() << missing;
    home.Write("check.conf", OldApacheBaseLines(apache, home.Folder().Path()) + written);
    const ApacheCheck check = CheckWithOldApache(apache, home.PathOf("check.conf"));
    EXPECT_TRUE(check.syntaxOk) << check.output;
    if (apache == "2.0") {
        const std::vector<ApacheWord> words = ApacheReads("2.0", parameters);
        for (std::size_t i = 0; i < words.size(); ++i)
            if (kTypedRows[i].message) {
                EXPECT_FALSE(words[i].refused) << parameters[i];
                EXPECT_EQ(words[i].text, message(kTypedRows[i])) << parameters[i];
            }
    }

    std::string redirects;
    std::vector<std::string> paths;
    for (const TypedRow& row : kTypedRows) {
        const std::string code = row.code;
        paths.push_back(code == "404" ? "/missing" : "/c" + code);
        if (code != "404")
            redirects += "Redirect " + code + " /c" + code + "\r\n";
    }
    const std::vector<ServedPage> pages =
        ServeWithOldApache(apache, redirects + written, {{"errors/412.html", "page 412\n"}}, paths);
    ASSERT_EQ(pages.size(), paths.size());
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const TypedRow& row = kTypedRows[i];
        SCOPED_TRACE(std::string(row.code) + " " + parameters[i]);
        if (row.message) {
            EXPECT_EQ(pages[i].status, std::atoi(row.code));
            EXPECT_EQ(pages[i].body, message(row));
        } else if (std::string(row.type) == "URL") {
            EXPECT_EQ(pages[i].status, 302);
            EXPECT_EQ(pages[i].location, row.document);
        } else {
            EXPECT_EQ(pages[i].body, "page 412\n");
        }
    }
}

// A path or URL with a blank in it is a message to Apache 2.0, which sends
// its text instead of the page (served as it would have been written):
// refused in the dialog with why, nothing added; mended, the row is added
// and the page it names is what the visitor gets. Apache 1.3 takes the rest
// of the line for the path, and serves the page a path with a blank names.
TEST_P(CustomErrorsServedTest, APathWithABlankIsWhatTheServerServes)
{
    const std::string apache = GetParam();
    const bool apache13 = apache == "1.3";
    InstallServer(Crlf({"ServerRoot \"/etc/apache\""}));
    home.AddServer("Alpha", apache13 ? "1.3.29" : "2.0.49");
    const struct {
        const char* code;
        const char* type;
        const char* blank;
        const char* mended;
    } all[] = {
        {"404", "File", "/err docs/404.html", "/err_docs/404.html"},
        {"403", "File", " /err docs/403.html\t", "/err_docs/403.html"},
        {"402", "URL", "http://errors.example/pay now", "http://errors.example/pay"},
    };
    // 1.3 is given the paths only: a URL with a blank is written for it as
    // a message, as any document that is no path or URL to it.
    const std::size_t count = apache13 ? 2 : std::size(all);
    CustomErrorsPage* page = Open();
    ASSERT_NE(page, nullptr);
    std::string unrefused;
    std::vector<std::string> paths;
    for (std::size_t i = 0; i < count; ++i) {
        const auto& c = all[i];
        SCOPED_TRACE(c.blank);
        messages.asked.clear();
        modals.Then([&](QDialog& entry) {
            FillAndOk(entry, {{"CmbErrorCode", c.code}, {"CmbType", c.type}, {"txtDocument", c.blank}});
            EXPECT_EQ(entry.isVisible(), !apache13);
            if (!entry.isVisible())
                return;
            EXPECT_EQ(TextOf(entry, "txtDocument"), c.blank);
            FillAndOk(entry, {{"txtDocument", c.mended}});
            EXPECT_FALSE(entry.isVisible());
        });
        Click(*page, "cmdAddError");
        if (apache13) {
            EXPECT_TRUE(messages.asked.empty());
        } else {
            ASSERT_EQ(messages.asked.size(), 1u);
            EXPECT_EQ(messages.asked[0].text, "Apache 2.0 would send the document " + TrimWhiteSpace(c.blank) +
                                                  " as a message, its text itself, not the page it names: a "
                                                  "document with a blank in it is a message to it. Name a page "
                                                  "whose path has no blank.");
        }
        unrefused += "ErrorDocument " + std::string(c.code) + " " +
                     errors::DocumentParameter(c.blank, apache13 ? "1.3.29" : "2.0.49") + "\r\n";
        paths.push_back(std::string(c.code) == "404" ? "/missing" : "/c" + std::string(c.code));
    }
    Apply();
    std::string written;
    for (const std::string& line : FilledLines(WorkingCopy()))
        if (line.starts_with("ErrorDocument "))
            written += line + "\r\n";
    EXPECT_EQ(written, apache13 ? Crlf({"ErrorDocument 404 /err docs/404.html", "ErrorDocument 403 /err docs/403.html"})
                                : Crlf({"ErrorDocument 404 /err_docs/404.html", "ErrorDocument 403 /err_docs/403.html",
                                        "ErrorDocument 402 http://errors.example/pay"}));

    if (const std::string missing = SharedApacheMissing(); !missing.empty())
        GTEST_SKIP() << missing;
    const std::string redirects = "Redirect 403 /c403\r\nRedirect 402 /c402\r\n";
    const std::vector<SiteFile> site = {{"err docs/404.html", "page 404\n"},
                                        {"err docs/403.html", "page 403\n"},
                                        {"err_docs/404.html", "page 404\n"},
                                        {"err_docs/403.html", "page 403\n"}};
    const std::vector<ServedPage> before = ServeWithOldApache(apache, redirects + unrefused, site, paths);
    const std::vector<ServedPage> after = ServeWithOldApache(apache, redirects + written, site, paths);
    ASSERT_EQ(before.size(), count);
    ASSERT_EQ(after.size(), count);
    for (std::size_t i = 0; i < count; ++i) {
        SCOPED_TRACE(all[i].blank);
        EXPECT_EQ(before[i].status, std::atoi(all[i].code));
        EXPECT_EQ(after[i].status, std::string(all[i].type) == "URL" ? 302 : std::atoi(all[i].code));
        if (std::string(all[i].type) == "URL") {
            EXPECT_EQ(before[i].body, TrimWhiteSpace(all[i].blank));
            EXPECT_EQ(after[i].location, all[i].mended);
            continue;
        }
        const std::string page = "page " + std::string(all[i].code) + "\n";
        EXPECT_EQ(before[i].body, apache13 ? page : TrimWhiteSpace(all[i].blank));
        EXPECT_EQ(after[i].body, page);
    }
}

INSTANTIATE_TEST_SUITE_P(Apache, CustomErrorsServedTest, ::testing::Values("1.3", "2.0"),
                         [](const auto& info) { return std::string(info.param[0] == '1' ? "Apache13" : "Apache20"); });

}  // namespace
}  // namespace corvale::test::custom_errors_page_test

namespace corvale::test::custom_errors_page_test {
namespace {

class RemoteCustomErrorsPageTest : public DirectoryPageFixture {
protected:
    void SetUp() override
    {
        InstallServer(kConf, /*remote=*/true);
        harness.Register<CustomErrorsPage>("ppgCustomErrors", "Custom Errors");
    }
};

TEST_F(RemoteCustomErrorsPageTest, BrowseShowsForAFileButOnlyALocalServerMayUseIt)
{
    CustomErrorsPage* page = OpenPageOn<CustomErrorsPage>("");
    ASSERT_NE(page, nullptr);
    modals.Then([](QDialog& entry) {
        ControlOf<QComboBox>(entry, "CmbType")->setCurrentText("File");
        EXPECT_TRUE(ControlOf(entry, "cmdBrowseFile")->isVisibleTo(&entry));
        EXPECT_FALSE(Enabled(entry, "cmdBrowseFile"));
        Click(entry, "CmdCancel");
    });
    Click(*page, "cmdAddError");
}

}  // namespace
}  // namespace corvale::test::custom_errors_page_test
