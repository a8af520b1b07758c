#include "support/ShellFixture.h"

#include "support/FileSizeLimit.h"
#include "support/ModalPages.h"
#include "console/ContextMenu.h"
#include "console/PropertyPage.h"
#include "console/PropertySheetWindow.h"

#include <QLabel>
#include <QPointer>
#include <QTreeWidget>

#include <filesystem>
#include <functional>

namespace corvale::test::section_tree_test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kConf = R"(Listen 80
<Directory /var/www>
<Location /var/www/inner>
</Location>
<Files index.html>
</Files>
</Directory>
<Directory /srv>
</Directory>
<Files ~ "\.bak$">
</Files>
<Files robots.txt>
</Files>
)";

class SectionTreeTest : public ShellFixture {
protected:
    void StartAlpha()
    {
        WriteServer("alpha", kConf);
        WriteServer("beta", kConf);
        Start();
        ExpandAll(Get("alpha"));
        ExpandAll(Get("beta"));
    }
    ScopeNode& Main() { return Get("Main Server", &Get("alpha")); }
    ScopeNode& Node(const QString& name) { return Get(name, &Get("alpha")); }
    std::string WorkingCopy() { return folder.Read("alpha/WorkArea/httpd.conf"); }
    std::string Snapshot() { return folder.Read("alpha/WorkArea/Serialize.srl"); }
    std::vector<std::string> ChildrenOf(ScopeNode& node)
    {
        std::vector<std::string> names;
        for (const ScopeNode* child : node.Children())
            names.push_back(child->DisplayName().toStdString());
        return names;
    }
    // The live line with that text in the model of `server`: its number and
    // its parent's number.
    std::pair<std::int32_t, std::int32_t> LineOf(const std::string& text, const std::string& server = "alpha")
    {
        ConfigFile* model = shell->Models().Find(PathOf(server));
        for (int i = 1; i <= model->GetDirectiveCount(); ++i) {
            const Directive* line = model->GetDirective(static_cast<std::int16_t>(i));
            if (!line)
                continue;
            // A section line's current text is its tag's.
            const DirectiveScope* tag = line->GetCurrentScopeDirective();
            if ((tag && line->GetType() == DirTypeSection ? tag->DirScopeString() : line->DirectiveString()) == text)
                return {line->DirectiveNo(), line->ParentDirective()->DirectiveNo()};
        }
        return {0, 0};
    }
};

TEST_F(SectionTreeTest, NewSectionsAreWrittenUnderTheSelectedNodeAndGetTheirNodes)
{
    StartAlpha();
    const struct {
        const char* item;
        const char* parent;  // "" for the Main Server
        const char* typed;
        const char* line;
        const char* node;
    } cases[] = {
        {"Directory", "", " \"/var/new\" ", "<Directory \"/var/new\">", "/var/new"},
        {"Directory", "/var/www", "/var/www/a\"b", "<Directory \"/var/www/ab\">", "/var/www/ab"},
        {"Location", "/srv", "/status", "<Location \"/status\">", "/status"},
        {"IfModule", "", "mod_ssl.c", "<IfModule mod_ssl.c>", "mod_ssl.c"},
        // A virtual host's address is written as typed, trimmed, quotes kept.
        {"Virtual Host", "", " \"*\" ", "<VirtualHost \"*\">", "\"*\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        ScopeNode& parent = *c.parent ? Node(c.parent) : Main();
        New(c.item, parent, c.typed);
        const auto [number, parentNo] = LineOf(c.line);
        ASSERT_GT(number, 0);
        EXPECT_EQ(parentNo, parent.TagNumber());
        ScopeNode* added = Find(c.node, &parent);
        ASSERT_NE(added, nullptr);
        EXPECT_EQ(added->Parent(), &parent);
        EXPECT_EQ(added->TagNumber(), number);
        EXPECT_EQ(added->Key(), PathOf("alpha"));
        EXPECT_NE(WorkingCopy().find(std::string(c.line) + "\r\n"), std::string::npos);
        EXPECT_NE(Snapshot().find(c.line), std::string::npos);
    }
    // Sections follow the server-level lines in the working copy.
    EXPECT_LT(WorkingCopy().find("Listen 80"), WorkingCopy().find("<Directory \"/var/new\">"));
    EXPECT_TRUE(messages.empty());

    // New File on a directory: no node; the directory's list shows it.
    New("File", Node("/srv"), "new file.txt");
    EXPECT_NE(WorkingCopy().find("<Files \"new file.txt\">\r\n"), std::string::npos);
    EXPECT_EQ(LineOf("<Files \"new file.txt\">").second, Node("/srv").TagNumber());
    EXPECT_TRUE(FilesOf(Node("/srv")).contains("new file.txt"));
    EXPECT_EQ(ChildrenOf(Node("/srv")), std::vector<std::string>{"/status"});
}

// A virtual host's node shows one label in the tree and in the result pane:
// every address of its tag, or for "*" its ServerName. A changed address
// list is shown so at once, and the same after the tree is built again.
TEST_F(SectionTreeTest, AVirtualHostKeepsOneLabelWhenItsAddressesChangeAndAfterAReload)
{
    const struct {
        const char* typed;
        const char* label;
    } cases[] = {
        {"10.0.0.1   10.0.0.2:80", "10.0.0.1 10.0.0.2:80"},
        {"*", "www.alpha.example"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        WriteServer("alpha", "Listen 80\n<VirtualHost 10.0.0.9:80 10.0.0.8:80>\nServerName www.alpha.example\n"
                             "</VirtualHost>\n");
        Start();
        ExpandAll(Get("alpha"));
        auto labels = [&](ScopeNode& node) {
            // Its tree label, and its row in the Main Server's result pane
            // (the host is the one section there).
            window->SelectScopeNode(*node.Parent());
            QStringList shown{node.DisplayName()};
            QTreeWidget* pane = window->ResultPane();
            for (int i = 0; i < pane->topLevelItemCount(); ++i)
                shown << pane->topLevelItem(i)->text(0);
            return shown;
        };
        ScopeNode* host = Find("10.0.0.9:80 10.0.0.8:80", &Get("alpha"));
        ASSERT_NE(host, nullptr);
        EXPECT_EQ(labels(*host), QStringList({"10.0.0.9:80 10.0.0.8:80", "10.0.0.9:80 10.0.0.8:80"}));

        window->SelectScopeNode(*host);
        PropertySheetWindow* sheet = window->OpenProperties();
        ASSERT_NE(sheet, nullptr);
        Pump();
        Type(*sheet->Page(0), "txtVirtualHost", c.typed);
        sheet->Apply();
        Pump();
        sheet->close();
        Pump();
        EXPECT_EQ(labels(*host), QStringList({c.label, c.label}));

        Start();
        ExpandAll(Get("alpha"));
        ScopeNode* reloaded = Find(c.label, &Get("alpha"));
        ASSERT_NE(reloaded, nullptr);
        EXPECT_EQ(labels(*reloaded), QStringList({c.label, c.label}));
    }
}

// Each section is labelled by the name Apache reads of its tag, quotes and
// escapes gone: a virtual host by every address (or for "*" its ServerName),
// a section of ~ and an expression by the expression, a blank one in double
// quotes, so that it shows.
TEST_F(SectionTreeTest, LabelsAreTheNamesApacheReads)
{
    WriteServer("alpha", "Listen 80\n"
                         "<VirtualHost '10.0.0.1:80' \"10.0.0.2:80\">\n</VirtualHost>\n"
                         "<VirtualHost '*'>\nServerName 'www.alpha.example'\n</VirtualHost>\n"
                         "<Directory '/srv/a'>\n</Directory>\n"
                         "<Directory \"~\" \" \">\n</Directory>\n"
                         "<Directory ~ \"^/srv/b$\">\n</Directory>\n"
                         "<Directory ~>\n</Directory>\n"
                         "<Location \"/c d >\n</Location>\n"
                         "<Files \"~\" \" \">\n</Files>\n"
                         "<Files \"x\\\"y\">\n</Files>\n");
    Start();
    ExpandAll(Get("alpha"));
    EXPECT_EQ(ChildrenOf(Main()), (std::vector<std::string>{"10.0.0.1:80 10.0.0.2:80", "www.alpha.example", "/srv/a",
                                                            "\" \"", "^/srv/b$", "~", "/c d"}));
    EXPECT_EQ(FilesOf(Main()), QStringList({"\" \"", "x\"y"}));
}

TEST_F(SectionTreeTest, EmptyOrCancelledNamesAddNothing)
{
    StartAlpha();
    const std::string before = WorkingCopy();
    New("Location", Main(), " \" \" ");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "Location name cannot be empty");
    New("Virtual Host", Main(), "   ");
    EXPECT_EQ(messages.back().text, "Virtual host name cannot be empty");
    New("Directory", Main(), nullptr);
    New("File", Node("/srv"), nullptr);
    EXPECT_EQ(WorkingCopy(), before);
    EXPECT_EQ(ChildrenOf(Main()), (std::vector<std::string>{"/var/www", "/srv"}));
}

TEST_F(SectionTreeTest, ANewVirtualHostOnAPortNoListenHasAsksToAddIt)
{
    StartAlpha();
    const struct {
        const char* typed;
        MsgResult answer;
        const char* question;  // null: no question
        const char* listen;    // the Listen line then present, null: none added
    } cases[] = {
        {"10.0.0.1:81", MsgResult::Yes, "Server is not listening on the port 81 !\r\nDo you want to add this port ?",
         "Listen 81"},
        {"10.0.0.2:82", MsgResult::No, "Server is not listening on the port 82 !\r\nDo you want to add this port ?",
         nullptr},
        {"10.0.0.3:80", MsgResult::Yes, nullptr, nullptr},
        {"10.0.0.4", MsgResult::Yes, nullptr, nullptr},
        {"10.0.0.7:*", MsgResult::Yes, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        messages.clear();
        answers = {c.answer};
        New("Virtual Host", Main(), c.typed);
        if (c.question) {
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_EQ(messages[0].text, c.question);
            EXPECT_EQ(messages[0].buttons, MsgButtons::YesNo);
        } else {
            EXPECT_TRUE(messages.empty());
        }
        EXPECT_NE(WorkingCopy().find("<VirtualHost " + std::string(c.typed) + ">\r\n"), std::string::npos);
        EXPECT_NE(Find(c.typed, &Main()), nullptr);
        if (c.listen) {
            EXPECT_EQ(LineOf(c.listen).second, ServerLevelNo);
        }
    }
    EXPECT_EQ(LineOf("Listen 82").first, 0);
    EXPECT_EQ(LineOf("Listen *").first, 0);

    // A question per new port of the list, each answered on its own.
    messages.clear();
    answers = {MsgResult::No, MsgResult::Yes};
    New("Virtual Host", Main(), "10.0.0.5:83 10.0.0.6:84");
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].text, "Server is not listening on the port 83 !\r\nDo you want to add this port ?");
    EXPECT_EQ(messages[1].text, "Server is not listening on the port 84 !\r\nDo you want to add this port ?");
    EXPECT_EQ(LineOf("Listen 83").first, 0);
    EXPECT_GT(LineOf("Listen 84").first, 0);
    EXPECT_EQ(LineOf("Listen 84").second, ServerLevelNo);
}

TEST_F(SectionTreeTest, RenamingADirectoryNodeAndFilesItems)
{
    StartAlpha();
    ScopeNode& www = Node("/var/www");
    const std::int32_t number = www.TagNumber();
    window->SelectScopeNode(www);
    window->RenameSelection(" \"/var/site\" ");
    Pump();
    EXPECT_EQ(www.DisplayName(), "/var/site");
    EXPECT_NE(WorkingCopy().find("<Directory \"/var/site\">\r\n"), std::string::npos);
    EXPECT_NE(Snapshot().find("<Directory \"/var/site\">"), std::string::npos);
    EXPECT_EQ(LineOf("<Directory \"/var/site\">").first, number);
    // A name of blanks and quotes only changes nothing.
    const std::string before = WorkingCopy();
    window->RenameSelection(" \"\" ");
    Pump();
    EXPECT_EQ(www.DisplayName(), "/var/site");
    EXPECT_EQ(WorkingCopy(), before);

    // A "~" Files item gets a new expression and keeps its "~"; a plain one
    // a new first parameter, quoted when it holds a blank.
    const struct {
        const char* item;
        const char* newName;
        const char* line;
    } cases[] = {
        {"\\.bak$", "\\.old$", "<Files ~ \\.old$>"},
        {"robots.txt", "my robots.txt", "<Files \"my robots.txt\">"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        ListItem& item = FileItem(Main(), c.item);
        window->SelectListItems({&item});
        window->RenameSelection(c.newName);
        Pump();
        EXPECT_EQ(item.Text(), c.newName);
        EXPECT_EQ(item.ColumnTexts(), (QStringList{c.newName, "File"}));
        EXPECT_NE(WorkingCopy().find(std::string(c.line) + "\r\n"), std::string::npos);
        EXPECT_NE(Snapshot().find(c.line), std::string::npos);
    }
}

TEST_F(SectionTreeTest, DeleteRebuildsTheParentsChildrenOrTheFilesList)
{
    StartAlpha();
    // No: nothing changes.
    const std::string before = WorkingCopy();
    answers = {MsgResult::No};
    window->SelectScopeNode(Node("/var/www"));
    ASSERT_TRUE(window->InvokeVerb(Verb::Delete));
    Pump();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "Are you sure you want to delete the selected item ?");
    EXPECT_EQ(WorkingCopy(), before);
    EXPECT_EQ(ChildrenOf(Main()), (std::vector<std::string>{"/var/www", "/srv"}));

    answers = {MsgResult::Yes};
    window->SelectScopeNode(Node("/var/www"));
    ASSERT_TRUE(window->InvokeVerb(Verb::Delete));
    Pump();
    EXPECT_EQ(WorkingCopy().find("/var/www"), std::string::npos);  // the nested sections went with it
    EXPECT_EQ(ChildrenOf(Main()), std::vector<std::string>{"/srv"});
    EXPECT_EQ(Find("/var/www/inner", &Get("alpha")), nullptr);
    EXPECT_EQ(shell->Models().Current(), shell->Models().Find(PathOf("alpha")));
    // The other server is untouched.
    EXPECT_NE(Find("/var/www/inner", &Get("beta")), nullptr);

    // A Files item: the list is built again, the tree left alone.
    answers = {MsgResult::Yes};
    ListItem& robots = FileItem(Main(), "robots.txt");
    window->SelectListItems({&robots});
    ASSERT_TRUE(window->InvokeVerb(Verb::Delete));
    Pump();
    EXPECT_EQ(WorkingCopy().find("robots.txt"), std::string::npos);
    QStringList listed;
    for (ListItem* item : window->CurrentResultView()->ListItems())
        listed << item->Text();
    EXPECT_EQ(listed, QStringList{"\\.bak$"});
    EXPECT_EQ(ChildrenOf(Main()), std::vector<std::string>{"/srv"});
}

// A command whose files cannot be written (a disk that takes no more bytes)
// writes nothing and says so once, naming the server; the shell's model is
// read again from the files, and the tree and the result pane show what
// they hold: no node or Files item that was never written, no label they do
// not hold, nothing gone that is still there.
TEST_F(SectionTreeTest, ACommandThatCannotWriteSaysSoOnceAndShowsWhatTheFilesHold)
{
    const struct {
        const char* what;
        std::function<void()> run;
        std::function<void()> shows;
    } cases[] = {
        {"new directory", [this] { New("Directory", Main(), "/var/new"); },
         [this] {
             EXPECT_EQ(ChildrenOf(Main()), (std::vector<std::string>{"/var/www", "/srv"}));
             EXPECT_EQ(LineOf("<Directory \"/var/new\">").first, 0);
         }},
        {"new file", [this] { New("File", Node("/srv"), "new.txt"); },
         [this] {
             EXPECT_EQ(FilesOf(Node("/srv")), QStringList());
             EXPECT_EQ(LineOf("<Files \"new.txt\">").first, 0);
         }},
        {"rename a directory node",
         [this] {
             window->SelectScopeNode(Node("/srv"));
             window->RenameSelection("/srv2");
             Pump();
         },
         [this] {
             EXPECT_EQ(ChildrenOf(Main()), (std::vector<std::string>{"/var/www", "/srv"}));
             EXPECT_GT(LineOf("<Directory /srv>").first, 0);
         }},
        {"rename a files item",
         [this] {
             window->SelectListItems({&FileItem(Main(), "robots.txt")});
             window->RenameSelection("humans.txt");
             Pump();
         },
         [this] { EXPECT_EQ(FilesOf(Main()), (QStringList{"\\.bak$", "robots.txt"})); }},
        {"delete a directory node",
         [this] {
             answers = {MsgResult::Yes};
             window->SelectScopeNode(Node("/srv"));
             ASSERT_TRUE(window->InvokeVerb(Verb::Delete));
             Pump();
         },
         [this] {
             EXPECT_EQ(ChildrenOf(Main()), (std::vector<std::string>{"/var/www", "/srv"}));
             EXPECT_GT(LineOf("<Directory /srv>").first, 0);
         }},
        {"delete a files item",
         [this] {
             answers = {MsgResult::Yes};
             window->SelectListItems({&FileItem(Main(), "robots.txt")});
             ASSERT_TRUE(window->InvokeVerb(Verb::Delete));
             Pump();
         },
         [this] { EXPECT_EQ(FilesOf(Main()), (QStringList{"\\.bak$", "robots.txt"})); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StartAlpha();
        const std::string working = WorkingCopy();
        const std::string snapshot = Snapshot();
        messages.clear();
        {
            const FileSizeLimit full(16);
            c.run();
        }
        EXPECT_EQ(WorkingCopy(), working);
        EXPECT_EQ(Snapshot(), snapshot);
        std::vector<MessageRequest> said;
        for (const MessageRequest& message : messages)
            if (message.buttons == MsgButtons::Ok)
                said.push_back(message);
        ASSERT_EQ(said.size(), 1u);
        EXPECT_TRUE(said[0].text.ends_with(" (server \"alpha\").")) << said[0].text;
        EXPECT_EQ(said[0].icon, MsgIcon::Error);
        c.shows();
    }
}

// A name holding a control character other than the tab, typed into the
// New prompt or a node's label, is refused in one message naming it; the
// tab is taken.
TEST_F(SectionTreeTest, ANameWithAControlCharacterButTheTabIsRefusedNamingIt)
{
    StartAlpha();
    const std::string before = WorkingCopy();
    New("Directory", Main(), "/var/a\vb");
    window->SelectScopeNode(Node("/srv"));
    window->RenameSelection("/srv\f2");
    Pump();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_NE(messages[0].text.find("a vertical tab"), std::string::npos) << messages[0].text;
    EXPECT_NE(messages[1].text.find("a form feed"), std::string::npos) << messages[1].text;
    EXPECT_EQ(WorkingCopy(), before);
    EXPECT_EQ(ChildrenOf(Main()), (std::vector<std::string>{"/var/www", "/srv"}));

    New("Directory", Main(), "/var/a\tb");
    EXPECT_EQ(messages.size(), 2u);
    EXPECT_NE(Find("/var/a\tb", &Main()), nullptr);
    EXPECT_NE(WorkingCopy().find("<Directory \"/var/a\tb\">\r\n"), std::string::npos);
}

// A section deleted by the tree while its properties are open: their Apply
// says that the section is gone, once, and writes nothing.
TEST_F(SectionTreeTest, APageWhoseSectionWasDeletedSaysItIsGone)
{
    WriteServer("alpha", "Listen 80\n<VirtualHost 10.0.0.9:80>\nServerName www.alpha.example\n</VirtualHost>\n");
    Start();
    ExpandAll(Get("alpha"));
    ScopeNode* host = Find("10.0.0.9:80", &Get("alpha"));
    ASSERT_NE(host, nullptr);
    window->SelectScopeNode(*host);
    QPointer<PropertySheetWindow> sheet = window->OpenProperties();
    ASSERT_NE(sheet, nullptr);
    Pump();
    Type(*sheet->Page(0), "txtServerAdmin", "web@alpha.example");

    answers = {MsgResult::Yes};
    window->SelectScopeNode(*host);
    ASSERT_TRUE(window->InvokeVerb(Verb::Delete));
    Pump();
    ASSERT_EQ(Find("10.0.0.9:80", &Get("alpha")), nullptr);
    const std::string deleted = WorkingCopy();
    messages.clear();

    sheet->Apply();
    Pump();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "The section being edited is no longer in the configuration file: your changes "
                                "were not saved (server \"alpha\").");
    EXPECT_EQ(WorkingCopy(), deleted);
    ASSERT_FALSE(sheet.isNull());
    sheet->close();
    Pump();
}

// A page's Apply whose notification has not arrived yet is kept by the next
// command: each starts from the snapshot.
TEST_F(SectionTreeTest, CommandsKeepWhatAPageAppliedBefore)
{
    StartAlpha();
    ApplyAsAPage("alpha", "first@example.org");
    New("Directory", Main(), "/var/new");
    EXPECT_NE(WorkingCopy().find("ServerAdmin first@example.org"), std::string::npos);
    ApplyAsAPage("alpha", "second@example.org");
    window->SelectScopeNode(Node("/srv"));
    window->RenameSelection("/srv2");
    Pump();
    EXPECT_NE(WorkingCopy().find("ServerAdmin second@example.org"), std::string::npos);
    EXPECT_NE(WorkingCopy().find("<Directory \"/srv2\">"), std::string::npos);
    ApplyAsAPage("alpha", "third@example.org");
    answers = {MsgResult::Yes};
    window->SelectScopeNode(Node("/srv2"));
    ASSERT_TRUE(window->InvokeVerb(Verb::Delete));
    Pump();
    EXPECT_NE(WorkingCopy().find("ServerAdmin third@example.org"), std::string::npos);
    EXPECT_EQ(WorkingCopy().find("/srv2"), std::string::npos);
    EXPECT_NE(WorkingCopy().find("<Directory \"/var/new\">"), std::string::npos);
}

// A model whose reload from the snapshot failed is never written: New,
// Rename and Delete then change neither file nor tree.
TEST_F(SectionTreeTest, NothingIsWrittenWhenTheSnapshotCannotBeReloaded)
{
    StartAlpha();
    const std::string before = WorkingCopy();
    window->SelectScopeNode(Main());
    ResultView* view = window->CurrentResultView();
    ListItem& robots = FileItem(Main(), "robots.txt");
    ScopeNode& srv = Node("/srv");
    fs::remove(folder.PathOf("alpha/WorkArea/Serialize.srl"));

    answers = {MsgResult::Yes, MsgResult::Yes};
    shell->RenameItem(*view, robots, "humans.txt");
    shell->Delete(Selection::OfListItems(view, {&robots}));
    shell->Sections().NewDirectory(Selection::OfScopeNode(&Main()));  // no prompt comes up
    shell->Rename(srv, "/elsewhere");
    shell->Delete(Selection::OfScopeNode(&srv));
    Pump();

    EXPECT_EQ(WorkingCopy(), before);
    EXPECT_FALSE(fs::exists(folder.PathOf("alpha/WorkArea/Serialize.srl")));
    EXPECT_EQ(ChildrenOf(Main()), (std::vector<std::string>{"/var/www", "/srv"}));
    EXPECT_EQ(srv.DisplayName(), "/srv");
    EXPECT_EQ(robots.Text(), "robots.txt");
}

// A page of another server reports a change after a node was selected: the
// section still goes into the selected node's own server.
TEST_F(SectionTreeTest, NewGoesToTheSelectedNodesServerAfterANotificationOfAnother)
{
    StartAlpha();
    window->SelectScopeNode(Main());
    shell->ScopeItemPropertyChanged(Get("Main Server", &Get("beta")), "RefreshTreeView");
    ASSERT_EQ(shell->Models().Current(), shell->Models().Find(PathOf("beta")));
    const std::string beta = folder.Read("beta/WorkArea/httpd.conf");
    PageDriver driver;
    driver.Then("frmNewNode", FillAndOk({{"txtNewItemValue", "/var/mine"}}));
    shell->Sections().NewDirectory(window->CurrentSelection());
    Pump();
    EXPECT_NE(WorkingCopy().find("<Directory \"/var/mine\">"), std::string::npos);
    EXPECT_EQ(folder.Read("beta/WorkArea/httpd.conf"), beta);
    EXPECT_EQ(Find("/var/mine", &Main())->Key(), PathOf("alpha"));
}

TEST_F(SectionTreeTest, TheAboutBoxShowsTheVersionAndBuild)
{
    WriteServer("alpha", kConf);
    Start();
    for (int round = 0; round < 2; ++round) {
        QString title, build;
        PageDriver driver;
        driver.Then("frmAbout", [&](QDialog& page) {
            title = Text(page, "lblTitle");
            build = Text(page, "lblBuild");
            Click(page, "cmdOK");
        });
        window->SelectScopeNode(*root);
        shell->Commands().ShowAbout(window->CurrentSelection());
        EXPECT_TRUE(driver.Done()) << ::testing::PrintToString(driver.Faults());
        EXPECT_EQ(title, "Corvale 2.3");
        EXPECT_EQ(build, "Build: 1305");
    }
}

}  // namespace
}  // namespace corvale::test::section_tree_test
