#pragma once
// Hand-built ZIP archives whose headers may lie, for testing how the reader copes with them. Each
// entry's data is deflated as stored deflate blocks, so no compressor is needed.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct ZipEntry {
    std::string name;
    std::string data;
    uint64_t claimedSize = 0;  // uncompressed size written in the headers
    uint32_t crc = 0;          // checksum written in the headers
    bool zip64 = false;        // sizes in zip64 extra fields instead of the 32-bit ones
};

// An entry whose headers tell the truth about data.
ZipEntry HonestEntry(std::string name, std::string data, bool zip64 = false);
std::string BuildZip(const std::vector<ZipEntry>& entries);
