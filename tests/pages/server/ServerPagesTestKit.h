/*
 * Builds the text of a directive catalogue from a list of entries, so a test can write a catalogue
 * file that holds only the directives it needs. Each entry becomes one Directive_Info element on
 * its own CRLF-ended line, between an XML declaration and a Directives root. The four context
 * flags are written as YES or NO and the support flag as true or false.
 */
#pragma once

// What the tests of the server pages share: catalogue entries with their
// module, contexts and support flag, written as the catalogue file holds
// them.

#include <string>
#include <vector>

namespace corvale::test {

// The text fields go into the XML as they stand, with no escaping, so a test should give only text
// that is already valid element content.
struct CatalogueEntry {
    std::string name;
    std::string module;
    bool server = false;      // Directive_Context_ServerConfig
    bool mainServer = false;  // Directive_Context_MainConfig
    bool virtualHost = false;
    bool directory = false;
    bool supported = false;
    std::string syntax;
    std::string values;
    std::string defaultValue;
    std::string description;
};

inline std::string FullCatalogueXml(const std::vector<CatalogueEntry>& entries)
{
    // The context elements take YES or NO, while Directive_Supported further down takes the words
    // true or false.
    auto flag = [](bool on) { return std::string(on ? "YES" : "NO"); };
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Directives>\r\n";
    // Directive_Compatibility is always written as an empty element, since an entry has no field
    // for it.
    for (const CatalogueEntry& e : entries) {
        xml += "<Directive_Info><Directive_Name>" + e.name + "</Directive_Name><Directive_Description>" +
               e.description + "</Directive_Description><Directive_Compatibility/><Directive_Syntax>" + e.syntax +
               "</Directive_Syntax><Directive_Values>" + e.values + "</Directive_Values><Directive_Default>" +
               e.defaultValue + "</Directive_Default><Module_Name>" + e.module + "</Module_Name>" +
               "<Directive_Context_ServerConfig>" + flag(e.server) + "</Directive_Context_ServerConfig>" +
               "<Directive_Context_MainConfig>" + flag(e.mainServer) + "</Directive_Context_MainConfig>" +
               "<Directive_Context_VirtualHost>" + flag(e.virtualHost) + "</Directive_Context_VirtualHost>" +
               "<Directive_Context_Directory>" + flag(e.directory) + "</Directive_Context_Directory>" +
               "<Directive_Supported>" + (e.supported ? "true" : "false") + "</Directive_Supported></Directive_Info>\r\n";
    }
    // With no entries, the result is just the declaration and an empty Directives element.
    return xml + "</Directives>\r\n";
}

}  // namespace corvale::test
