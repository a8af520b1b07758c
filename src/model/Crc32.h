#pragma once

#include "model/BinaryFileStream.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace corvale {

// The standard CRC-32 of IEEE 802.3 (reflected polynomial 0xEDB88320).
// Results are the 32-bit value held signed: 0x80000000 and above read as
// negative numbers.
class Crc32 {
public:
    Crc32();

    std::int32_t GetByteArrayCrc32(std::string_view bytes) const;

    // The CRC-32 of the stream's remaining bytes, read in 8192-byte blocks.
    std::int32_t GetFileCrc32(BinaryFileStream& stream) const;

private:
    std::uint32_t Update(std::uint32_t reg, std::string_view bytes) const;

    // Eight tables: the CRC of a byte followed by 0..7 zero bytes, so that
    // eight bytes are folded in at once.
    std::array<std::array<std::uint32_t, 256>, 8> m_tables{};
};

}  // namespace corvale
