// The HTTP Headers page with its header and expiry editors, driven by their
// control names on real widgets; each Apply is compared with the working
// copy it wrote.

#include "connections/CommandRunner.h"
#include "connections/SyntaxCheck.h"
#include "connections/WizardRecord.h"
#include "dialogs/headers_logs/ExpiryDialogs.h"
#include "dialogs/headers_logs/HeaderDialogs.h"
#include "pages/server/HttpHeadersPage.h"
#include "dialogs/mime_language/MimeConfigDialog.h"
#include "frame/TextBytes.h"
#include "support/EntryAnswer.h"
#include "support/LoadModuleScript.h"
#include "support/ModelWrites.h"
#include "support/PageDriver.h"
#include "model/Directive.h"
#include "support/BlockedFile.h"
#include "support/WorkingCopyLines.h"
#include "support/Corpus.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTest>
#include <QTreeWidget>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>

namespace corvale::test::http_headers_page_test {
namespace {

namespace fs = std::filesystem;
using Texts = std::vector<std::string>;

// The file that every test starts from unless it installs its own. Both modules are loaded. The
// AddType types feed the expiry entry's type list: index 0 is application/x-foo and index 1 is
// Text/X-Vhost. The expiry and header rules come in the forms the page must keep: quoted times, an
// A-code time, a condition after extra spaces, and rules with no value. A virtual host adds its
// own lowercase switch and one rule.
const Texts kLines = {
    "LoadModule headers_module /usr/lib/apache2/modules/mod_headers.so",
    "LoadModule expires_module /usr/lib/apache2/modules/mod_expires.so",
    "AddType application/x-foo .foo",
    "AddType Text/X-Vhost .vx",
    "ExpiresActive On",
    "ExpiresDefault \"access plus 1 month\"",
    "ExpiresByType text/html A3600",
    "ExpiresByType image/gif \"modification plus 2 days\"",
    "Header set X-One \"one value\"",
    "Header append Cache-Control \"no-cache\"   env=nocache",
    "Header unset X-Powered",
    "Header echo ^X-Trace",
    "RequestHeader add X-Req \"r v\" env=internal",
    "<VirtualHost *:80>",
    "ServerName v.example.test",
    "AddType text/x-vhost .vh",
    "AddType text/x-vhost .vh2",
    "ExpiresActive on",
    "Header add X-V v",
    "</VirtualHost>",
};

// Returns a copy without the lines that start with start; rfind(start, 0) == 0 is a prefix test.
// Without(kLines, "Header ") drops all five Header lines, the section's one included, but keeps
// RequestHeader because the space is part of the prefix.
Texts Without(Texts lines, const std::string& start)
{
    std::erase_if(lines, [&](const std::string& line) { return line.rfind(start, 0) == 0; });
    return lines;
}

// Joins each row's columns with "|". For example, a rule with no value gives "X-Powered|unset|". A
// list with no rows gives an empty vector.
Texts RowsAsTexts(const QTreeWidget* list)
{
    Texts rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        std::string row;
        for (int c = 0; c < list->columnCount(); ++c)
            row += (c ? "|" : "") + list->topLevelItem(i)->text(c).toStdString();
        rows.push_back(row);
    }
    return rows;
}

// Clears the selection first so that only this row is chosen, then makes it the current item too,
// so the selection and the current item name the same row.
void Select(QTreeWidget* list, int row)
{
    list->clearSelection();
    list->topLevelItem(row)->setSelected(true);
    list->setCurrentItem(list->topLevelItem(row));
}

// Answers the header entry.
ModalScript::Action HeaderEntry(const QString& name, const QString& action, const QString& value)
{
    // A null QString leaves its box as the entry opened it. The edited-rule case passes only the
    // action, so the name and value come from the row. An empty but non-null string such as "" is
    // still typed into its box.
    std::vector<Typed> boxes;
    for (const Typed& typed : {Typed{"txtHeaderName", name}, Typed{"cmbAction", action}, Typed{"txtValue", value}})
        if (!typed.text.isNull())
            boxes.push_back(typed);
    return FillAndOk(std::move(boxes));
}

ModalScript::Action ExpiryEntry(int typeIndex, const QString& time)
{
    // Picks the MIME type by its position in the entry's combo, then types the time and confirms.
    return [=](QDialog& dialog) {
        ControlOf<QComboBox>(dialog, "cmbMimeType")->setCurrentIndex(typeIndex);
        FillAndOk(dialog, {{"txtTime", time}});
    };
}

class HttpHeadersPageTest : public FrameFixture {
protected:
    void SetUp() override
    {
        home.AddServer("Alpha", "2.0.49");
        Install(kLines);
        harness.Register<HttpHeadersPage>("ppgHTTPHeaders", "HTTP Headers");
    }

    // The working copy as the model writes it, so that a byte compare after
    // an Apply shows only what the page changed.
    void Install(const Texts& lines)
    {
        home.InstallWorkingCopy("Alpha", CrlfLines(lines));
        // A fresh model on each call, so the loops that call Install(kLines) per case reset the
        // file every time.
        ConfigFile model;
        model.SetFileName(home.WorkingCopyPath("Alpha"));
        ASSERT_TRUE(model.DeSerialize());
        ASSERT_TRUE(test::WriteFile(model));
        ASSERT_TRUE(test::Serialize(model));
    }

    // The default tag opens the page on the server level. VirtualHost() gives the section's number
    // instead.
    HttpHeadersPage* Open(int tag = -1) { return OpenPage<HttpHeadersPage>(harness.Node(home, "Alpha", tag)); }
    // The number that home reports for the <VirtualHost line. It serves both as the page tag and
    // as the scope for Lines.
    std::int32_t VirtualHost() const { return home.NumberOf("Alpha", "<VirtualHost"); }
    // One directive's lines in one scope, read back from the working copy. The default is the
    // server level, so the section's rules are not mixed in.
    Texts Lines(const std::string& directive, std::int32_t scope = ServerLevelNo) const
    {
        return home.LinesOf("Alpha", directive, scope);
    }
    // Opens an editor from its page button and runs `inside` in it, then OK.
    void InEditor(QPushButton* button, std::function<void(QDialog&)> inside)
    {
        // The handler is queued before the click because the editor is modal. cmdOk is clicked
        // after inside, so every use confirms the editor.
        modals.Then([inside](QDialog& dialog) {
            inside(dialog);
            ControlOf<QPushButton>(dialog, "cmdOk")->click();
        });
        button->click();
    }
};

TEST_F(HttpHeadersPageTest, EachScopeLoadsItsOwnRulesAsTheFileHasThem)
{
    HttpHeadersPage* page = Open();
    ASSERT_NE(page, nullptr);
    // ExpiresActive On ticks the switch, and the default box is enabled with the unquoted default
    // in it.
    EXPECT_TRUE(ControlOf<QCheckBox>(page, "chkExpiresActive")->isChecked());
    EXPECT_EQ(ControlOf<QLineEdit>(page, "txtExpiresDefault")->text().toStdString(), "access plus 1 month");
    EXPECT_TRUE(ControlOf<QLineEdit>(page, "txtExpiresDefault")->isEnabled());
    // Each row shows the time as the file holds it: the A3600 code bare, and the words with their
    // quotes.
    EXPECT_EQ(RowsAsTexts(ControlOf<QTreeWidget>(page->ExpiryEditor(), "lstvExpiresByType")),
              (Texts{"text/html|A3600", "image/gif|\"modification plus 2 days\""}));
    // Name first, then the action, then the rest of the line: a condition
    // stays with the value and a rule without a value has none.
    EXPECT_EQ(RowsAsTexts(ControlOf<QTreeWidget>(page->HeaderEditor(), "lstvResponse")),
              (Texts{"X-One|set|\"one value\"", "Cache-Control|append|\"no-cache\" env=nocache", "X-Powered|unset|",
                     "^X-Trace|echo|"}));
    EXPECT_EQ(RowsAsTexts(ControlOf<QTreeWidget>(page->HeaderEditor(), "lstvRequest")), (Texts{"X-Req|add|\"r v\" env=internal"}));
    // The load asks nothing because both modules are loaded.
    EXPECT_TRUE(messages.asked.empty());
    // The sheet is closed and events are pumped before the page is opened again, this time on the
    // section.
    sheet->close();
    Pump();

    page = Open(VirtualHost());
    ASSERT_NE(page, nullptr);
    // "on" in any case ticks the box.
    EXPECT_TRUE(ControlOf<QCheckBox>(page, "chkExpiresActive")->isChecked());
    // The section shows no default of its own; the server level's default is not carried into it.
    EXPECT_EQ(ControlOf<QLineEdit>(page, "txtExpiresDefault")->text().toStdString(), "");
    EXPECT_EQ(RowsAsTexts(ControlOf<QTreeWidget>(page->HeaderEditor(), "lstvResponse")), (Texts{"X-V|add|v"}));
    EXPECT_TRUE(RowsAsTexts(ControlOf<QTreeWidget>(page->HeaderEditor(), "lstvRequest")).empty());
    EXPECT_TRUE(RowsAsTexts(ControlOf<QTreeWidget>(page->ExpiryEditor(), "lstvExpiresByType")).empty());
}

// The expiry list shows each time as the entry's Time box shows it when the
// row is edited, for a time read bare, one read in quotes and one added.
TEST_F(HttpHeadersPageTest, TheExpiryListShowsEachTimeAsItsEditBoxDoes)
{
    HttpHeadersPage* page = Open();
    ASSERT_NE(page, nullptr);
    // Returns what the list paints in the time column: the delegate's display text if it has a
    // styled delegate, otherwise the raw data.
    auto painted = [](const QTreeWidget* list, int row) {
        const QModelIndex index = list->model()->index(row, 1);
        auto* delegate = qobject_cast<QStyledItemDelegate*>(list->itemDelegateForIndex(index));
        return (delegate ? delegate->displayText(index.data(), QLocale()) : index.data().toString()).toStdString();
    };
    InEditor(ControlOf<QPushButton>(page, "cmdEditExpiresByType"), [&](QDialog& editor) {
        auto* list = ControlOf<QTreeWidget>(editor, "lstvExpiresByType");
        // The new row is appended, so with two rows loaded it becomes row 2, the third of the
        // three counted.
        modals.Then(ExpiryEntry(0, "access plus 1 week"));
        ControlOf<QPushButton>(editor, "CmdAdd")->click();
        ASSERT_EQ(list->topLevelItemCount(), 3);
        for (int row = 0; row < list->topLevelItemCount(); ++row) {
            std::string boxShows;
            // Each Edit opens the entry on the chosen row. The handler reads the Time box and
            // rejects the entry so nothing changes.
            modals.Then([&](QDialog& entry) {
                boxShows = ControlOf<QLineEdit>(entry, "txtTime")->text().toStdString();
                entry.reject();
            });
            Select(list, row);
            ControlOf<QPushButton>(editor, "cmdEdit")->click();
            EXPECT_EQ(painted(list, row), boxShows) << row;
        }
        // Row 1 is stored in quotes but painted without them, as its Time box shows it.
        EXPECT_EQ(painted(list, 1), "modification plus 2 days");
    });
    Apply();
    // What the list shows is no edit of what it stores.
    EXPECT_EQ(Lines("ExpiresByType"), (Texts{"ExpiresByType text/html A3600",
                                             "ExpiresByType image/gif \"modification plus 2 days\"",
                                             "ExpiresByType application/x-foo \"access plus 1 week\""}));
}

TEST_F(HttpHeadersPageTest, OkWithNothingEditedKeepsEveryByte)
{
    // Checks both the server level and the virtual host.
    for (int tag : {-1, VirtualHost()}) {
        SCOPED_TRACE(tag);
        const std::string before = WorkingCopy();
        HttpHeadersPage* page = Open(tag);
        ASSERT_NE(page, nullptr);
        // Every editor opened and confirmed, or closed by its close box.
        InEditor(ControlOf<QPushButton>(page, "cmdEditResponseHeader"), [](QDialog&) {});
        InEditor(ControlOf<QPushButton>(page, "cmdEditRequestHeader"), [](QDialog&) {});
        modals.Then([](QDialog& dialog) { dialog.close(); });
        ControlOf<QPushButton>(page, "cmdEditExpiresByType")->click();
        Apply();
        // Confirming every editor without a change writes the file back byte for byte.
        EXPECT_EQ(WorkingCopy(), before);
        // The Apply still notifies the snap-in even though nothing changed.
        EXPECT_FALSE(harness.snapIn->notifications.empty());
        sheet->close();
        Pump();
    }
}

TEST_F(HttpHeadersPageTest, EditsReachTheirOwnLinesOnly)
{
    struct Case {
        const char* name;
        std::function<void(HttpHeadersPage*)> edit;
        const char* directive;
        Texts expected;
    };
    // The loaded response rules, used for the Header directive in cases that leave it alone.
    const Texts unchangedResponse = {"Header set X-One \"one value\"",
                                     "Header append Cache-Control \"no-cache\"   env=nocache",
                                     "Header unset X-Powered", "Header echo ^X-Trace"};
    // Builds an edit that opens the response editor, adds one rule through its entry, and confirms
    // the editor. The entry's handler is queued inside the editor's handler because the entry
    // opens from the editor's Add.
    auto addResponse = [this](const char* name, const char* action, const char* value) {
        return [=, this](HttpHeadersPage* page) {
            InEditor(ControlOf<QPushButton>(page, "cmdEditResponseHeader"), [=, this](QDialog& editor) {
                modals.Then(HeaderEntry(name, action, value));
                ControlOf<QPushButton>(editor, "CmdAdd")->click();
            });
        };
    };
    // The four loaded response lines, with the one line a case adds appended at the end.
    auto withResponse = [&](const std::string& last) {
        // Rows left alone keep their lines' bytes.
        Texts lines = {"Header set X-One \"one value\"", "Header append Cache-Control \"no-cache\"   env=nocache",
                       "Header unset X-Powered", "Header echo ^X-Trace"};
        lines.push_back(last);
        return lines;
    };
    const Case cases[] = {
        {"set with a value of two words", addResponse("X-New", "set", "a b"), "Header",
         withResponse("Header set X-New \"a b\"")},
        {"set with an empty value", addResponse("X-Empty", "set", ""), "Header",
         withResponse("Header set X-Empty \"\"")},
        {"set with quotes around nothing", addResponse("X-Empty", "set", "\"\""), "Header",
         withResponse("Header set X-Empty \"\"")},
        {"append with inner quotes", addResponse("X-Q", "append", "say \"hi\""), "Header",
         withResponse("Header append X-Q \"say \\\"hi\\\"\"")},
        {"add with a condition", addResponse("X-C", "add", "v w env=flag"), "Header",
         withResponse("Header add X-C \"v w\" env=flag")},
        {"unset gets no value", addResponse("X-Gone", "unset", ""), "Header", withResponse("Header unset X-Gone")},
        {"echo gets no value", addResponse("^X-E", "echo", ""), "Header", withResponse("Header echo ^X-E")},
        {"a rule edited keeps its condition",
         [this](HttpHeadersPage* page) {
             InEditor(ControlOf<QPushButton>(page, "cmdEditResponseHeader"), [this](QDialog& editor) {
                 // Row 1 is the Cache-Control rule, and only its action is changed, to add. The
                 // rewritten line keeps the quoted value and the condition, but the extra spaces
                 // collapse to one.
                 Select(ControlOf<QTreeWidget>(editor, "lstvResponse"), 1);
                 modals.Then(HeaderEntry(QString(), "add", QString()));
                 ControlOf<QPushButton>(editor, "cmdEdit")->click();
             });
         },
         "Header",
         {"Header set X-One \"one value\"", "Header add Cache-Control \"no-cache\" env=nocache",
          "Header unset X-Powered", "Header echo ^X-Trace"}},
        // The two rules keep their lines' bytes: only their places changed.
        {"a rule moved down",
         [this](HttpHeadersPage* page) {
             InEditor(ControlOf<QPushButton>(page, "cmdEditResponseHeader"), [](QDialog& editor) {
                 // Down on row 0 swaps the first two rules.
                 Select(ControlOf<QTreeWidget>(editor, "lstvResponse"), 0);
                 ControlOf<QPushButton>(editor, "cmdDown")->click();
             });
         },
         "Header",
         {"Header append Cache-Control \"no-cache\"   env=nocache", "Header set X-One \"one value\"",
          "Header unset X-Powered", "Header echo ^X-Trace"}},
        {"a request rule removed",
         [this](HttpHeadersPage* page) {
             InEditor(ControlOf<QPushButton>(page, "cmdEditRequestHeader"), [](QDialog& editor) {
                 Select(ControlOf<QTreeWidget>(editor, "lstvRequest"), 0);
                 ControlOf<QPushButton>(editor, "CmdRemove")->click();
             });
         },
         "RequestHeader", {}},
        {"an expiry row in words is quoted",
         [this](HttpHeadersPage* page) {
             InEditor(ControlOf<QPushButton>(page, "cmdEditExpiresByType"), [this](QDialog& editor) {
                 // Index 1 is Text/X-Vhost. A time given in words is written in quotes.
                 modals.Then(ExpiryEntry(1, "access plus 1 week"));
                 ControlOf<QPushButton>(editor, "CmdAdd")->click();
             });
         },
         "ExpiresByType",
         {"ExpiresByType text/html A3600", "ExpiresByType image/gif \"modification plus 2 days\"",
          "ExpiresByType Text/X-Vhost \"access plus 1 week\""}},
        {"an expiry row in the short notation",
         [this](HttpHeadersPage* page) {
             InEditor(ControlOf<QPushButton>(page, "cmdEditExpiresByType"), [this](QDialog& editor) {
                 // Row 0, text/html, is changed to index 0, application/x-foo. The M-code time is
                 // written bare, and the row keeps its place.
                 Select(ControlOf<QTreeWidget>(editor, "lstvExpiresByType"), 0);
                 modals.Then(ExpiryEntry(0, "M604800"));
                 ControlOf<QPushButton>(editor, "cmdEdit")->click();
             });
         },
         "ExpiresByType",
         {"ExpiresByType application/x-foo M604800", "ExpiresByType image/gif \"modification plus 2 days\""}},
        {"an expiry row of a type not offered, edited and confirmed, keeps its type",
         [this](HttpHeadersPage* page) {
             InEditor(ControlOf<QPushButton>(page, "cmdEditExpiresByType"), [this](QDialog& editor) {
                 Select(ControlOf<QTreeWidget>(editor, "lstvExpiresByType"), 0);
                 modals.Then([](QDialog& entry) {
                     // text/html is not one of the offered types, yet the combo shows it. OK
                     // leaves the row as it was.
                     EXPECT_EQ(ControlOf<QComboBox>(entry, "cmbMimeType")->currentText(), "text/html");
                     ControlOf<QPushButton>(entry, "cmdOk")->click();
                 });
                 ControlOf<QPushButton>(editor, "cmdEdit")->click();
             });
         },
         "ExpiresByType",
         {"ExpiresByType text/html A3600", "ExpiresByType image/gif \"modification plus 2 days\""}},
        {"the default in words",
         [](HttpHeadersPage* page) { ControlOf<QLineEdit>(page, "txtExpiresDefault")->setText("modification plus 3 hours"); },
         "ExpiresDefault", {"ExpiresDefault \"modification plus 3 hours\""}},
        // One argument: quotes typed around it are quoting, as Apache writes it.
        {"the default in words typed in quotes",
         [](HttpHeadersPage* page) {
             ControlOf<QLineEdit>(page, "txtExpiresDefault")->setText("\"access plus 2 days\"");
         },
         "ExpiresDefault", {"ExpiresDefault \"access plus 2 days\""}},
        {"the default of white space alone",
         [](HttpHeadersPage* page) { ControlOf<QLineEdit>(page, "txtExpiresDefault")->setText(" \t"); },
         "ExpiresDefault", {}},
        {"switched off: no expiry rows",
         [](HttpHeadersPage* page) { ControlOf<QCheckBox>(page, "chkExpiresActive")->click(); }, "ExpiresByType", {}},
        {"switched off: the default stays", [](HttpHeadersPage* page) { ControlOf<QCheckBox>(page, "chkExpiresActive")->click(); },
         "ExpiresDefault", {"ExpiresDefault \"access plus 1 month\""}},
        {"switched off", [](HttpHeadersPage* page) { ControlOf<QCheckBox>(page, "chkExpiresActive")->click(); }, "ExpiresActive",
         {"ExpiresActive Off"}},
        {"nothing left to expire turns expiry off",
         [this](HttpHeadersPage* page) {
             // The default is cleared and both rows are removed, each removal leaving the next row
             // at 0. With nothing left to expire, the switch is written Off.
             ControlOf<QLineEdit>(page, "txtExpiresDefault")->clear();
             InEditor(ControlOf<QPushButton>(page, "cmdEditExpiresByType"), [](QDialog& editor) {
                 auto* list = ControlOf<QTreeWidget>(editor, "lstvExpiresByType");
                 for (int i = 0; i < 2; ++i) {
                     Select(list, 0);
                     ControlOf<QPushButton>(editor, "CmdRemove")->click();
                 }
             });
         },
         "ExpiresActive", {"ExpiresActive Off"}},
    };
    // What each directive holds when the case does not touch it.
    const std::map<std::string, Texts> untouched = {
        {"Header", unchangedResponse},
        {"RequestHeader", {"RequestHeader add X-Req \"r v\" env=internal"}},
        {"ExpiresActive", {"ExpiresActive On"}},
        {"ExpiresDefault", {"ExpiresDefault \"access plus 1 month\""}},
        {"ExpiresByType", {"ExpiresByType text/html A3600", "ExpiresByType image/gif \"modification plus 2 days\""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Install(kLines);
        HttpHeadersPage* page = Open();
        ASSERT_NE(page, nullptr);
        c.edit(page);
        Apply();
        EXPECT_EQ(Lines(c.directive), c.expected);
        for (const auto& [directive, lines] : untouched) {
            // The case's own directive is skipped. When that is an Expires directive, all Expires
            // directives are skipped, since the switch and the rows also change the others.
            const bool expiry = std::string(c.directive).rfind("Expires", 0) == 0;
            if (directive == c.directive || (expiry && directive.rfind("Expires", 0) == 0))
                continue;
            EXPECT_EQ(Lines(directive), lines) << directive;
        }
        // The section's rule is never touched by a server-level edit.
        EXPECT_TRUE(Lines("Header", VirtualHost()) == Texts{"Header add X-V v"});
        sheet->close();
        Pump();
    }
}

// What is written is decided against what the file holds at each save, not
// against a copy the page took when it loaded; an edit waits until its file
// was written.
TEST_F(HttpHeadersPageTest, EachSaveWritesWhatThePageShowsAgainstTheFileAtTheSave)
{
    using Step = std::function<void(HttpHeadersPage*)>;
    // kind picks the response or the request editor; the action is always set.
    auto addRule = [this](HeaderKind kind, const char* name, const char* value) -> Step {
        return [=, this](HttpHeadersPage* page) {
            InEditor(kind == HeaderKind::Response ? ControlOf<QPushButton>(page, "cmdEditResponseHeader") : ControlOf<QPushButton>(page, "cmdEditRequestHeader"),
                     [=, this](QDialog& editor) {
                         modals.Then(HeaderEntry(name, "set", value));
                         ControlOf<QPushButton>(editor, "CmdAdd")->click();
                     });
        };
    };
    // Selects the response row whose first column is exactly name (findItems matches column 0 by
    // default) and removes it.
    auto removeRule = [this](const char* name) -> Step {
        return [=, this](HttpHeadersPage* page) {
            InEditor(ControlOf<QPushButton>(page, "cmdEditResponseHeader"), [=](QDialog& editor) {
                auto* list = ControlOf<QTreeWidget>(editor, "lstvResponse");
                list->clearSelection();
                list->findItems(name, Qt::MatchExactly).front()->setSelected(true);
                ControlOf<QPushButton>(editor, "CmdRemove")->click();
            });
        };
    };
    // Another form of the program writes in between (the shared snapshot
    // keeps the line numbers).
    auto underThePage = [this](std::function<void(ConfigFile&)> change) -> Step {
        return [=, this](HttpHeadersPage*) {
            // A second model on the same working copy changes the file while the page stays open,
            // so the page's next save has to go by the file.
            ConfigFile other;
            other.SetFileName(home.WorkingCopyPath("Alpha"));
            ASSERT_TRUE(other.DeSerialize());
            change(other);
            ASSERT_TRUE(test::WriteFile(other));
            ASSERT_TRUE(test::Serialize(other));
        };
    };
    // Deletes the server-level lines of the directive whose parameters start with start. An empty
    // start deletes them all, as in the expiry-rows case.
    auto deleteLine = [](const std::string& directive, const std::string& start) {
        return [=](ConfigFile& model) {
            for (Directive* line : model.GetAllMatchingSubDirectives(directive, ServerLevelNo))
                if (start.empty() || line->GetParamList().rfind(start, 0) == 0) {
                    EXPECT_TRUE(model.DeleteDirective(line->DirectiveNo()));
                }
        };
    };
    // Runs several steps as one, so they share the Apply or OK that follows.
    auto then = [](std::vector<Step> steps) -> Step {
        return [=](HttpHeadersPage* page) {
            for (const Step& step : steps)
                step(page);
        };
    };
    // Each click flips the switch, so two clicks put it back as it was.
    const Step untick = [](HttpHeadersPage* page) { ControlOf<QCheckBox>(page, "chkExpiresActive")->click(); };
    const Step nothing = [](HttpHeadersPage*) {};
    const Texts response = {"Header set X-One \"one value\"", "Header append Cache-Control \"no-cache\"   env=nocache",
                            "Header unset X-Powered", "Header echo ^X-Trace"};
    auto responseWith = [&](Texts more) {
        Texts lines = response;
        lines.insert(lines.end(), more.begin(), more.end());
        return lines;
    };
    const Texts expiryRows = {"ExpiresByType text/html A3600", "ExpiresByType image/gif \"modification plus 2 days\""};
    struct Case {
        const char* name;
        // Each step ends with an Apply, the last with OK; `failing` names
        // the steps (from 0) whose write fails.
        std::vector<Step> steps;
        std::set<int> failing;
        std::map<std::string, Texts> expected;
    };
    const Case cases[] = {
        {"edit, Apply, edit again, OK",
         {addRule(HeaderKind::Response, "X-A", "a"), addRule(HeaderKind::Response, "X-B", "b")},
         {},
         {{"Header", responseWith({"Header set X-A a", "Header set X-B b"})}}},
        {"Apply, then the same rule removed again, OK",
         {addRule(HeaderKind::Response, "X-A", "a"), removeRule("X-A")},
         {},
         {{"Header", response}}},
        {"a failed write of a new rule, then Apply",
         {addRule(HeaderKind::Request, "X-R", "r"), nothing},
         {0},
         {{"RequestHeader", {"RequestHeader add X-Req \"r v\" env=internal", "RequestHeader set X-R r"}}}},
        {"a failed write of the switch, then Apply",
         {untick, nothing},
         {0},
         {{"ExpiresActive", {"ExpiresActive Off"}}, {"ExpiresByType", {}}}},
        {"the switch turned off under the page, then the default edited",
         {then({underThePage([](ConfigFile& model) {
                    // The other model writes the switch Off under the page. The page still shows
                    // it ticked, and its save of the edited default writes On again.
                    EXPECT_EQ(model.UpdateDirective("ExpiresActive", std::string("Off"), ServerLevelNo), UpdateDone);
                }),
                [](HttpHeadersPage* page) { ControlOf<QLineEdit>(page, "txtExpiresDefault")->setText("access plus 2 days"); }})},
         {},
         {{"ExpiresActive", {"ExpiresActive On"}}, {"ExpiresDefault", {"ExpiresDefault \"access plus 2 days\""}}}},
        {"a rule deleted under the page, the list edited back to as shown",
         {then({underThePage(deleteLine("Header", "unset X-Powered")), addRule(HeaderKind::Response, "X-N", "n"),
                removeRule("X-N")})},
         {},
         {{"Header", response}}},
        {"expiry rows deleted under the page, the switch turned off and on",
         {then({underThePage(deleteLine("ExpiresByType", "")), untick, untick})},
         {},
         {{"ExpiresByType", expiryRows}, {"ExpiresActive", {"ExpiresActive On"}}}},
        {"a rule deleted under the page and the list left alone",
         {then({underThePage(deleteLine("Header", "unset X-Powered")), addRule(HeaderKind::Request, "X-R", "r")})},
         {},
         {{"Header", {response[0], response[1], response[3]}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Install(kLines);
        HttpHeadersPage* page = Open();
        ASSERT_NE(page, nullptr);
        // QPointer becomes null once OK closes and destroys the sheet, so the test can tell
        // whether it is still open.
        QPointer<PropertySheetWindow> open(sheet);
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            c.steps[i](page);
            std::optional<BlockedFile> blocked;
            // For a failing step, a BlockedFile is held on the working copy over that step's save.
            // It goes out of scope at the end of the iteration, so the next save can write what
            // waited.
            if (c.failing.count(static_cast<int>(i)))
                blocked.emplace(home.WorkingCopyPath("Alpha"));
            // The last step saves with OK, which closes the sheet; every earlier step uses Apply.
            if (i + 1 == c.steps.size())
                open->Ok();
            else
                open->Apply();
            Pump();
        }
        // Every case ends with the sheet closed, even after a failed write, because the last save
        // succeeds.
        EXPECT_TRUE(open.isNull());
        for (const auto& [directive, lines] : c.expected)
            EXPECT_EQ(Lines(directive), lines) << directive;
        // Closes a sheet that OK left open so that the next case starts without it.
        if (open) {
            open->close();
            Pump();
        }
    }
}

TEST_F(HttpHeadersPageTest, TheModuleQuestion)
{
    // In the modules dialog: a headers_module row added and OK'd.
    const ModalScript::Action loadIt =
        LoadModuleInDialog(modals, "headers_module", "/usr/lib/apache2/modules/mod_headers.so");
    // loaded says whether headers_module is in the file. answers are the message-box replies in
    // order. actions are modal handlers queued before the click. asked is how often the question
    // shows.
    struct Case {
        const char* name;
        bool loaded;
        std::deque<MsgResult> answers;
        std::deque<ModalScript::Action> actions;
        int asked;
        std::vector<std::string> shown;  // window titles, in order
    };
    const std::vector<Case> cases = {
        {"module loaded: no question", true, {}, {}, 0, {"Response Headers"}},
        {"No: the editor stays closed", false, {MsgResult::No}, {}, 1, {}},
        // The modules dialog cancelled: still missing, so the question comes again.
        {"Yes, cancelled, then No", false, {MsgResult::Yes, MsgResult::No}, {}, 2, {"Modules"}},
        {"Yes, and the module added", false, {MsgResult::Yes}, {loadIt}, 1,
         {"Modules", "Load/Add Module", "Response Headers"}},
    };
    const std::string question = "HEADERS_MODULE is to be loaded, Do you wish to load it now ?";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without its LoadModule line, the response editor's button asks to load headers_module.
        Install(c.loaded ? kLines : Without(kLines, "LoadModule headers_module"));
        HttpHeadersPage* page = Open();
        ASSERT_NE(page, nullptr);
        ScriptedMessageBoxes answers(c.answers);
        for (const ModalScript::Action& action : c.actions)
            modals.Then(action);
        // Only the windows shown after this point are compared.
        const std::size_t shown = modals.shown.size();
        ControlOf<QPushButton>(page, "cmdEditResponseHeader")->click();
        EXPECT_EQ(answers.Count(question), c.asked);
        EXPECT_EQ(std::vector<std::string>(modals.shown.begin() + static_cast<std::ptrdiff_t>(shown), modals.shown.end()),
                  c.shown);
        if (!c.actions.empty()) {
            // Adding the module in the dialog has already put its LoadModule line in the working
            // copy, before any Apply.
            EXPECT_NE(WorkingCopy().find("LoadModule headers_module /usr/lib/apache2/modules/mod_headers.so"),
                      std::string::npos);
        }
        // The request rules never ask.
        const std::size_t before = answers.asked.size();
        ControlOf<QPushButton>(page, "cmdEditRequestHeader")->click();
        EXPECT_EQ(answers.asked.size(), before);
        sheet->close();
        Pump();
    }
}

TEST_F(HttpHeadersPageTest, MimeEditOpensTheMimeConfigurationOnThePagesScope)
{
    HttpHeadersPage* page = Open(VirtualHost());
    ASSERT_NE(page, nullptr);
    std::string form;
    ConfigFile* model = nullptr;
    std::int32_t scopeNo = ParentNoUnset;
    // Records which form opened and with which model and scope.
    modals.Then([&](QDialog& shown) {
        form = shown.objectName().toStdString();
        auto& mime = dynamic_cast<MimeConfigDialog&>(shown);
        model = mime.Model();
        scopeNo = mime.ScopeNo();
    });
    ControlOf<QPushButton>(page, "cmdEditMimeMap")->click();
    EXPECT_EQ(form, "frmMIMEConfig");
    EXPECT_EQ(model, page->Model());
    // The MIME form works on the page's own model and on the section the page was opened on.
    EXPECT_EQ(scopeNo, VirtualHost());
    sheet->close();
    Pump();
}

// The switch enables and disables the default, the expiry button and both
// their labels; the switch itself stays usable.
TEST_F(HttpHeadersPageTest, ExpirySwitchEnablesItsFourControls)
{
    struct Case {
        const char* what;
        int clicks;
        bool enabled;
    };
    // Zero clicks keep the loaded On, one unticks the switch, and two tick it again.
    const std::vector<Case> cases = {{"as loaded", 0, true}, {"unticked", 1, false}, {"ticked again", 2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HttpHeadersPage* page = Open();
        ASSERT_NE(page, nullptr);
        for (int i = 0; i < c.clicks; ++i)
            ControlOf<QCheckBox>(page, "chkExpiresActive")->click();
        for (QWidget* control : std::initializer_list<QWidget*>{ControlOf<QLabel>(page, "lblExpiresDefault"), ControlOf<QLineEdit>(page, "txtExpiresDefault"),
                                                                ControlOf<QLabel>(page, "lblExpiresByType"), ControlOf<QPushButton>(page, "cmdEditExpiresByType")})
            EXPECT_EQ(control->isEnabled(), c.enabled) << control->objectName().toStdString();
        EXPECT_TRUE(ControlOf<QCheckBox>(page, "chkExpiresActive")->isEnabled());
        sheet->close();
        Pump();
    }
}

TEST_F(HttpHeadersPageTest, ExpiryDeclinedAtLoadKeepsEveryExpiryLine)
{
    // Without expires_module, the page asks at load whether to load it.
    Install(Without(kLines, "LoadModule expires_module"));
    const std::string before = WorkingCopy();
    // Two No replies: one for the question at load and one for ticking the switch again.
    ScriptedMessageBoxes answers({MsgResult::No, MsgResult::No});
    HttpHeadersPage* page = Open();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(answers.Count("EXPIRES_MODULE is to be loaded, Do you wish to load it now ?"), 1);
    // Declining shows the switch unticked with its controls off, but the file's On line is not
    // rewritten as Off.
    EXPECT_FALSE(ControlOf<QCheckBox>(page, "chkExpiresActive")->isChecked());
    EXPECT_FALSE(ControlOf<QLineEdit>(page, "txtExpiresDefault")->isEnabled());
    EXPECT_FALSE(ControlOf<QPushButton>(page, "cmdEditExpiresByType")->isEnabled());
    // Ticking it again and declining again is no change either.
    ControlOf<QCheckBox>(page, "chkExpiresActive")->click();
    EXPECT_FALSE(ControlOf<QCheckBox>(page, "chkExpiresActive")->isChecked());
    Apply();
    EXPECT_EQ(WorkingCopy(), before);
}

TEST_F(HttpHeadersPageTest, EditorsPutBackTheirRowsOnCancel)
{
    HttpHeadersPage* page = Open();
    ASSERT_NE(page, nullptr);
    HeaderListEditor* editor = page->HeaderEditor();
    const Texts response = RowsAsTexts(ControlOf<QTreeWidget>(editor, "lstvResponse"));
    const Texts request = RowsAsTexts(ControlOf<QTreeWidget>(editor, "lstvRequest"));
    // Inside the response editor, a move, a removal and an addition are made, then Cancel; all of
    // them must be undone.
    modals.Then([&](QDialog&) {
        Select(ControlOf<QTreeWidget>(editor, "lstvResponse"), 1);
        ControlOf<QAbstractButton>(editor, "cmdUp")->click();
        ControlOf<QPushButton>(editor, "CmdRemove")->click();
        modals.Then(HeaderEntry("X-Late", "set", "1"));
        ControlOf<QPushButton>(editor, "CmdAdd")->click();
        ControlOf<QPushButton>(editor, "CmdCancel")->click();
    });
    ControlOf<QPushButton>(page, "cmdEditResponseHeader")->click();
    EXPECT_EQ(RowsAsTexts(ControlOf<QTreeWidget>(editor, "lstvResponse")), response);
    EXPECT_EQ(RowsAsTexts(ControlOf<QTreeWidget>(editor, "lstvRequest")), request);
    // The entry refuses an empty name or action and keeps what was typed.
    modals.Then([&](QDialog&) {
        modals.Then([](QDialog& entry) {
            FillAndOk(entry, {{"txtValue", "kept"}});
            EXPECT_TRUE(entry.isVisible());
            EXPECT_EQ(ControlOf<QLineEdit>(entry, "txtValue")->text(), "kept");
        });
        ControlOf<QPushButton>(editor, "CmdAdd")->click();
    });
    ControlOf<QPushButton>(page, "cmdEditRequestHeader")->click();
    EXPECT_EQ(messages.Count("Please specify Header name and action"), 1);
    // The editors' and entries' titles in the order they opened.
    EXPECT_EQ(modals.shown, (Texts{"Response Headers", "Add Response Header", "Request Headers", "Add Request Header"}));
    Apply();
    // The server level still has its four Header lines, because the cancelled editor wrote
    // nothing.
    EXPECT_EQ(Lines("Header").size(), 4u);
}

// A rule or a time the server's Apache would refuse is refused where it is
// typed, in words naming it: an entry stays open with what was typed, the
// page's box keeps it, and nothing is written. What only the other version
// refuses is written. The entry offers the actions its version takes.
TEST_F(HttpHeadersPageTest, WhatTheServersApacheRefusesIsRefusedWhereItIsTyped)
{
    struct Case {
        const char* version;
        const char* button;  // the editor's, or none for the Expires Default box
        std::vector<Typed> typed;
        const char* named;  // empty: written as `written`
        const char* written = "";
    };
    const Case cases[] = {
        {"1.3.29", "cmdEditResponseHeader", {{"txtHeaderName", "X-E"}, {"cmbAction", "echo"}}, "echo"},
        {"2.0.49", "cmdEditResponseHeader", {{"txtHeaderName", "^X-E"}, {"cmbAction", "echo"}}, "",
         "Header echo ^X-E"},
        {"1.3.29", "cmdEditResponseHeader", {{"txtHeaderName", "X-U10"}, {"cmbAction", "unset"}, {"txtValue", "v10"}},
         "v10"},
        {"2.0.49", "cmdEditResponseHeader", {{"txtHeaderName", "X-U10"}, {"cmbAction", "unset"}, {"txtValue", "v10"}},
         "v10"},
        {"1.3.29", "cmdEditResponseHeader",
         {{"txtHeaderName", "X-L10"}, {"cmbAction", "merge"}, {"txtValue", "v"}}, "merge"},
        {"1.3.29", "cmdEditResponseHeader", {{"txtHeaderName", "X-C"}, {"cmbAction", "set"}, {"txtValue", "v env=A"}},
         "env=A"},
        {"2.0.49", "cmdEditResponseHeader", {{"txtHeaderName", "X-C"}, {"cmbAction", "set"}, {"txtValue", "v env=A"}},
         "", "Header set X-C v env=A"},
        {"2.0.49", "cmdEditResponseHeader", {{"txtHeaderName", "X-P"}, {"cmbAction", "set"}, {"txtValue", "50%"}},
         "50%"},
        {"1.3.29", "cmdEditResponseHeader", {{"txtHeaderName", "X-P"}, {"cmbAction", "set"}, {"txtValue", "50%"}}, "",
         "Header set X-P 50%"},
        {"2.0.49", "cmdEditRequestHeader", {{"txtHeaderName", "X-R"}, {"cmbAction", "echo"}}, "echo"},
        {"1.3.29", "cmdEditExpiresByType", {{"txtTime", "access plus 1 fortnight"}}, "fortnight"},
        {"2.0.49", "cmdEditExpiresByType", {{"txtTime", "access plus 1 day 2"}}, "number 2"},
        {"1.3.29", nullptr, {{"txtExpiresDefault", "access minus 1 day"}}, "minus"},
        {"2.0.49", nullptr, {{"txtExpiresDefault", "access plus one day"}}, "one"},
        // No version known: a code neither Apache reads is still refused.
        {"", nullptr, {{"txtExpiresDefault", "access plus one day"}}, "one"},
    };
    // The actions each entry offered, by version and editor.
    std::map<std::string, QStringList> offered;
    for (const Case& c : cases) {
        const std::string typed = c.typed.back().text.toStdString();
        SCOPED_TRACE(std::string(c.version) + " [" + typed + "]");
        // Alpha is given the case's version before the file is installed and the page is opened.
        home.AddServer("Alpha", c.version);
        Install(kLines);
        const std::string before = WorkingCopy();
        // Cleared so that only this case's message is looked at.
        messages.asked.clear();
        HttpHeadersPage* page = Open();
        ASSERT_NE(page, nullptr);
        bool keptAsTyped = true;
        if (c.button) {
            // Inside the editor, Add opens the entry, and the editor is confirmed once the entry
            // has closed either way.
            modals.Then([&](QDialog& editor) {
                modals.Then([&](QDialog& entry) {
                    // Records the actions the entry's combo offers. The expiry entry has no
                    // cmbAction, so only header entries are recorded.
                    if (auto* combo = entry.findChild<QComboBox*>("cmbAction")) {
                        QStringList items;
                        for (int i = 0; i < combo->count(); ++i)
                            items << combo->itemText(i);
                        offered[std::string(c.version) + " " + c.button] = items;
                    }
                    FillAndOk(entry, c.typed);
                    // An accepted entry closes. A refused one stays open, its boxes must still
                    // hold what was typed, and Cancel then closes it.
                    if (!entry.isVisible())
                        return;
                    for (const Typed& box : c.typed)
                        keptAsTyped = keptAsTyped && ControlText(ControlOf(entry, box.box)) == box.text.toStdString();
                    Click(entry, "CmdCancel");
                });
                Click(editor, "CmdAdd");
                Click(editor, "cmdOk");
            });
            Click(*page, c.button);
        } else {
            // With no button, the text goes into the page's default box, where the Apply does the
            // refusing.
            Type(*page, "txtExpiresDefault", c.typed.back().text);
        }
        Apply();
        // A non-empty named means a refusal: one message naming it, an unchanged file, and the
        // typed text kept.
        if (*c.named) {
            ASSERT_EQ(messages.asked.size(), 1u);
            EXPECT_NE(messages.asked[0].text.find(c.named), std::string::npos) << messages.asked[0].text;
            EXPECT_EQ(WorkingCopy(), before);
            EXPECT_TRUE(keptAsTyped);
            if (!c.button) {
                EXPECT_EQ(ControlText(ControlOf(*page, "txtExpiresDefault")), typed);
            }
        } else {
            EXPECT_TRUE(messages.asked.empty()) << messages.asked.front().text;
            // Every accepted case is a Header rule, so its line is looked for among the
            // server-level Header lines.
            const Texts written = Lines("Header");
            EXPECT_NE(std::find(written.begin(), written.end(), c.written), written.end())
                << ::testing::PrintToString(written);
        }
        sheet->close();
        Pump();
    }
    // 1.3 offers no echo, and 2.0 offers echo for response rules only.
    EXPECT_EQ(offered["1.3.29 cmdEditResponseHeader"], (QStringList{"set", "append", "add", "unset"}));
    EXPECT_EQ(offered["2.0.49 cmdEditResponseHeader"], (QStringList{"set", "append", "add", "unset", "echo"}));
    EXPECT_EQ(offered["2.0.49 cmdEditRequestHeader"], (QStringList{"set", "append", "add", "unset"}));
}

// Up and Down act on the row chosen, as Edit and Remove do: on an empty
// list, and on a list with no row chosen, they are off; a click on a row
// turns them on.
TEST_F(HttpHeadersPageTest, TheArrowsWaitForARowChosen)
{
    // No Header lines, so the response list starts empty. RequestHeader stays because the prefix
    // includes a space.
    Install(Without(kLines, "Header "));
    HttpHeadersPage* page = Open();
    ASSERT_NE(page, nullptr);
    HeaderListEditor* editor = page->HeaderEditor();
    auto arrowsOn = [&] {
        return std::pair{ControlOf<QPushButton>(editor, "cmdUp")->isEnabled(),
                         ControlOf<QPushButton>(editor, "cmdDown")->isEnabled()};
    };
    modals.Then([&](QDialog&) {
        auto* list = ControlOf<QTreeWidget>(editor, "lstvResponse");
        ASSERT_EQ(list->topLevelItemCount(), 0);
        EXPECT_EQ(arrowsOn(), std::pair(false, false));
        modals.Then(HeaderEntry("X-One", "set", "1"));
        // Real mouse clicks, so the list's own selection handling runs.
        QTest::mouseClick(ControlOf<QPushButton>(editor, "CmdAdd"), Qt::LeftButton);
        modals.Then(HeaderEntry("X-Two", "set", "2"));
        QTest::mouseClick(ControlOf<QPushButton>(editor, "CmdAdd"), Qt::LeftButton);
        // With two rows but no row chosen, the arrows must still be off: they follow the
        // selection, not the row count.
        list->clearSelection();
        EXPECT_EQ(arrowsOn(), std::pair(false, false));
        // A click at the centre of row 1 chooses it, which turns both arrows on.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->topLevelItem(1)).center());
        EXPECT_EQ(arrowsOn(), std::pair(true, true));
        // Up moves X-Two above X-One.
        QTest::mouseClick(ControlOf<QPushButton>(editor, "cmdUp"), Qt::LeftButton);
        EXPECT_EQ(RowsAsTexts(list), (Texts{"X-Two|set|2", "X-One|set|1"}));
        ControlOf<QPushButton>(editor, "CmdCancel")->click();
    });
    ControlOf<QPushButton>(page, "cmdEditResponseHeader")->click();
    // Every queued handler has run, so the editor was shown and driven.
    EXPECT_EQ(modals.Pending(), 0u);
}

// The page's writes pass Apache's own check.
TEST_F(HttpHeadersPageTest, TheWrittenFilePassesTheSyntaxCheck)
{
    // Needs the system's apache2 binary to run the check.
    ASSERT_TRUE(fs::exists("/usr/sbin/apache2")) << "apache2-bin is needed (scripts/deps.sh)";
    const std::string checker = "ApacheServer/2.0/httpd";
    fs::create_directories(fs::path(home.PathOf(checker)).parent_path());
    // The checker file is copied from the source tree's data folder to the same relative path
    // under the home.
    fs::copy_file(fs::path(SourceDir()) / "data" / checker, home.PathOf(checker));
    // A minimal server level inside the home, so Apache can check the file: root, name, a listen
    // address, mod_mime for the AddType lines, an error log and a document root.
    Texts lines = {"ServerRoot \"" + home.PathOf("") + "\"", "ServerName localhost", "Listen 127.0.0.1:8080",
                   "LoadModule mime_module /usr/lib/apache2/modules/mod_mime.so",
                   "ErrorLog \"" + home.PathOf("error.log") + "\"", "DocumentRoot \"" + home.PathOf("") + "\""};
    // Every line of kLines follows except ServerName, since one is given above.
    for (const std::string& line : kLines)
        if (line.rfind("ServerName", 0) != 0)
            lines.push_back(line);
    Install(lines);
    HttpHeadersPage* page = Open();
    ASSERT_NE(page, nullptr);
    ControlOf<QLineEdit>(page, "txtExpiresDefault")->setText("access plus 2 days");
    InEditor(ControlOf<QPushButton>(page, "cmdEditResponseHeader"), [this](QDialog& editor) {
        // Two rules with no value and one with a condition, covering each form the page writes.
        for (auto [name, action, value] : {std::tuple{"X-A", "set", "a b"}, std::tuple{"X-B", "unset", ""},
                                           std::tuple{"X-C", "append", "c env=flag"}, std::tuple{"X-D", "add", ""}}) {
            modals.Then(HeaderEntry(name, action, value));
            ControlOf<QPushButton>(editor, "CmdAdd")->click();
        }
    });
    InEditor(ControlOf<QPushButton>(page, "cmdEditExpiresByType"), [this](QDialog& editor) {
        // A time in words with two units, which the page writes in quotes.
        modals.Then(ExpiryEntry(0, "modification plus 1 year 2 months"));
        ControlOf<QPushButton>(editor, "CmdAdd")->click();
    });
    Apply();
    // Two loaded rows plus one added.
    EXPECT_EQ(Lines("ExpiresByType").size(), 3u);
    // Four loaded response rules plus four added, all at the server level.
    EXPECT_EQ(Lines("Header").size(), 8u);
    WizardRecord record;
    record.syncServerName = "Alpha";
    CommandRunner dos;
    // RunUploadSyntaxCheck checks the working copy of the server named in the record, and
    // SyntaxCheckPassed reads its output.
    const std::string output = RunUploadSyntaxCheck(record, dos);
    EXPECT_TRUE(SyntaxCheckPassed(output)) << output << "\n" << WorkingCopy();
}

// Apache's own default files load their modules after their first section.
// Loading the headers module and adding X-Frame-Options there puts the
// header after the module lines, where an Apache that reads the file in
// order can use it; this machine's Apache checks the Unix file (the Windows
// one names no folder here).
TEST_F(HttpHeadersPageTest, ANewHeaderOnAStockFileComesAfterItsModuleIsLoaded)
{
    ASSERT_TRUE(fs::exists("/usr/sbin/apache2")) << "apache2-bin is needed (scripts/deps.sh)";
    fs::create_directories(fs::path(home.PathOf(kChecker20)).parent_path());
    fs::copy_file(fs::path(SourceDir()) / "data" / kChecker20, home.PathOf(kChecker20));
    const std::string header = "Header set X-Frame-Options SAMEORIGIN";
    // Both stock files are edited, but only those marked passesCheck go through Apache's check.
    for (const char* name : {"windows-2.0.conf", "unix-2.0.conf"}) {
        SCOPED_TRACE(name);
        const CorpusFile file = CorpusFileNamed(name);
        Texts lines;
        // The corpus file is written out with its paths under root, then split into lines.
        std::istringstream text(MaterialiseCorpusFile(file, home.PathOf("root")));
        for (std::string line; std::getline(text, line);)
            lines.push_back(line);
        const auto loaded = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
            return line.rfind("LoadModule headers_module", 0) == 0;
        });
        ASSERT_NE(loaded, lines.end());
        // The module's file is the last word of its LoadModule line, kept for the modules dialog.
        const std::string moduleFile = loaded->substr(loaded->rfind(' ') + 1);
        // The line is removed so that the page has to ask for the module.
        lines.erase(loaded);
        // As Apache ships them, with no header of their own.
        std::erase_if(lines, [](const std::string& line) { return line.rfind("Header ", 0) == 0; });
        Install(lines);
        HttpHeadersPage* page = Open();
        ASSERT_NE(page, nullptr);
        // Yes to the module question opens the modules dialog.
        ScriptedMessageBoxes answers({MsgResult::Yes});
        modals.Then([this, moduleFile, header](QDialog& modules) {
            LoadModuleInDialog(modals, "headers_module", moduleFile)(modules);
            // The header editor opens once the module is there.
            modals.Then([this](QDialog& editor) {
                modals.Then(HeaderEntry("X-Frame-Options", "set", "SAMEORIGIN"));
                ControlOf<QPushButton>(editor, "CmdAdd")->click();
                ControlOf<QPushButton>(editor, "cmdOk")->click();
            });
        });
        ControlOf<QPushButton>(page, "cmdEditResponseHeader")->click();
        Apply();
        const Texts written = FilledLines(WorkingCopy());
        const auto at = std::find(written.begin(), written.end(), header);
        ASSERT_NE(at, written.end()) << WorkingCopy();
        // Searches from the end for the last LoadModule line.
        const auto lastModuleLine = std::find_if(written.rbegin(), written.rend(), [](const std::string& line) {
            return line.rfind("LoadModule ", 0) == 0;
        });
        // The header must come right after the headers_module line, and that line must be the last
        // LoadModule line. A reverse iterator's base() points one past its element, hence the
        // prev.
        EXPECT_EQ(*std::prev(at), "LoadModule headers_module " + moduleFile);
        EXPECT_EQ(std::prev(at), std::prev(lastModuleLine.base()));
        // Only files marked passesCheck are run through Apache's check.
        if (file.passesCheck) {
            WizardRecord record;
            record.syncServerName = "Alpha";
            CommandRunner dos;
            const std::string output = RunUploadSyntaxCheck(record, dos);
            EXPECT_TRUE(SyntaxCheckPassed(output)) << output << "\n" << WorkingCopy();
        }
        sheet->close();
        Pump();
    }
}

}  // namespace
}  // namespace corvale::test::http_headers_page_test
