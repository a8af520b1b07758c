#include "model/CatalogueChecksum.h"

#include "model/BinaryFileStream.h"
#include "model/Crc32.h"
#include "model/ModelDetail.h"
#include "platform/AtomicFile.h"
#include "platform/ProgramFolder.h"
#include "platform/TextUtil.h"

#include <cstdio>
#include <mutex>
#include <span>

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

namespace {

// The last catalogue whose CRC was worked out, by its bytes: every page and
// dialog tests the catalogue as it loads, and comparing the bytes costs far
// less than the CRC.
std::mutex g_lastMutex;
std::string g_lastBytes;
std::int32_t g_lastCrc = 0;
bool g_haveLast = false;

constexpr std::int64_t kLargestHeld = 64 * 1024 * 1024;

// The CRC of the catalogue opened in `stream` from `path`.
std::int32_t CatalogueCrc(const std::string& path, BinaryFileStream& stream)
{
    const Crc32 crc;
    if (stream.Length() > kLargestHeld)
        return crc.GetFileCrc32(stream);
    const std::lock_guard lock(g_lastMutex);
    if (g_haveLast && FileHolds(path, g_lastBytes))
        return g_lastCrc;
    std::string bytes(static_cast<std::size_t>(stream.Length()), '\0');
    std::size_t got = 0;
    while (const std::int32_t count = stream.Read(std::span<char>(bytes).subspan(got),
                                                  static_cast<std::int32_t>(bytes.size() - got)))
        got += static_cast<std::size_t>(count);
    bytes.resize(got);
    g_lastCrc = crc.GetByteArrayCrc32(bytes);
    g_lastBytes = std::move(bytes);
    g_haveLast = true;
    return g_lastCrc;
}

}  // namespace

bool VerifyCatalogueChecksum(const std::string& cataloguePath)
{
    try {
        std::string checksumFile;
        if (!ReadWholeFile(ProgramPath(kChecksumFileName), checksumFile))
            return false;
        const std::string expected = Trim(LastChecksumLine(checksumFile));

        const std::string path = Trim(cataloguePath);
        BinaryFileStream stream;
        stream.SetFile(path);
        return FormatChecksum(CatalogueCrc(path, stream)) == expected;
    } catch (...) {
        // A catalogue that cannot be read is simply not trusted.
        return false;
    }
}

}  // namespace corvale
