#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace corvale {

// The directive catalogue and its checksum file, both beside the program.
inline constexpr const char* kCatalogueFileName = "Corvale.dll";
inline constexpr const char* kChecksumFileName = "apache.dll";

// What a page or dialog says when the catalogue fails its checksum.
inline constexpr const char* kChecksumFailedMessage = "Corvale Configuration file Checksum failed, so skipping it";

// The program's folder followed by "/Corvale.dll".
std::string CataloguePath();

// A CRC-32 as the checksum file holds it: the unsigned value in upper-case
// hexadecimal without leading zeros ("0" for zero).
std::string FormatChecksum(std::int32_t crc);

// The last line of a checksum file's bytes. A line ends at a carriage return
// (a line feed right after it belongs to the line end); a final line end
// begins no further line, and an empty file has no line (""). Not trimmed.
std::string LastChecksumLine(std::string_view bytes);

// True when the CRC-32 of the catalogue at `cataloguePath` (trimmed of
// blanks) equals the last line, trimmed of blanks, of apache.dll in the
// program's folder. Any missing or unreadable file gives false; nothing is
// raised.
bool VerifyCatalogueChecksum(const std::string& cataloguePath);

}  // namespace corvale
