/*
 * Computes CRC-32 checksums of a byte string, or of a whole stream read in 8192-byte blocks. The
 * constructor builds a 256-entry table once, and Update folds bytes into a running register, so a
 * stream's blocks chain into one result.
 */
#include "model/cCRC32.h"

#include <vector>

namespace corvale {

namespace {

constexpr std::uint32_t kPolynomial = 0xEDB88320u;
constexpr std::int32_t kBlockSize = 8192;

}  // namespace

cCRC32::cCRC32()
{
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t value = i;
        for (int bit = 0; bit < 8; ++bit)
            value = (value & 1u) ? (value >> 1) ^ kPolynomial : value >> 1;
        m_table[i] = value;
    }
}

std::uint32_t cCRC32::Update(std::uint32_t reg, std::string_view bytes) const
{
    for (const char c : bytes)
        reg = (reg >> 8) ^ m_table[(reg ^ static_cast<unsigned char>(c)) & 0xFFu];
    return reg;
}

std::int32_t cCRC32::GetByteArrayCrc32(std::string_view bytes) const
{
    // The register starts at all ones and is inverted at the end; the unsigned result is returned
    // as a signed 32-bit value.
    return static_cast<std::int32_t>(~Update(0xFFFFFFFFu, bytes));
}

std::int32_t cCRC32::GetFileCrc32(cBinaryFileStream& stream) const
{
    std::vector<char> block(kBlockSize);
    std::uint32_t reg = 0xFFFFFFFFu;
    while (const std::int32_t count = stream.Read(block, kBlockSize))
        reg = Update(reg, std::string_view(block.data(), static_cast<std::size_t>(count)));
    return static_cast<std::int32_t>(~reg);
}

}  // namespace corvale
