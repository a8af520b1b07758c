// Checks the directive catalogue delivered beside the program. The console's
// reader forgives a lot (it runs neighbouring entries together when a field is
// missing, and trusts the first of two equal names), so the file itself must be
// exact.

#include "common/ApacheVersions.h"
#include "platform/TextUtil.h"
#include "support/TempProgramFolder.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace corvale::catalogue_file_test {
namespace {

namespace fs = std::filesystem;

// The versions the connection wizard offers, in its order.
const std::vector<std::string> kWizardVersions(kApacheVersions.begin(), kApacheVersions.end());

// The field elements of one entry, in the order they are written.
const std::vector<std::string> kFields = {
    "Directive_Default",
    "Directive_Values",
    "Directive_Syntax",
    "Directive_Name",
    "Directive_Compatibility",
    "Directive_Description",
    "Directive_Context_ServerConfig",
    "Directive_Context_MainConfig",
    "Directive_Context_VirtualHost",
    "Directive_Context_Directory",
    "Module_Name",
    "Directive_Supported"};

// An unset variable yields an empty string, so CataloguePath then falls back to a bare relative
// file name.
std::string EnvOr(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The catalogue as it stands in the source tree, or else the staged copy.
fs::path CataloguePath()
{
    const fs::path source = fs::path(test::SourceDir()) / "data" / "Corvale.dll";
    if (fs::exists(source))
        return source;
    return fs::path(EnvOr("CORVALE_STAGE_DIR")) / "Corvale.dll";
}

// Splits on '|' and keeps empty pieces: "1.3|2.0" gives {"1.3","2.0"}, "a||b" gives an empty
// middle piece, and "" gives one empty piece. Once find returns npos, substr takes the rest of the
// text.
std::vector<std::string> SplitVersions(const std::string& text)
{
    std::vector<std::string> pieces;
    std::string::size_type start = 0;
    while (true) {
        const auto bar = text.find('|', start);
        pieces.push_back(text.substr(start, bar - start));
        if (bar == std::string::npos)
            return pieces;
        start = bar + 1;
    }
}

struct Entry {
    std::map<std::string, std::string> fields;
    // at() throws std::out_of_range for a field the entry lacks, rather than inserting an empty
    // string.
    const std::string& operator[](const std::string& field) const { return fields.at(field); }
};

class CatalogueFile : public ::testing::Test {
protected:
    // Runs once for the whole suite. The file is read in binary so carriage returns reach the
    // ASCII check; a missing file leaves the buffer empty, and each test's assertion on
    // loadResult_ reports the failure.
    static void SetUpTestSuite()
    {
        path_ = CataloguePath();
        std::ifstream in(path_, std::ios::binary);
        bytes_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        loadResult_ = document_.load_buffer(bytes_.data(), bytes_.size());
    }

    // Every entry that has all its fields; layout faults are reported by the
    // layout test, so the others skip those entries rather than crash.
    static std::vector<Entry> Entries()
    {
        std::vector<Entry> entries;
        // Only root children named Directive_Info are read here; any other element under the root
        // is reported by the layout test.
        for (pugi::xml_node info : document_.document_element().children("Directive_Info")) {
            Entry entry;
            for (pugi::xml_node field : info.children())
                if (field.type() == pugi::node_element)
                    entry.fields[field.name()] = field.text().get();
            // The map counts distinct names, so an entry with a missing or repeated field falls
            // short of twelve and is left out.
            if (entry.fields.size() == kFields.size())
                entries.push_back(entry);
        }
        return entries;
    }

    // Names the system edits with controls of its own, upper-cased.
    static std::set<std::string> ControlTags()
    {
        // A missing file yields an empty set, which ExactlyTheDirectivesWithControlsAreSupported
        // asserts against.
        std::ifstream in(fs::path(test::SourceDir()) / "tests" / "data" / "control_tags.txt");
        std::set<std::string> names;
        std::string line;
        while (std::getline(in, line)) {
            // Trimming first means an indented '#' line is still a comment; upper-casing makes the
            // later comparison with catalogue names case-insensitive.
            line = Trim(line);
            if (!line.empty() && line[0] != '#')
                names.insert(ToUpper(line));
        }
        return names;
    }

    test::TempProgramFolder home_;
    static inline fs::path path_;
    static inline std::string bytes_;
    static inline pugi::xml_document document_;
    static inline pugi::xml_parse_result loadResult_;
};

TEST_F(CatalogueFile, IsWellFormedAsciiXml)
{
    ASSERT_TRUE(loadResult_) << path_ << ": " << loadResult_.description() << " at byte " << loadResult_.offset;
    const auto nonAscii = std::find_if(bytes_.begin(), bytes_.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        // Accepted bytes are tab, LF, CR and 0x20 to 0x7E; 0x7F and every byte of a multi-byte
        // UTF-8 character fail.
        return (byte < 0x20 && byte != '\n' && byte != '\r' && byte != '\t') || byte > 0x7E;
    });
    EXPECT_EQ(nonAscii, bytes_.end()) << "byte " << (nonAscii - bytes_.begin()) << " is not plain ASCII";
    EXPECT_GE(Entries().size(), 300u) << "the catalogue lists the directives of Apache 1.3 and 2.0";
}

TEST_F(CatalogueFile, EveryEntryHasItsTwelveFieldsInOrder)
{
    ASSERT_TRUE(loadResult_);
    const pugi::xml_node root = document_.document_element();
    int index = 0;
    // Comments and text between entries are skipped, and index counts elements only, starting at
    // 1, so failure messages name the entry's position.
    for (pugi::xml_node info : root.children()) {
        if (info.type() != pugi::node_element)
            continue;
        ++index;
        ASSERT_STREQ(info.name(), "Directive_Info") << "element " << index << " under the root";
        std::vector<std::string> names;
        for (pugi::xml_node field : info.children()) {
            if (field.type() != pugi::node_element)
                continue;
            names.push_back(field.name());
            // Only a field's first child is checked, so a field whose content begins with an
            // element is flagged.
            EXPECT_FALSE(field.first_child().type() == pugi::node_element)
                << "entry " << index << ": " << field.name() << " holds elements";
        }
        // Stops at the first malformed entry, because the checks that follow read fields by name.
        ASSERT_EQ(names, kFields) << "entry " << index << " (" << info.child_value("Directive_Name") << ")";

        const std::string name = info.child_value("Directive_Name");
        EXPECT_FALSE(Trim(name).empty()) << "entry " << index;
        EXPECT_EQ(name.find_first_of(" <>\t"), std::string::npos) << name;
        EXPECT_FALSE(Trim(info.child_value("Directive_Description")).empty()) << name;
        EXPECT_FALSE(Trim(info.child_value("Directive_Syntax")).empty()) << name;
        EXPECT_FALSE(Trim(info.child_value("Module_Name")).empty()) << name;
        // Indices 6 to 9 of kFields are the four Directive_Context_ flags.
        for (std::size_t f = 6; f <= 9; ++f) {
            const std::string flag = info.child_value(kFields[f].c_str());
            EXPECT_TRUE(flag == "YES" || flag == "NO") << name << " " << kFields[f] << " = " << flag;
        }
        const std::string supported = info.child_value("Directive_Supported");
        EXPECT_TRUE(supported == "true" || supported == "false") << name << " supported = " << supported;
    }
    EXPECT_GT(index, 0);
}

TEST_F(CatalogueFile, VersionsComeFromTheWizardList)
{
    ASSERT_TRUE(loadResult_);
    for (const Entry& entry : Entries()) {
        const std::string& name = entry["Directive_Name"];
        const std::string& text = entry["Directive_Compatibility"];
        if (text.empty())
            continue;
        // Each piece must be a wizard version placed strictly after the previous one, so with
        // wizard order {a,b,c}, "a|c" passes while "c|a" and "a|a" both fail.
        std::size_t previous = 0;
        bool first = true;
        const auto pieces = SplitVersions(text);
        for (const std::string& piece : pieces) {
            const auto at = std::find(kWizardVersions.begin(), kWizardVersions.end(), piece);
            ASSERT_NE(at, kWizardVersions.end()) << name << ": \"" << piece << "\" in " << text;
            const std::size_t position = static_cast<std::size_t>(at - kWizardVersions.begin());
            EXPECT_TRUE(first || position > previous) << name << ": versions out of the wizard's order in " << text;
            previous = position;
            first = false;
        }
        // A list naming every wizard version must instead be written as an empty field.
        EXPECT_LT(pieces.size(), kWizardVersions.size()) << name << ": every version listed; leave it empty";
    }
}

TEST_F(CatalogueFile, NamesAreUnique)
{
    ASSERT_TRUE(loadResult_);
    std::set<std::string> seen;
    // Names are compared trimmed and upper-cased, so "Alias" and " ALIAS" clash; the later one is
    // reported.
    for (const Entry& entry : Entries())
        EXPECT_TRUE(seen.insert(ToUpper(Trim(entry["Directive_Name"]))).second)
            << entry["Directive_Name"] << " is listed twice";
}

TEST_F(CatalogueFile, ExactlyTheDirectivesWithControlsAreSupported)
{
    ASSERT_TRUE(loadResult_);
    const std::set<std::string> tags = ControlTags();
    ASSERT_FALSE(tags.empty()) << "the list of control tags is missing";
    std::map<std::string, bool> supported;
    for (const Entry& entry : Entries())
        supported[ToUpper(Trim(entry["Directive_Name"]))] = entry["Directive_Supported"] == "true";

    // Checks both directions: every control tag needs a supported entry, and every supported entry
    // needs a control tag.
    for (const std::string& tag : tags) {
        const auto at = supported.find(tag);
        ASSERT_NE(at, supported.end()) << tag << " has a control but no entry";
        EXPECT_TRUE(at->second) << tag << " has a control but is not marked supported";
    }
    for (const auto& [name, isSupported] : supported)
        EXPECT_TRUE(!isSupported || tags.count(name)) << name << " is marked supported but no control edits it";
}

}  // namespace
}  // namespace corvale::catalogue_file_test
