#include "model/CatalogueChecksum.h"

#include "model/cBinaryFileStream.h"
#include "model/cCRC32.h"
#include "platform/AtomicFile.h"
#include "platform/ProgramFolder.h"
#include "platform/TextUtil.h"

#include <cstdio>
#include <mutex>
#include <vector>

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
constexpr std::int32_t kBlock = 65536;

std::int32_t CatalogueCrc(cBinaryFileStream& stream)
{
    const cCRC32 crc;
    if (stream.Length() > kLargestHeld)
        return crc.GetFileCrc32(stream);
    const std::lock_guard lock(g_lastMutex);
    // Compared block by block; the bytes are copied only from where they
    // part from the last ones.
    std::vector<char> block(kBlock);
    std::string fresh;
    bool same = g_haveLast;
    std::size_t offset = 0;
    while (const std::int32_t count = stream.Read(block, kBlock)) {
        const std::string_view read(block.data(), static_cast<std::size_t>(count));
        if (same && std::string_view(g_lastBytes).substr(offset, read.size()) == read) {
            offset += read.size();
            continue;
        }
        if (same) {
            fresh.assign(g_lastBytes, 0, offset);
            same = false;
        }
        fresh += read;
        offset += read.size();
    }
    if (same && offset == g_lastBytes.size())
        return g_lastCrc;
    if (same)
        fresh.assign(g_lastBytes, 0, offset);
    g_lastCrc = crc.GetByteArrayCrc32(fresh);
    g_lastBytes = std::move(fresh);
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

        cBinaryFileStream stream;
        stream.SetFile(Trim(cataloguePath));
        return FormatChecksum(CatalogueCrc(stream)) == expected;
    } catch (...) {
        // A catalogue that cannot be read is simply not trusted.
        return false;
    }
}

}  // namespace corvale
