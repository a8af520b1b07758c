/*
 * Tests the MIME configuration dialog on a file with server lines, an <IfModule>, a <VirtualHost>
 * and a <Directory> holding a <Limit>. It checks what each scope loads and offers, that only
 * edited lines are rewritten, and how quoted words are read and written. It also checks the Apache
 * 2.0 rule for Any and NegotiatedOnly with a real check of the lines written, edits kept across a
 * failed Apply, repeated Apply, and the entry dialogs. Each test installs lines as CRLF text,
 * opens the dialog on a scope prefix, drives controls by object name, and queues answers to modal
 * entries before the click that opens them.
 */
#include "MimeLanguageKit.h"

#include "dialogs/mime_language/MimeConfigDialog.h"
#include "support/ApacheReads.h"

#include <QListWidget>

namespace corvale::test::mime_config_dialog_test {
namespace {

// The server level writes addtype and the views in lowercase, and both still load; TypesConfig,
// AddType and ModMimeUsePathInfo also appear in sections so each scope's load can be told apart,
// and one MultiviewsMatch sits inside the <Limit>.
const std::vector<std::string> kConf = {
    "TypesConfig conf/mime.types",
    "AddType text/html .html .htm",
    "addtype application/x-gzip .gz",
    "AddHandler cgi-script .cgi .pl",
    "AddInputFilter DEFLATE .gz",
    "AddOutputFilter INCLUDES .shtml",
    "AddEncoding x-compress .Z",
    "MultiviewsMatch handlers filters",
    "<IfModule mod_mime.c>",
    "AddType text/plain .txt",
    "TypesConfig other.types",
    "</IfModule>",
    "<VirtualHost *:80>",
    "AddType image/png .png",
    "TypesConfig vhost.types",
    "ModMimeUsePathInfo On",
    "</VirtualHost>",
    "<Directory \"/srv/www\">",
    "ModMimeUsePathInfo on",
    "<Limit GET>",
    "MultiviewsMatch Any",
    "</Limit>",
    "MultiviewsMatch NegotiatedOnly",
    "AddType text/css .css",
    "</Directory>",
};

class MimeConfigDialogTest : public SettingsDialogFixture {
protected:
    void SetUp() override { Install(CrlfLines(kConf)); }
    std::unique_ptr<MimeConfigDialog> OpenOn(const std::string& scope) { return Open<MimeConfigDialog>(scope); }
};

TEST_F(MimeConfigDialogTest, LoadsTheScopesOwnLinesWithEveryExtensionOfALineInOneRow)
{
    auto dialog = OpenOn("");
    EXPECT_EQ(dialog->windowTitle(), "MIME Configuration");
    // Rows here are "extensions | value", the reverse of the icon and language lists, and the
    // lowercase addtype line loads like the other.
    EXPECT_EQ(Rows(ControlOf<QTreeWidget>(dialog, "lstMimeTypes")),
              (std::vector<std::string>{".html .htm | text/html", ".gz | application/x-gzip"}));
    EXPECT_EQ(Rows(ControlOf<QTreeWidget>(dialog, "lstHandler")), std::vector<std::string>{".cgi .pl | cgi-script"});
    EXPECT_EQ(Rows(ControlOf<QTreeWidget>(dialog, "lstInputFilter")), std::vector<std::string>{".gz | DEFLATE"});
    EXPECT_EQ(Rows(ControlOf<QTreeWidget>(dialog, "lstOutputFilter")), std::vector<std::string>{".shtml | INCLUDES"});
    EXPECT_EQ(Rows(ControlOf<QTreeWidget>(dialog, "lstvEncoding")), std::vector<std::string>{".Z | x-compress"});
    EXPECT_EQ(ControlOf<QLineEdit>(dialog, "txtTypesConfig")->text(), "conf/mime.types");
    std::vector<std::string> ticked;
    // By the indexes later cases tick, the views are listed as Any, NegotiatedOnly, Filters,
    // Handlers; the lowercase handlers filters line ticks the last two.
    for (int i = 0; i < ControlOf<QListWidget>(dialog, "lstMultiViewsMatch")->count(); ++i)
        if (ControlOf<QListWidget>(dialog, "lstMultiViewsMatch")->item(i)->checkState() == Qt::Checked)
            ticked.push_back(ControlOf<QListWidget>(dialog, "lstMultiViewsMatch")->item(i)->text().toStdString());
    EXPECT_EQ(ticked, (std::vector<std::string>{"Filters", "Handlers"}));
    // The input filter list is shown first and the output list hidden; the radio buttons swap
    // them.
    EXPECT_FALSE(ControlOf<QTreeWidget>(dialog, "lstInputFilter")->isHidden());
    EXPECT_TRUE(ControlOf<QTreeWidget>(dialog, "lstOutputFilter")->isHidden());
    EXPECT_FALSE(dialog->ApplyButton()->isEnabled());
    // Switching which filter list is shown is no edit.
    ControlOf<QRadioButton>(dialog, "optOpFilters")->click();
    EXPECT_TRUE(ControlOf<QTreeWidget>(dialog, "lstInputFilter")->isHidden());
    ControlOf<QRadioButton>(dialog, "optIpFilter")->click();
    EXPECT_FALSE(dialog->ApplyButton()->isEnabled());
}

// Which single values a scope offers: TypesConfig at the server level only,
// ModMimeUsePathInfo only where Apache takes it.
TEST_F(MimeConfigDialogTest, EachScopeOffersOnlyWhatApacheTakesThere)
{
    // Per scope: whether TypesConfig, its label and Browse are enabled, whether the path-info box
    // is, and the text each one shows.
    const struct {
        const char* scope;
        bool typesConfig;
        bool pathInfo;
        const char* types;
        const char* pathInfoText;
    } cases[] = {
        {"", true, false, "conf/mime.types", ""},
        {"<IfModule", false, false, "", ""},
        {"<VirtualHost", false, false, "", "On"},
        {"<Directory", false, true, "", "On"},
    };
    // Sections that hold a TypesConfig line still show it empty and disabled; the <VirtualHost>
    // shows its ModMimeUsePathInfo as On but disabled, and the <Directory> shows its lowercase on
    // as On, enabled.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scope);
        auto dialog = OpenOn(c.scope);
        EXPECT_EQ(ControlOf<QLineEdit>(dialog, "txtTypesConfig")->isEnabled(), c.typesConfig);
        EXPECT_EQ(ControlOf<QLabel>(dialog, "lblTypesconfig")->isEnabled(), c.typesConfig);
        EXPECT_EQ(ControlOf<QPushButton>(dialog, "cmdBrowseFile")->isEnabled(), c.typesConfig);
        EXPECT_EQ(ControlOf<QLineEdit>(dialog, "txtTypesConfig")->text().toStdString(), c.types);
        EXPECT_EQ(ControlOf<QComboBox>(dialog, "cmbModeMimeUsePathInfo")->isEnabled(), c.pathInfo);
        EXPECT_EQ(ControlOf<QComboBox>(dialog, "cmbModeMimeUsePathInfo")->currentText().toStdString(), c.pathInfoText);
        EXPECT_FALSE(dialog->ApplyButton()->isEnabled()) << "emptying a section's TypesConfig is no edit";
    }
}

class MimeConfigOnARemoteServer : public SettingsDialogFixture {
protected:
    // Same lines, installed with a version and the third argument set; the types field stays
    // editable while Browse is disabled.
    void SetUp() override { Install(CrlfLines(kConf), "2.0.49", true); }
};

TEST_F(MimeConfigOnARemoteServer, BrowseIsOfferedForALocalServerOnly)
{
    auto dialog = Open<MimeConfigDialog>("");
    EXPECT_TRUE(ControlOf<QLineEdit>(dialog, "txtTypesConfig")->isEnabled());
    EXPECT_FALSE(ControlOf<QPushButton>(dialog, "cmdBrowseFile")->isEnabled());
}

// The save table: an edit on one scope, and the working copy's lines after
// OK. Lines of other scopes, and lines the user did not touch, stay; a list
// that changed is written back in row order at the end of its scope (the
// server level's own lines come after the sections).
TEST_F(MimeConfigDialogTest, SavesOnlyWhatWasEditedAndKeepsEveryExtension)
{
    using Lines = std::vector<std::string>;
    const Lines conf = kConf;
    // Each case gives a name, the scope to open, the edit, and every line expected after OK.
    const struct {
        const char* what;
        const char* scope;
        std::function<void(MimeConfigDialog&, ModalScript&)> edit;
        Lines expected;
    } cases[] = {
        {"nothing edited", "", [](MimeConfigDialog&, ModalScript&) {}, conf},
        {"a type added with two extensions", "",
         [](MimeConfigDialog& d, ModalScript& m) {
             // The new type follows the lowercase addtype line, the last type of the server level,
             // not the <IfModule>'s type after it.
             m.Then(Answer(".svg .svgz", "image/svg+xml"));
             ControlOf<QPushButton>(d, "cmdAddType")->click();
         },
         After(conf, "addtype application/x-gzip .gz", {"AddType image/svg+xml .svg .svgz"})},
        {"the first type removed", "",
         [](MimeConfigDialog& d, ModalScript&) {
             Select(ControlOf<QTreeWidget>(d, "lstMimeTypes"), 0);
             ControlOf<QPushButton>(d, "cmdRemoveType")->click();
         },
         Without(conf, "AddType text/html .html .htm")},
        {"an output filter edited, with filters of the administrator's own", "",
         [](MimeConfigDialog& d, ModalScript& m) {
             ControlOf<QRadioButton>(d, "optOpFilters")->click();
             Select(ControlOf<QTreeWidget>(d, "lstOutputFilter"), 0);
             // The value holds two filters joined by a semicolon and is written as typed; the
             // extra extension joins the same line in place.
             m.Then(Answer(".shtml .inc", "INCLUDES;gzip-out"));
             ControlOf<QPushButton>(d, "cmdEditFilter")->click();
         },
         Replaced(conf, "AddOutputFilter INCLUDES .shtml", "AddOutputFilter INCLUDES;gzip-out .shtml .inc")},
        {"TypesConfig typed with a blank in the path", "",
         [](MimeConfigDialog& d, ModalScript&) { ControlOf<QLineEdit>(d, "txtTypesConfig")->setText("/etc/my types/mime.types"); },
         Replaced(conf, "TypesConfig conf/mime.types", "TypesConfig \"/etc/my types/mime.types\"")},
        {"TypesConfig emptied", "", [](MimeConfigDialog& d, ModalScript&) { ControlOf<QLineEdit>(d, "txtTypesConfig")->clear(); },
         Without(conf, "TypesConfig conf/mime.types")},
        {"Handlers unticked", "",
         [](MimeConfigDialog& d, ModalScript&) { ControlOf<QListWidget>(d, "lstMultiViewsMatch")->item(3)->setCheckState(Qt::Unchecked); },
         Replaced(conf, "MultiviewsMatch handlers filters", "MultiviewsMatch Filters")},
        {"a directory's ModMimeUsePathInfo turned off", "<Directory",
         [](MimeConfigDialog& d, ModalScript&) { ControlOf<QComboBox>(d, "cmbModeMimeUsePathInfo")->setCurrentIndex(1); },
         Replaced(conf, "ModMimeUsePathInfo on", "ModMimeUsePathInfo Off")},
        {"a directory's views: its own line shown and written, its <Limit>'s left alone", "<Directory",
         [](MimeConfigDialog& d, ModalScript&) {
             auto* views = ControlOf<QListWidget>(d, "lstMultiViewsMatch");
             EXPECT_EQ(views->item(0)->checkState(), Qt::Unchecked);
             EXPECT_EQ(views->item(1)->checkState(), Qt::Checked);
             // The <Directory>'s own NegotiatedOnly shows ticked and the <Limit>'s Any does not.
             // Ticking Handlers and then Filters unticks NegotiatedOnly, and they are written in
             // list order, Filters first, not in the order ticked.
             views->item(3)->setCheckState(Qt::Checked);
             views->item(2)->setCheckState(Qt::Checked);
             EXPECT_EQ(views->item(1)->checkState(), Qt::Unchecked);
         },
         Replaced(conf, "MultiviewsMatch NegotiatedOnly", "MultiviewsMatch Filters Handlers")},
        {"a virtual host's type added; its TypesConfig and ModMimeUsePathInfo stay", "<VirtualHost",
         [](MimeConfigDialog& d, ModalScript& m) {
             // The section's TypesConfig and ModMimeUsePathInfo lines, shown disabled, stay as
             // they are.
             m.Then(Answer(".webp", "image/webp"));
             ControlOf<QPushButton>(d, "cmdAddType")->click();
         },
         After(conf, "AddType image/png .png", {"AddType image/webp .webp"})},
    };
    // Among the cases, TypesConfig with a blank is written in double quotes, and an emptied one is
    // dropped. Unticking Handlers, item 3, rewrites the views line as Filters in capitalised
    // spelling. Index 1 of the directory's path-info box writes Off.
    OkEachCase<MimeConfigDialog>(kConf, cases);
}

// A word the file has in quotes is the word Apache reads: a view in quotes,
// closed or never closed, is shown ticked and unticked by a view ticked that
// stands alone; a type that ended its line in a quote never closed, given an
// extension after it, is written so that Apache reads the two apart.
TEST_F(MimeConfigDialogTest, AWordInQuotesIsTheWordApacheReads)
{
    // The type's quote is never closed, and the views line has Filters closed and Handlers open;
    // both views still load ticked.
    const std::vector<std::string> conf = {"AddType \"text/html", "MultiviewsMatch \"Filters\" \"Handlers"};
    const struct {
        const char* what;
        std::function<void(MimeConfigDialog&, ModalScript&)> edit;
        std::vector<std::string> expected;
    } cases[] = {
        {"Any ticked",
         [](MimeConfigDialog& d, ModalScript&) {
             auto* views = ControlOf<QListWidget>(d, "lstMultiViewsMatch");
             EXPECT_EQ(views->item(2)->checkState(), Qt::Checked);
             EXPECT_EQ(views->item(3)->checkState(), Qt::Checked);
             // Ticking Any unticks both other views, so the line becomes Any alone.
             views->item(0)->setCheckState(Qt::Checked);
             EXPECT_EQ(views->item(2)->checkState(), Qt::Unchecked);
             EXPECT_EQ(views->item(3)->checkState(), Qt::Unchecked);
         },
         Replaced(conf, conf.back(), "MultiviewsMatch Any")},
        {"an extension given to the type, the type left as it stands",
         [](MimeConfigDialog& d, ModalScript& m) {
             Select(ControlOf<QTreeWidget>(d, "lstMimeTypes"), 0);
             // The value comes back with its opening quote, and the written line drops it, so
             // Apache reads text/html and .x as two words.
             m.Then(Answer(".x", "\"text/html"));
             ControlOf<QPushButton>(d, "cmdEditType")->click();
         },
         Replaced(conf, conf.front(), "AddType text/html .x")},
    };
    OkEachCase<MimeConfigDialog>(conf, cases);
}

// Apache 2.0 takes Any and NegotiatedOnly only alone ("Filters is
// incompatible with Any and NegotiatedOnly"), however the file has them: a
// view ticked unticks those it cannot stand beside, and a line the file
// holds so, edited without mending it, is refused with nothing written.
// Each line written passes 2.0's check.
TEST_F(MimeConfigDialogTest, AnyAndNegotiatedOnlyStandAloneHoweverStored)
{
    struct Case {
        const char* stored;
        std::vector<std::pair<int, bool>> ticks;  // view, ticked
        const char* written;                      // "": refused, nothing written
    };
    // Traced: the unclosed "Any reads as Any, and ticking Filters unticks it, so Filters is
    // written alone. The seventh case keeps Any beside Filters after Handlers is unticked, and the
    // eighth keeps NegotiatedOnly beside Handlers after Filters is unticked, so both are refused.
    const Case cases[] = {
        {"MultiviewsMatch \"Any", {{2, true}}, "MultiviewsMatch Filters"},
        {"MultiviewsMatch \"NegotiatedOnly", {{2, true}}, "MultiviewsMatch Filters"},
        {"MultiviewsMatch 'NegotiatedOnly'", {{3, true}}, "MultiviewsMatch Handlers"},
        {"MultiviewsMatch Filters \"Handlers\"", {{1, true}}, "MultiviewsMatch NegotiatedOnly"},
        {"MultiviewsMatch \"Filters", {{0, true}}, "MultiviewsMatch Any"},
        {"MultiviewsMatch Any Filters", {{3, true}}, "MultiviewsMatch Filters Handlers"},
        {"MultiviewsMatch Any Filters Handlers", {{3, false}}, ""},
        {"MultiviewsMatch Handlers Filters \"NegotiatedOnly", {{2, false}}, ""},
    };
    const std::string refusal =
        "Apache 2.0 takes Any and NegotiatedOnly in MultiviewsMatch only alone, and refuses either beside another "
        "view: only Filters and Handlers go together. Untick the views it cannot take together (server \"Alpha\").";
    std::vector<std::string> written;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // Each case installs its own two lines anew, so a refused Apply can be compared with the
        // copy as just installed.
        Install(CrlfLines({"ServerRoot /srv", c.stored}));
        auto dialog = OpenOn("");
        auto* views = ControlOf<QListWidget>(dialog, "lstMultiViewsMatch");
        for (const auto& [view, ticked] : c.ticks)
            views->item(view)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
        // The prompts are cleared before each Apply so the checks see only what that Apply asked.
        messages.asked.clear();
        dialog->ApplyButton()->click();
        Pump();
        // A non-empty expected line means Apply must succeed with no prompt, leaving just
        // ServerRoot and that line.
        if (*c.written) {
            EXPECT_TRUE(messages.asked.empty());
            EXPECT_EQ(FilledLines(WorkingCopy()), (std::vector<std::string>{"ServerRoot /srv", c.written}));
            written.push_back(c.written);
            continue;
        }
        // Refused: exactly one message, naming server Alpha, the file left as installed, and the
        // dialog still open with Apply enabled.
        ASSERT_EQ(messages.asked.size(), 1u);
        EXPECT_EQ(messages.asked[0].text, refusal);
        EXPECT_EQ(WorkingCopy(), before);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_TRUE(dialog->ApplyButton()->isEnabled());
        // Mended: the view that stands alone unticked, the next Apply writes.
        for (int alone : {0, 1})
            views->item(alone)->setCheckState(Qt::Unchecked);
        messages.asked.clear();
        dialog->ApplyButton()->click();
        Pump();
        EXPECT_TRUE(messages.asked.empty());
        const std::vector<std::string> lines = FilledLines(WorkingCopy());
        // Two lines remain, ServerRoot and the mended views, and the second is kept for the real
        // check; the last case mends to Handlers alone, as the check after the loop expects.
        ASSERT_EQ(lines.size(), 2u);
        written.push_back(lines.back());
    }
    EXPECT_EQ(written.back(), "MultiviewsMatch Handlers");
    // Without the shared old Apache the real check is skipped, once every dialog check has run.
    if (const std::string why = SharedApacheMissing(); !why.empty())
        GTEST_SKIP() << why;
    // Each line in a section of its own: the views of one section add up.
    std::string lines = OldApacheBaseLines("2.0", home.PathOf(""));
    // The 2.0 base lines use the home as root, and each section's path is /srv/v followed by the
    // case's index.
    for (std::size_t i = 0; i < written.size(); ++i)
        lines += "<Directory \"/srv/v" + std::to_string(i) + "\">\r\n" + written[i] + "\r\n</Directory>\r\n";
    home.Write("httpd-2.0.conf", lines);
    // The whole file must pass 2.0's syntax check; on failure the output and the lines are
    // printed.
    const ApacheCheck check = CheckWithOldApache("2.0", home.PathOf("httpd-2.0.conf"));
    EXPECT_TRUE(check.syntaxOk) << check.output << lines;
}

TEST_F(MimeConfigDialogTest, AFailedApplyKeepsEveryEditForTheNext)
{
    ApplyFailsThenWritesEveryEdit<MimeConfigDialog>(
        kConf,
        [](MimeConfigDialog& d) {
            // Both edits, Handlers unticked and a path holding a blank, must be written together
            // by the Apply that finally succeeds.
            ControlOf<QListWidget>(d, "lstMultiViewsMatch")->item(3)->setCheckState(Qt::Unchecked);
            ControlOf<QLineEdit>(d, "txtTypesConfig")->setText("conf/my types");
        },
        Replaced(Replaced(kConf, "MultiviewsMatch handlers filters", "MultiviewsMatch Filters"),
                 "TypesConfig conf/mime.types", "TypesConfig \"conf/my types\""));
}

// After an Apply writes the added type, Apply is disabled again, and OK with no further edit
// leaves the file exactly as that Apply wrote it.
TEST_F(MimeConfigDialogTest, ApplyTwiceWithoutEditsWritesTheSameFile)
{
    auto dialog = OpenOn("");
    modals.Then(Answer(".svg", "image/svg+xml"));
    ControlOf<QPushButton>(dialog, "cmdAddType")->click();
    Pump();
    EXPECT_TRUE(dialog->ApplyButton()->isEnabled());
    dialog->ApplyButton()->click();
    const std::string once = WorkingCopy();
    EXPECT_NE(once, before);
    EXPECT_FALSE(dialog->ApplyButton()->isEnabled());
    ControlOf<QPushButton>(dialog, "cmdOk")->click();
    EXPECT_EQ(WorkingCopy(), once);
}

TEST_F(MimeConfigDialogTest, EntryDialogsRefuseAnEmptyFieldAndCancelChangesNothing)
{
    auto dialog = OpenOn("");
    // OK with the extension empty, or white space alone (it would write the
    // line without an extension): the message, and the dialog stays.
    modals.Then([](QDialog& shown) {
        auto& entry = dynamic_cast<ExtensionEntryDialog&>(shown);
        entry.SetFields("", "x-gzip");
        ControlOf<QPushButton>(entry, "cmdOk")->click();
        EXPECT_TRUE(entry.isVisible());
        entry.SetFields(" \t", "x-gzip");
        ControlOf<QPushButton>(entry, "cmdOk")->click();
        EXPECT_TRUE(entry.isVisible());
        entry.SetFields(".gz", "x-gzip");
        ControlOf<QPushButton>(entry, "cmdOk")->click();
        EXPECT_FALSE(entry.isVisible());
    });
    // Tab 3 of tabMime holds the encoding list.
    ControlOf<QTabWidget>(dialog, "tabMime")->setCurrentIndex(3);
    ControlOf<QPushButton>(dialog, "cmdAddEncoding")->click();
    Pump();
    // Two refusals, for the empty and the blank-only extension, then the third OK adds .gz after
    // .Z.
    EXPECT_EQ(messages.Count("Please specify Encoding name and extension"), 2);
    EXPECT_EQ(Rows(ControlOf<QTreeWidget>(dialog, "lstvEncoding")), (std::vector<std::string>{".Z | x-compress", ".gz | x-gzip"}));

    // Cancel on an edit: the row and Apply stay.
    dialog->ApplyButton()->click();
    // The Apply before this cleared the edited state, so a disabled Apply after Cancel shows the
    // cancelled edit changed nothing.
    Select(ControlOf<QTreeWidget>(dialog, "lstvEncoding"), 0);
    modals.Then([](QDialog& shown) {
        auto& entry = dynamic_cast<ExtensionEntryDialog&>(shown);
        EXPECT_EQ(entry.Extensions(), ".Z");
        EXPECT_EQ(entry.Value(), "x-compress");
        entry.SetFields(".zz", "other");
        ControlOf<QPushButton>(entry, "CmdCancel")->click();
    });
    ControlOf<QPushButton>(dialog, "cmdEditEncoding")->click();
    Pump();
    EXPECT_EQ(Rows(ControlOf<QTreeWidget>(dialog, "lstvEncoding"))[0], ".Z | x-compress");
    EXPECT_FALSE(dialog->ApplyButton()->isEnabled());
    // Add and Edit on the same list open the entry under different captions.
    EXPECT_EQ(modals.shown, (std::vector<std::string>{"Add Mime Encoding", "Edit Mime Encoding"}));
}

TEST_F(MimeConfigDialogTest, TheFilterEntryOffersFilterNames)
{
    auto dialog = OpenOn("");
    std::vector<std::string> offered;
    // The lambda fills offered by reference while the entry is open; the filter entry has a
    // cmbFilter box and starts with an empty value on Add.
    modals.Then([&](QDialog& shown) {
        auto& entry = dynamic_cast<ExtensionEntryDialog&>(shown);
        ASSERT_NE(ControlOf<QComboBox>(entry, "cmbFilter"), nullptr);
        for (int i = 0; i < ControlOf<QComboBox>(entry, "cmbFilter")->count(); ++i)
            offered.push_back(ControlOf<QComboBox>(entry, "cmbFilter")->itemText(i).toStdString());
        EXPECT_EQ(entry.Value(), "");
    });
    ControlOf<QPushButton>(dialog, "cmdAddFilter")->click();
    Pump();
    // The names offered are exactly DEFLATE and INCLUDES, in that order.
    EXPECT_EQ(offered, (std::vector<std::string>{"DEFLATE", "INCLUDES"}));
    EXPECT_EQ(modals.shown, std::vector<std::string>{"Add/Edit Filters"});
}

}  // namespace
}  // namespace corvale::test::mime_config_dialog_test
