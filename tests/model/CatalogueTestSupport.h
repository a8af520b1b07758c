/*
 * Helpers for catalogue tests. They read the small catalogue kept with the test sources and turn
 * bytes into the checksum line. They can install a catalogue into a temporary program folder, with
 * or without its checksum file, and build the XML for a single entry.
 */
#pragma once

#include "model/CatalogueChecksum.h"
#include "model/Crc32.h"
#include "platform/AtomicFile.h"
#include "platform/MessageBox.h"
#include "support/ScriptedMessageBoxes.h"
#include "support/TempProgramFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace corvale::test {

// The small catalogue of tests/model/catalogue, as bytes.
inline std::string SmallCatalogue()
{
    std::string bytes;
    // EXPECT rather than ASSERT: a failed read records the failure and returns empty bytes.
    EXPECT_TRUE(ReadWholeFile(SourceDir() + "/tests/model/catalogue/small-catalogue.xml", bytes));
    return bytes;
}

inline std::string ChecksumText(const std::string& bytes)
{
    // The checksum line is FormatChecksum of the bytes' CRC-32, the same text the delivery test
    // expects the tool to write.
    return FormatChecksum(Crc32().GetByteArrayCrc32(bytes));
}

// Puts a catalogue beside the program, with a matching checksum file when
// asked.
inline void InstallCatalogue(const TempProgramFolder& home, const std::string& bytes, bool withChecksum = true)
{
    home.Write(kCatalogueFileName, bytes);
    // The checksum file ends in CRLF; passing withChecksum false leaves the catalogue without one.
    if (withChecksum)
        home.Write(kChecksumFileName, ChecksumText(bytes) + "\r\n");
}

// One catalogue entry with all twelve fields, Directive_Supported last.
inline std::string CatalogueEntry(const std::string& name, const std::string& versions,
                                  const std::string& supported = "TRUE", const std::string& description = "")
{
    // Arguments are inserted unescaped, so any markup in them reaches the parser as XML. The
    // module is fixed to core, the three server-level contexts to YES and Directory to NO.
    return "<Directive_Info><Directive_Name>" + name + "</Directive_Name><Directive_Description>" + description +
           "</Directive_Description><Directive_Compatibility>" + versions +
           "</Directive_Compatibility><Directive_Syntax/><Directive_Values/><Directive_Default/>"
           "<Module_Name>core</Module_Name><Directive_Context_ServerConfig>YES</Directive_Context_ServerConfig>"
           "<Directive_Context_MainConfig>YES</Directive_Context_MainConfig>"
           "<Directive_Context_VirtualHost>YES</Directive_Context_VirtualHost>"
           "<Directive_Context_Directory>NO</Directive_Context_Directory><Directive_Supported>" +
           supported + "</Directive_Supported></Directive_Info>";
}


}  // namespace corvale::test
