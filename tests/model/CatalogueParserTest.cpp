/*
 * Tests CatalogueReader, which reads Corvale.dll from the program folder into a one-based
 * XMLDirectives list when constructed and again on each GetDirectiveList. Each test first writes a
 * catalogue into a temporary folder. It then checks which entries load and how names and versions
 * are matched. Other tests check how element text is read, and that unreadable files give an empty
 * catalogue while declared entities stay unexpanded.
 */
#include "support/CatalogueKit.h"

#include "model/CatalogueReader.h"
#include "platform/ModelError.h"
#include "support/TempProgramFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace corvale::catalogue_parser_test {
namespace {

using test::CatalogueEntry;
using test::TempProgramFolder;

std::vector<std::string> Names(const CatalogueReader& parser)
{
    std::vector<std::string> names;
    for (const auto& entry : parser.GetAllDirectives())
        names.push_back(entry->Name);
    return names;
}

// Wraps entries in an XML declaration and a Catalogue root, so tests can write raw entries.
std::string Document(const std::string& body)
{
    return "<?xml version=\"1.0\"?>\n<Catalogue>" + body + "</Catalogue>\n";
}

TEST(CatalogueParser, CreationLoadsSupportedEntriesInFileOrder)
{
    TempProgramFolder home;
    home.Write("Corvale.dll", test::SmallCatalogue());
    CatalogueReader parser;

    EXPECT_EQ(parser.FileName(), home.PathOf("Corvale.dll"));
    EXPECT_FALSE(parser.NeedNonSupportedDirectives());
    // By default only supported entries load, in file order, with duplicates kept: DocumentRoot
    // appears both first and last. Item counts from 1.
    EXPECT_EQ(Names(parser), (std::vector<std::string>{"DocumentRoot", "ServerAdmin", "KeepAlive", "CacheRoot",
                                                        "ExpiresActive", "AddHandler", "ScriptLog", "DocumentRoot"}))
        << "Listen is marked false; CacheRoot stands one level deeper";

    const auto& first = *parser.GetAllDirectives().Item(1);
    EXPECT_EQ(first.Description, "The folder from which the server serves documents.");
    EXPECT_EQ(first.Version, "1.3.29|2.0.49");
    EXPECT_EQ(first.Syntax, "DocumentRoot argument");
    EXPECT_EQ(first.Values, "argument");
    EXPECT_EQ(first.DefaultValue, "default of DocumentRoot");
    EXPECT_EQ(first.ModuleName, "core");
    EXPECT_TRUE(first.ServerScope) << "\" yes \" counts as YES";
    EXPECT_TRUE(first.MainServerScope);
    EXPECT_TRUE(first.VirtualHostScope);
    EXPECT_FALSE(first.DirectoryScope);
    EXPECT_TRUE(first.Supported);
    EXPECT_TRUE(parser.GetAllDirectives().Item(3)->Supported) << "\"True\" upper-cases to TRUE";
}

TEST(CatalogueParser, UnsupportedEntriesLoadOnRequest)
{
    TempProgramFolder home;
    home.Write("Corvale.dll", test::SmallCatalogue());
    CatalogueReader parser;
    EXPECT_FALSE(parser.DirectiveSupported("Listen"));
    // A name absent from the loaded list is let through for any version.
    EXPECT_TRUE(parser.VersionCompatibility("Listen", "1.3.29", false)) << "not loaded, so not gated";

    parser.SetNeedNonSupportedDirectives(true);
    // GetDirectiveList reloads under the new setting and now takes all nine entries.
    parser.GetDirectiveList();
    ASSERT_EQ(parser.GetAllDirectives().Count(), 9);
    std::string name = "listen";
    // GetDirective takes the name by reference and rewrites it in place, trimmed and upper-cased.
    const auto listen = parser.GetDirective(name);
    ASSERT_TRUE(listen);
    EXPECT_FALSE(listen->Supported);
    EXPECT_EQ(listen->ModuleName, "mpm_common");
    // Once Listen is loaded, its version list decides, and that list does not accept 1.3.29.
    EXPECT_FALSE(parser.VersionCompatibility("Listen", "1.3.29", false));

    parser.GetDirectiveList();
    // The reload replaces the list rather than appending to it, and the entry held in listen stays
    // valid.
    EXPECT_EQ(parser.GetAllDirectives().Count(), 9) << "a second load carries nothing over";
    EXPECT_EQ(listen->Name, "Listen") << "an entry kept by a caller outlives the reload";

    parser.SetNeedNonSupportedDirectives(false);
    parser.GetDirectiveList();
    EXPECT_EQ(parser.GetAllDirectives().Count(), 8);
}

// Parses are shared between readers of the same bytes, never the entries
// themselves, and never past a change of the file.
TEST(CatalogueParser, EachLoadReadsTheFileAsItIsNow)
{
    TempProgramFolder home;
    home.Write("Corvale.dll", test::SmallCatalogue());
    CatalogueReader first;
    // Item hands out the reader's own entry, so this rename changes first but not another reader's
    // parse of the same bytes.
    first.GetAllDirectives().Item(1)->Name = "Changed";
    EXPECT_EQ(CatalogueReader().GetAllDirectives().Item(1)->Name, "DocumentRoot");

    std::string same = test::SmallCatalogue();
    // 11 is the length of "ServerAdmin", so the file keeps its size and only its bytes differ.
    // Both the reload and a fresh reader must see the new name.
    same.replace(same.find("ServerAdmin"), 11, "ServerAdmix");
    home.Write("Corvale.dll", same);
    first.GetDirectiveList();
    EXPECT_EQ(Names(first)[1], "ServerAdmix") << "the same length, written at once";
    EXPECT_EQ(Names(CatalogueReader())[1], "ServerAdmix");
}

TEST(CatalogueParser, VersionCompatibility)
{
    TempProgramFolder home;
    home.Write("Corvale.dll", test::SmallCatalogue());
    CatalogueReader parser;

    struct Case {
        const char* name;
        const char* version;
        bool defaultResult;
        bool expected;
    };
    const Case cases[] = {
        {"NotInCatalogue", "2.0.49", false, true},
        {"NotInCatalogue", "", false, true},
        {"ServerAdmin", "9.9", false, true},  // empty version list
        {"KeepAlive", "9.9", false, true},    // blank version list
        {"DocumentRoot", "2.0.49", false, true},
        {"DocumentRoot", "1.3.29", false, true},
        {"DocumentRoot", "  2.0.49  ", false, true},
        {"DocumentRoot", "2.0.48", false, false},
        {"DocumentRoot", "2.0", false, false},
        {"DocumentRoot", "2.0.49.1", false, false},
        {"DocumentRoot", "", false, false},
        {"DocumentRoot", "2.0.48", true, true},  // the default answers for other versions
        {"CacheRoot", "", false, true},          // "||"
        {"CacheRoot", "2.0.48", false, false},
        {"ExpiresActive", "", false, true},  // leading "|"
        {"AddHandler", "", false, true},     // trailing "|"
        {"ScriptLog", "2.0.49-dev", false, true},
        {"ScriptLog", "2.0.49-DEV", false, false},  // versions compare exactly
        {" documentroot ", "2.0.48", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parser.VersionCompatibility(c.name, c.version, c.defaultResult), c.expected)
            << "'" << c.name << "' on '" << c.version << "', default " << c.defaultResult;
        // SearchString keeps the name exactly as passed, blanks and case included.
        EXPECT_EQ(parser.SearchString(), c.name);
    }
}

TEST(CatalogueParser, NamesMatchByCaseAndBlanksAndTheFirstEntryWins)
{
    TempProgramFolder home;
    home.Write("Corvale.dll", test::SmallCatalogue());
    CatalogueReader parser;

    // Lookups trim the name and ignore case. The first DocumentRoot entry answers, so 2.0.48 fails
    // even though the later entry lists no versions.
    for (const char* name : {"DocumentRoot", "DOCUMENTROOT", " documentroot", "documentRoot  "}) {
        EXPECT_TRUE(parser.DirectiveSupported(name)) << name;
        EXPECT_EQ(parser.DirectiveDescription(name), "The folder from which the server serves documents.") << name;
        EXPECT_FALSE(parser.VersionCompatibility(name, "2.0.48", false))
            << name << ": the later entry without versions is never consulted";
    }
    // Blanks inside a name are not removed, so "Document Root" finds nothing.
    EXPECT_EQ(parser.DirectiveDescription("Document Root"), "");
    EXPECT_EQ(parser.DirectiveDescription("NotInCatalogue"), "");
    EXPECT_FALSE(parser.DirectiveSupported("NotInCatalogue"));

    std::string name = " documentroot";
    const auto entry = parser.GetDirective(name);
    // The name is rewritten trimmed and upper-cased even when nothing is found.
    EXPECT_EQ(name, "DOCUMENTROOT");
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry, parser.GetAllDirectives().Item(1)) << "the parser's own entry, not a copy";
    std::string missing = " nothing ";
    EXPECT_EQ(parser.GetDirective(missing), nullptr);
    EXPECT_EQ(missing, "NOTHING");
}

TEST(CatalogueParser, ElementsAreRecognisedByExactLocalNameAtAnyDepth)
{
    TempProgramFolder home;
    // directive_name differs from Directive_Name only in case, so this entry's name is not
    // recognised.
    const std::string lowerCaseField =
        "<Directive_Info><directive_name>Alias</directive_name><Directive_Description/>"
        "<Directive_Compatibility>1.3.29</Directive_Compatibility><Directive_Syntax/><Directive_Values/>"
        "<Directive_Default/><Module_Name/><Directive_Context_ServerConfig/><Directive_Context_MainConfig/>"
        "<Directive_Context_VirtualHost/><Directive_Context_Directory/>"
        "<Directive_Supported>TRUE</Directive_Supported></Directive_Info>";
    // The c: prefix is ignored because only the local name counts, and the three wrapping elements
    // show that depth does not matter.
    const std::string prefixed =
        "<c:Directive_Info xmlns:c=\"urn:corvale\"><c:Directive_Name>Redirect</c:Directive_Name>"
        "<c:Directive_Description>Sends the client elsewhere.</c:Directive_Description>"
        "<c:Directive_Compatibility>2.0.49</c:Directive_Compatibility><c:Directive_Syntax/><c:Directive_Values/>"
        "<c:Directive_Default/><c:Module_Name/><c:Directive_Context_ServerConfig/><c:Directive_Context_MainConfig/>"
        "<c:Directive_Context_VirtualHost/><c:Directive_Context_Directory/>"
        "<c:Directive_Supported>TRUE</c:Directive_Supported></c:Directive_Info>";
    home.Write("Corvale.dll", Document(lowerCaseField + CatalogueEntry({"UserDir", "2.0.49"}) +
                                       "<a><b><c>" + prefixed + "</c></b></a>"));
    CatalogueReader parser;

    // The entry with only eleven recognised fields runs into the next one,
    // which overwrites it and is committed at its own Directive_Supported.
    EXPECT_EQ(Names(parser), (std::vector<std::string>{"UserDir", "Redirect"}));
    // Alias is never committed on its own, so the reader does not know it.
    EXPECT_FALSE(parser.DirectiveSupported("Alias"));
    EXPECT_EQ(parser.DirectiveDescription("redirect"), "Sends the client elsewhere.");
}

TEST(CatalogueParser, FieldsMayComeInAnyOrderBeforeSupported)
{
    TempProgramFolder home;
    // Eleven fields come in shuffled order, then Directive_Supported commits the entry; a
    // lowercase "true" still counts.
    home.Write("Corvale.dll",
               Document("<Directive_Info><Module_Name>mod_dir</Module_Name>"
                        "<Directive_Context_Directory>YES</Directive_Context_Directory>"
                        "<Directive_Compatibility>2.0.49</Directive_Compatibility><Directive_Default/>"
                        "<Directive_Context_VirtualHost/><Directive_Syntax/><Directive_Values/>"
                        "<Directive_Context_MainConfig/><Directive_Description>Index files.</Directive_Description>"
                        "<Directive_Context_ServerConfig/><Directive_Name>DirectoryIndex</Directive_Name>"
                        "<Directive_Supported>true</Directive_Supported></Directive_Info>" +
                        CatalogueEntry({"Options"})));
    CatalogueReader parser;
    ASSERT_EQ(Names(parser), (std::vector<std::string>{"DirectoryIndex", "Options"}));
    const auto& entry = *parser.GetAllDirectives().Item(1);
    EXPECT_EQ(entry.ModuleName, "mod_dir");
    EXPECT_TRUE(entry.DirectoryScope);
    EXPECT_TRUE(entry.Supported);
}

TEST(CatalogueParser, TextContentJoinsDescendantsWithoutSurroundingWhiteSpace)
{
    TempProgramFolder home;
    home.Write("Corvale.dll",
               Document(CatalogueEntry({.name = "Header",
                                        .versions = "2.0.49",
                                        .description =
                                            "\n\t Sets <b>response</b> headers<![CDATA[ <raw> & ]]>&amp; more \r\n",
                                        .supported = "\n\tTRUE\n"})));
    CatalogueReader parser;
    ASSERT_EQ(parser.GetAllDirectives().Count(), 1);
    // Worked example: the text of <b>, the CDATA " <raw> & " and &amp; are joined in document
    // order, and only the two ends are trimmed, giving this string.
    EXPECT_EQ(parser.DirectiveDescription("Header"), "Sets response headers <raw> & & more");
    EXPECT_TRUE(parser.GetAllDirectives().Item(1)->Supported);

    const auto& lines = parser.ResultString();
    // Fourteen lines: an empty first line, one Directive_Info line, then one "element text" line
    // for each of the twelve fields.
    ASSERT_EQ(lines.size(), 14u);
    EXPECT_EQ(lines[0], "");
    EXPECT_EQ(lines[1].rfind("Directive_Info Header", 0), 0u) << lines[1];
    EXPECT_EQ(lines[2], "Directive_Name Header");
    EXPECT_EQ(lines[13], "Directive_Supported TRUE");
}

TEST(CatalogueParser, UnreadableFilesGiveAnEmptyCatalogue)
{
    const std::string complete = CatalogueEntry({"DocumentRoot", "1.3.29"}) + CatalogueEntry({"Listen", "1.3.29"});
    struct Case {
        const char* what;
        std::string bytes;  // empty with `write` false: no file at all
        bool write;
    };
    const Case cases[] = {
        {"missing file", "", false},
        {"empty file", "", true},
        {"plain text", "DocumentRoot 1.3.29\r\n", true},
        // Complete entries before the fault must not survive: a partial
        // tree is discarded.
        {"truncated document", "<?xml version=\"1.0\"?><Catalogue>" + complete + "<Directive_Info><Directi", true},
        {"mismatched tags", "<Catalogue>" + complete + "</Directives>", true},
        {"two root elements", "<Catalogue>" + complete + "</Catalogue><Catalogue/>", true},
    };
    for (const Case& c : cases) {
        TempProgramFolder home;
        if (c.write)
            home.Write("Corvale.dll", c.bytes);
        CatalogueReader parser;
        // Each unreadable form leaves the list empty, accepts every version, gives no description
        // and leaves a single empty result line.
        EXPECT_EQ(parser.GetAllDirectives().Count(), 0) << c.what;
        EXPECT_TRUE(parser.VersionCompatibility("DocumentRoot", "2.0.49", false)) << c.what;
        EXPECT_EQ(parser.DirectiveDescription("DocumentRoot"), "") << c.what;
        EXPECT_EQ(parser.ResultString(), std::vector<std::string>{""}) << c.what;
    }

    TempProgramFolder home;
    // A folder at the catalogue's path is unreadable too.
    std::filesystem::create_directories(home.PathOf("Corvale.dll"));
    EXPECT_EQ(CatalogueReader().GetAllDirectives().Count(), 0) << "a folder in the catalogue's place";
}

TEST(CatalogueParser, DocumentTypeDeclarationsExpandNothing)
{
    TempProgramFolder home;
    home.Write("outside.txt", "read from outside the catalogue");
    const std::string doctype = "<!DOCTYPE Catalogue [\n"
                                "  <!ENTITY outside SYSTEM \"file://" +
                                home.PathOf("outside.txt") +
                                "\">\n"
                                "  <!ENTITY lol \"lol\">\n"
                                "  <!ENTITY lol2 \"&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;\">\n"
                                "]>\n";
    // The description refers to an external entity, a nested internal one and two predefined ones;
    // only the predefined ones may be replaced.
    home.Write("Corvale.dll", "<?xml version=\"1.0\"?>\n" + doctype + "<Catalogue>" +
                                  CatalogueEntry({"Alias", "2.0.49", "[&outside;][&lol2;] &lt;path&gt;"}) +
                                  "</Catalogue>");
    CatalogueReader parser;
    ASSERT_EQ(parser.GetAllDirectives().Count(), 1);
    const std::string description = parser.DirectiveDescription("Alias");
    EXPECT_EQ(description.find("read from outside"), std::string::npos) << description;
    EXPECT_EQ(description.find("lollol"), std::string::npos) << description;
    EXPECT_NE(description.find("<path>"), std::string::npos) << "predefined references are plain XML";
}

TEST(CatalogueParser, CollectionPositionsAreOneBased)
{
    XMLDirectives list;
    for (const char* name : {"A", "B", "C"}) {
        auto entry = std::make_shared<CatalogueDirective>();
        entry->Name = name;
        list.Add(entry);
    }
    // Removing position 2 shifts C into it.
    list.Remove(2);
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Item(1)->Name, "A");
    EXPECT_EQ(list.Item(2)->Name, "C");
    // Positions outside 1..Count make Item raise ModelError number 9; Remove raises ModelError
    // too.
    for (const int bad : {0, 3, -1}) {
        try {
            list.Item(bad);
            ADD_FAILURE() << "no error for position " << bad;
        } catch (const ModelError& error) {
            EXPECT_EQ(error.Number(), 9u);
        }
        EXPECT_THROW(list.Remove(bad), ModelError);
    }
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    // After Clear, iteration yields nothing.
    EXPECT_EQ(list.begin(), list.end());
}

}  // namespace
}  // namespace corvale::catalogue_parser_test
