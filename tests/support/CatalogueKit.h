#pragma once

// Catalogue files as tests write them: the small catalogue of
// tests/model/catalogue, entries made from their fields, and a catalogue
// installed beside the program with its checksum file.

#include "model/CatalogueChecksum.h"
#include "model/Crc32.h"
#include "platform/AtomicFile.h"
#include "support/TempProgramFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace corvale::test {

// The small catalogue of tests/model/catalogue, as bytes.
inline std::string SmallCatalogue()
{
    std::string bytes;
    EXPECT_TRUE(ReadWholeFile(SourceDir() + "/tests/model/catalogue/small-catalogue.xml", bytes));
    return bytes;
}

inline std::string ChecksumText(const std::string& bytes)
{
    return FormatChecksum(Crc32().GetByteArrayCrc32(bytes));
}

// Puts a catalogue beside the program, with a matching checksum file when
// asked.
inline void InstallCatalogue(const TempProgramFolder& home, const std::string& bytes, bool withChecksum = true)
{
    home.Write(kCatalogueFileName, bytes);
    if (withChecksum)
        home.Write(kChecksumFileName, ChecksumText(bytes) + "\r\n");
}

// One catalogue entry's fields. Left out, they make a supported core
// directive of every context but a directory.
struct CatalogueEntryFields {
    std::string name;
    std::string versions;  // "|"-separated
    std::string description;
    std::string module = "core";
    bool server = true;      // Directive_Context_ServerConfig
    bool mainServer = true;  // Directive_Context_MainConfig
    bool virtualHost = true;
    bool directory = false;
    std::string supported = "TRUE";  // as the file spells it
    std::string syntax;
    std::string values;
    std::string defaultValue;
};

// One entry with all twelve fields, Directive_Supported last.
inline std::string CatalogueEntry(const CatalogueEntryFields& entry)
{
    auto field = [](const std::string& tag, const std::string& text) {
        return text.empty() ? "<" + tag + "/>" : "<" + tag + ">" + text + "</" + tag + ">";
    };
    auto context = [&field](const std::string& tag, bool on) { return field(tag, on ? "YES" : "NO"); };
    return "<Directive_Info>" + field("Directive_Name", entry.name) +
           field("Directive_Description", entry.description) + field("Directive_Compatibility", entry.versions) +
           field("Directive_Syntax", entry.syntax) + field("Directive_Values", entry.values) +
           field("Directive_Default", entry.defaultValue) + field("Module_Name", entry.module) +
           context("Directive_Context_ServerConfig", entry.server) +
           context("Directive_Context_MainConfig", entry.mainServer) +
           context("Directive_Context_VirtualHost", entry.virtualHost) +
           context("Directive_Context_Directory", entry.directory) + field("Directive_Supported", entry.supported) +
           "</Directive_Info>";
}

// A whole catalogue file of the entries, in order.
inline std::string CatalogueXml(const std::vector<CatalogueEntryFields>& entries)
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Directives>\r\n";
    for (const CatalogueEntryFields& entry : entries)
        xml += CatalogueEntry(entry) + "\r\n";
    return xml + "</Directives>\r\n";
}

}  // namespace corvale::test
