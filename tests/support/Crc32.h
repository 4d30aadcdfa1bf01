#pragma once
// The CRC-32 of ZIP entries and PNG chunks, for tests that build such files byte by byte.
#include <cstdint>
#include <string_view>

namespace testing_support {

inline uint32_t Crc32(std::string_view bytes) {
    uint32_t crc = 0xFFFFFFFF;
    for (unsigned char byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

}  // namespace testing_support
