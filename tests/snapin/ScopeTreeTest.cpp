/*
 * These tests build the scope tree a shell makes from configuration files and check each node
 * through its own accessors. WriteServer must come before Start, and ExpandAll before any Dump or
 * Get. Dump prints one line per node, indented two spaces per level, as the name followed by the
 * node type in brackets. Files sections never become nodes. They show up instead as list items of
 * the view of the section that holds them, and FilesOf and FileItem read those items back. Servers
 * are models in shell->Models(), which the last test searches by path.
 */
#include "support/ShellFixture.h"

#include "platform/TextUtil.h"

namespace corvale::test::scope_tree_test {
namespace {

// One of every kind of section, nested where it matters.
constexpr const char* kSections = R"(ServerName alpha.example
<VirtualHost *>
ServerName www.alpha.example
<Directory "/srv/alpha/www">
<Location /inner>
</Location>
<Files "index.html">
</Files>
</Directory>
<VirtualHost 10.0.0.1>
ServerName nested.example
</VirtualHost>
<IfModule mod_rewrite.c>
</IfModule>
</VirtualHost>
<VirtualHost *>
DocumentRoot /srv/nameless
</VirtualHost>
<VirtualHost *:80>
ServerName shown.only.for.star
</VirtualHost>
<Directory "/var/www">
<Directory /var/www/sub>
</Directory>
<Files ~ "\.php$">
</Files>
</Directory>
<Directory>
</Directory>
<Location /status>
</Location>
<IfModule mod_ssl.c>
<VirtualHost _default_:443>
<Directory /ssl>
</Directory>
</VirtualHost>
<Location /ssl-only>
</Location>
</IfModule>
<DirectoryMatch "^/www/.*">
<Location /in-match>
</Location>
</DirectoryMatch>
<IfDefine SSL>
<Directory /in-ifdefine>
</Directory>
</IfDefine>
<LocationMatch /lm>
</LocationMatch>
<FilesMatch "\.x$">
</FilesMatch>
<Limit GET>
Order deny,allow
</Limit>
<Files ~>
</Files>
<Files ~ "\.ht">
</Files>
<Files "robots.txt">
</Files>
)";

using ScopeTreeTest = ShellFixture;

// Which kinds get a node, going by kSections. Files, a nameless Directory, the *Match kinds,
// IfDefine and Limit get none, and neither does anything inside them, such as /in-match or
// /in-ifdefine. A VirtualHost nested in a VirtualHost or an IfModule gets no node, but the
// Location inside IfModule mod_ssl.c does. A VirtualHost shows its ServerName only when its
// address is "*", so "*:80" keeps its address.
TEST_F(ScopeTreeTest, EachKindOfSectionGetsItsNodeOrNone)
{
    WriteServer("alpha", kSections);
    Start();
    ExpandAll(*root);
    // Every node but root shows under "Main Server", which hangs beneath the server node "alpha".
    EXPECT_EQ(Dump(*root), "Corvale [Static Node]\n"
                           "  alpha [Server]\n"
                           "    Main Server [DefaultVHost]\n"
                           "      www.alpha.example [VHosts]\n"
                           "        /srv/alpha/www [Directory]\n"
                           "          /inner [Location]\n"
                           "        mod_rewrite.c [IfModule]\n"
                           "      * [VHosts]\n"
                           "      *:80 [VHosts]\n"
                           "      /var/www [Directory]\n"
                           "        /var/www/sub [Directory]\n"
                           "      /status [Location]\n"
                           "      mod_ssl.c [IfModule]\n"
                           "        /ssl-only [Location]\n");
}

TEST_F(ScopeTreeTest, FilesSectionsAreItemsOfTheViewOfTheSectionThatHoldsThem)
{
    WriteServer("alpha", kSections);
    Start();
    ExpandAll(*root);
    // "~" with no expression is known by its "~", while <Files ~ "\.ht"> is known by its
    // expression. FilesMatch gives no item.
    EXPECT_EQ(FilesOf(Get("Main Server")), (QStringList{"~", "\\.ht", "robots.txt"}));
    EXPECT_EQ(FilesOf(Get("/var/www")), QStringList{"\\.php$"});
    EXPECT_EQ(FilesOf(Get("/srv/alpha/www")), QStringList{"index.html"});
    // Items belong only to the section that directly holds them: index.html sits under
    // /srv/alpha/www, not under the virtual host.
    EXPECT_EQ(FilesOf(Get("www.alpha.example")), QStringList{});
    EXPECT_EQ(FilesOf(Get("alpha")), QStringList{});
    EXPECT_EQ(FilesOf(*root), QStringList{});

    // Each showing of a view builds its items anew, with fresh keys.
    const ListItem& first = FileItem(Get("Main Server"), "robots.txt");
    // The key is copied into a string because the second FileItem call builds the items again.
    const std::string firstKey = first.CreationKey();
    EXPECT_NE(FileItem(Get("Main Server"), "robots.txt").CreationKey(), firstKey);
    // Column 1 of the result pane's last row holds each item's type text.
    EXPECT_EQ(window->ResultPane()->topLevelItem(window->ResultPane()->topLevelItemCount() - 1)->text(1), "File");
}

// A section's name shows as Apache 1.3 and 2.0 read it, in either quote
// character: inside quotes a backslash before the quote escapes it.
TEST_F(ScopeTreeTest, SectionNamesShowAsApacheReadsThem)
{
    // In quotes, a backslash before the quote escapes it. So `"C:\web\\"` leaves its quote open,
    // and that quote runs to the ">" and shows as C:\web\".
    WriteServer("alpha", "<Directory 'C:\\my web'>\n"
                         "<Files 'my file.txt'>\n"
                         "</Files>\n"
                         "<Files \"~\" \"^old$\">\n"
                         "</Files>\n"
                         "</Directory>\n"
                         "<Directory \"C:\\web\\\\\">\n"
                         "</Directory>\n"
                         "<Directory C:\\bare\\\\>\n"
                         "</Directory>\n"
                         "<Location \"/a\\\"b\">\n"
                         "</Location>\n"
                         "<Location '~' \"^/x \">\n"
                         "</Location>\n"
                         "<Location \"/open quote >\n"
                         "</Location>\n"
                         "<IfModule !mod_x.c>\n"
                         "</IfModule>\n");
    Start();
    ExpandAll(*root);
    // A section of ~ and an expression is known by its expression, the ~ in
    // quotes or not; a quote never closed runs to the tag's ">".
    EXPECT_EQ(Dump(*root), "Corvale [Static Node]\n"
                           "  alpha [Server]\n"
                           "    Main Server [DefaultVHost]\n"
                           "      C:\\my web [Directory]\n"
                           "      C:\\web\\\" [Directory]\n"
                           "      C:\\bare\\ [Directory]\n"
                           "      /a\"b [Location]\n"
                           "      ^/x [Location]\n"
                           "      /open quote [Location]\n"
                           "      !mod_x.c [IfModule]\n");
    // A Files section of "~" and an expression is listed by its expression, here ^old$.
    EXPECT_EQ(FilesOf(Get("C:\\my web")), (QStringList{"my file.txt", "^old$"}));
}

// The identity each node and item carries: creation key, node type, key, tag number, "From" data
// and columns.
TEST_F(ScopeTreeTest, NodesAndItemsCarryTheirIdentity)
{
    WriteServer("alpha", kSections);
    WriteServer("beta", "<Directory /b>\n</Directory>\n");
    Start();
    ExpandAll(Get("alpha"));
    ExpandAll(Get("beta"));
    // Directive numbers of the fixture's lines (empty lines are dropped).
    const struct {
        // Root is not listed in the table; its tag and key are checked after the loop.
        const ScopeNode* node;
        std::string creationKey, nodeType, key;
        // tag is the directive number of the section's opening line, counted over the non-empty
        // fixture lines. For example, <Directory "/var/www"> is the 22nd line, so its tag is 22.
        // Server nodes use -2 and Main Server uses -1.
        int tag, from;
        // The list holds one text per column: the name alone for a server, otherwise the name and
        // the type.
        QStringList columns;
    } cases[] = {
        {&Get("alpha"), "Server-0-" + PathOf("alpha"), "Server", PathOf("alpha"), -2, 3, {"alpha"}},
        {&Get("beta"), "Server-1-" + PathOf("beta"), "Server", PathOf("beta"), -2, 3, {"beta"}},
        {&Get("Main Server", &Get("alpha")), "MainServer-0", "DefaultVHost", PathOf("alpha"), -1, 4,
         {"Main Server", "Default Virtual Host"}},
        {&Get("Main Server", &Get("beta")), "MainServer-1", "DefaultVHost", PathOf("beta"), -1, 4,
         {"Main Server", "Default Virtual Host"}},
        {&Get("www.alpha.example"), "VHost-0-2", "VHosts", PathOf("alpha"), 2, 0,
         {"www.alpha.example", "Virtual Host"}},
        {&Get("/var/www"), "Directory-0-22", "Directory", PathOf("alpha"), 22, 0, {"/var/www", "Directory"}},
        {&Get("/b"), "Directory-3-1", "Directory", PathOf("beta"), 1, 0, {"/b", "Directory"}},
        {&Get("/status"), "Location-0-30", "Location", PathOf("alpha"), 30, 0, {"/status", "Location"}},
        {&Get("mod_ssl.c"), "IfModule-0-32", "IfModule", PathOf("alpha"), 32, 0, {"mod_ssl.c", "IfModule"}},
        {&Get("/var/www/sub"), "Directory-2-23", "Directory", PathOf("alpha"), 23, 0, {"/var/www/sub", "Directory"}},
    };
    // Each case checks the same fields; SCOPED_TRACE names the failing case by its creation key.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.creationKey);
        EXPECT_EQ(c.node->CreationKey(), c.creationKey);
        EXPECT_EQ(c.node->NodeType(), c.nodeType);
        EXPECT_EQ(c.node->Key(), c.key);
        EXPECT_EQ(c.node->TagNumber(), c.tag);
        // "From" is 3 for servers, 4 for Main Server and 0 for sections. The isValid check
        // separates a stored 0 from a missing value.
        EXPECT_EQ(c.node->Data("From").toInt(), c.from);
        EXPECT_TRUE(c.node->Data("From").isValid());
        EXPECT_EQ(c.node->ColumnTexts(), c.columns);
        ASSERT_EQ(c.node->ColumnHeaders().size(), static_cast<size_t>(c.columns.size()));
        // However many columns there are, the first header's key is "1".
        EXPECT_EQ(c.node->ColumnHeaders()[0].key, "1");
    }
    EXPECT_EQ(Get("alpha").ColumnHeaders()[0].text, "Server Name");
    EXPECT_EQ(Get("/var/www").ColumnHeaders()[1].text, "Type");
    EXPECT_EQ(Get("/var/www").ColumnHeaders()[1].index, 2);
    // Root has a null tag and the fixed key kStaticNodeKey, not a file path.
    EXPECT_TRUE(root->Tag().isNull());
    EXPECT_EQ(root->Key(), kStaticNodeKey);

    const ListItem& robots = FileItem(Get("Main Server", &Get("alpha")), "robots.txt");
    // A Files item's key begins with "File-" and ends with its tag.
    EXPECT_EQ(robots.CreationKey().rfind("File-", 0), 0u);
    EXPECT_EQ(robots.CreationKey().substr(robots.CreationKey().rfind('-')), "-59");
    // robots.txt is the 59th directive of kSections.
    EXPECT_EQ(robots.TagNumber(), 59);
    // Like a section node, an item's key is the path of its server's file.
    EXPECT_EQ(robots.Key(), PathOf("alpha"));
    EXPECT_EQ(robots.Data("From").toInt(), 0);
    EXPECT_EQ(robots.ColumnTexts(), (QStringList{"robots.txt", "File"}));
}

// A "*" in quotes is the "*" Apache reads, and takes its ServerName too.
TEST_F(ScopeTreeTest, AVirtualHostStarTakesItsOwnServerNameOnly)
{
    // Three cases follow. A ServerName inside the nested Directory is not taken, so that host
    // stays "*". A quoted "*" counts as "*", and its quoted ServerName shows without quotes. The
    // directive name matches in any case, and the first ServerName wins over second.example.
    WriteServer("alpha", "<VirtualHost *>\n<Directory /d>\nServerName not.mine\n</Directory>\n</VirtualHost>\n"
                         "<VirtualHost \"*\">\nServerName \"quoted.example\"\n</VirtualHost>\n"
                         "<VirtualHost *>\nservername \"lower.example\"\nServerName second.example\n</VirtualHost>\n");
    Start();
    ExpandAll(*root);
    // Every virtual host node hangs under Main Server, with /d kept as a child of its host.
    EXPECT_EQ(Dump(Get("Main Server")), "Main Server [DefaultVHost]\n"
                                        "  * [VHosts]\n"
                                        "    /d [Directory]\n"
                                        "  quoted.example [VHosts]\n"
                                        "  lower.example [VHosts]\n");
}

TEST_F(ScopeTreeTest, ModelsAreFoundByWorkingCopyIgnoringCaseAndBlanks)
{
    WriteServer("alpha", "Listen 80\n");
    WriteServer("beta", "Listen 81\n");
    Start();
    // Last() is the index of the last model: two servers give 1.
    ASSERT_EQ(shell->Models().Last(), 1);
    ConfigFile* beta = shell->Models().All()[1].get();
    EXPECT_EQ(shell->Models().Find(PathOf("beta")), beta);
    // Find trims the blanks around the path and ignores case.
    EXPECT_EQ(shell->Models().Find("  " + ToUpper(PathOf("beta")) + " "), beta);
    EXPECT_EQ(shell->Models().Find(PathOf("gamma")), nullptr);
    // Neither an empty path nor one with no model matches; both give nullptr.
    EXPECT_EQ(shell->Models().Find(""), nullptr);
}

}  // namespace
}  // namespace corvale::test::scope_tree_test
