/*
 * Computes the standard CRC-32 of a byte string or of a stream's remaining bytes. The constructor
 * fills eight lookup tables once, and Update folds bytes into a running register with them. Both
 * public methods start the register at all ones and invert it at the end.
 */
#include "model/Crc32.h"

#include <vector>

namespace corvale {

namespace {

constexpr std::uint32_t kPolynomial = 0xEDB88320u;
constexpr std::int32_t kBlockSize = 8192;

}  // namespace

Crc32::Crc32()
{
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t value = i;
        for (int bit = 0; bit < 8; ++bit)
            value = (value & 1u) ? (value >> 1) ^ kPolynomial : value >> 1;
        m_tables[0][i] = value;
    }
    // Table k holds the CRC of byte i followed by k zero bytes, built by pushing the previous
    // table's entry through one more zero byte.
    for (std::size_t k = 1; k < m_tables.size(); ++k)
        for (std::uint32_t i = 0; i < 256; ++i)
            m_tables[k][i] = (m_tables[k - 1][i] >> 8) ^ m_tables[0][m_tables[k - 1][i] & 0xFFu];
}

std::uint32_t Crc32::Update(std::uint32_t reg, std::string_view bytes) const
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    std::size_t left = bytes.size();
    const auto& t = m_tables;
    for (; left >= 8; left -= 8, p += 8) {
        const std::uint32_t low = reg ^ (std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 |
                                         std::uint32_t{p[2]} << 16 | std::uint32_t{p[3]} << 24);
        // The first byte uses t[7] because seven bytes follow it in the block, and the last byte
        // uses t[0].
        reg = t[7][low & 0xFFu] ^ t[6][(low >> 8) & 0xFFu] ^ t[5][(low >> 16) & 0xFFu] ^ t[4][low >> 24] ^
              t[3][p[4]] ^ t[2][p[5]] ^ t[1][p[6]] ^ t[0][p[7]];
    }
    // The last 0 to 7 bytes are folded one at a time.
    for (; left > 0; --left, ++p)
        reg = (reg >> 8) ^ t[0][(reg ^ *p) & 0xFFu];
    return reg;
}

std::int32_t Crc32::GetByteArrayCrc32(std::string_view bytes) const
{
    return static_cast<std::int32_t>(~Update(0xFFFFFFFFu, bytes));
}

std::int32_t Crc32::GetFileCrc32(BinaryFileStream& stream) const
{
    std::vector<char> block(kBlockSize);
    std::uint32_t reg = 0xFFFFFFFFu;
    // The register carries across blocks, so the result equals one pass over the whole stream. The
    // loop stops when Read returns 0.
    while (const std::int32_t count = stream.Read(block, kBlockSize))
        reg = Update(reg, std::string_view(block.data(), static_cast<std::size_t>(count)));
    return static_cast<std::int32_t>(~reg);
}

}  // namespace corvale
