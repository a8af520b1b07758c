#include "model/CatalogueChecksum.h"

#include "model/cBinaryFileStream.h"
#include "model/cCRC32.h"
#include "platform/AtomicFile.h"
#include "platform/ProgramFolder.h"
#include "platform/TextUtil.h"

#include <cstdio>

namespace corvale {

std::string CataloguePath()
{
    return ProgramPath(kCatalogueFileName);
}

std::string FormatChecksum(std::int32_t crc)
{
    char text[16];
    std::snprintf(text, sizeof text, "%X", static_cast<unsigned>(static_cast<std::uint32_t>(crc)));
    return text;
}

std::string LastChecksumLine(std::string_view bytes)
{
    std::string_view last;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        const auto cr = bytes.find('\r', pos);
        if (cr == std::string_view::npos) {
            last = bytes.substr(pos);
            break;
        }
        last = bytes.substr(pos, cr - pos);
        pos = cr + 1;
        if (pos < bytes.size() && bytes[pos] == '\n')
            ++pos;
    }
    return std::string(last);
}

bool VerifyCatalogueChecksum(const std::string& cataloguePath)
{
    try {
        std::string checksumFile;
        if (!ReadWholeFile(ProgramPath(kChecksumFileName), checksumFile))
            return false;
        const std::string expected = Trim(LastChecksumLine(checksumFile));

        cBinaryFileStream stream;
        stream.SetFile(Trim(cataloguePath));
        const cCRC32 crc;
        return FormatChecksum(crc.GetFileCrc32(stream)) == expected;
    } catch (...) {
        // A catalogue that cannot be read is simply not trusted.
        return false;
    }
}

}  // namespace corvale
