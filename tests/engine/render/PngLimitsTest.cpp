// Hostile PNG files, built chunk by chunk: each must end in a logged refusal before anything of the
// size it claims is allocated.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "engine/Log.h"
#include "engine/render/Png.h"
#include "support/Crc32.h"

namespace {

using engine::LogCapture;
using engine::LogLevel;

// PNG stores its numbers with the highest byte first: 0x7FFFFFF0 becomes 7F FF FF F0.
std::string BigEndian(uint32_t value) {
    return {static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
            static_cast<char>(value)};
}

// A chunk whose length field says claimedLength, holding data.
std::string Chunk(std::string_view type, std::string_view data, uint32_t claimedLength) {
    // The checksum covers type and data but not the length field. A chunk with a false length
    // therefore still has a correct checksum, and only the length itself can give it away.
    std::string typeAndData = std::string(type) + std::string(data);
    return BigEndian(claimedLength) + typeAndData + BigEndian(testing_support::Crc32(typeAndData));
}
std::string Chunk(std::string_view type, std::string_view data) {
    return Chunk(type, data, static_cast<uint32_t>(data.size()));
}

// 8-bit RGBA, no interlace.
std::string Header(uint32_t width, uint32_t height) {
    // The length of 5 is needed because the literal contains zero bytes; without it the string
    // would end after the second byte and the header data would be shorter than its 13 bytes.
    return Chunk("IHDR", BigEndian(width) + BigEndian(height) + std::string("\x08\x06\x00\x00\x00", 5));
}

std::vector<uint8_t> Png(std::initializer_list<std::string> chunks) {
    std::string file = "\x89PNG\r\n\x1a\n";
    for (const std::string& chunk : chunks) file += chunk;
    return {file.begin(), file.end()};
}

TEST(PngLimitsTest, HostileFilesAreRefusedForTheRightReason) {
    // Any image data will do: a decoder that trusts the header allocates before it reads them.
    const std::string someData = Chunk("IDAT", "not really compressed");
    const std::string end = Chunk("IEND", "");
    // The reason is a part of the expected message, so a file refused for some other cause fails
    // the test. 0x7FFFFFF0 is the 2147483632 in two of the texts.
    const struct {
        const char* what;
        std::vector<uint8_t> file;
        const char* reason;
    } cases[] = {
        {"1,000,000 x 1,000,000", Png({Header(1000000, 1000000), someData, end}),
         "1000000 x 1000000 is more"},
        {"20,000 x 20,000", Png({Header(20000, 20000), someData, end}), "20000 x 20000 is more"},
        {"8192 x 8192, within each side but too many pixels", Png({Header(8192, 8192), someData, end}),
         "8192 x 8192 is more"},
        {"text chunk claiming 2 GiB", Png({Header(1, 1), Chunk("tEXt", "Comment", 0x7FFFFFF0), end}),
         "chunk tEXt claims 2147483632 bytes"},
        {"image data claiming more than the file", Png({Header(1, 1), Chunk("IDAT", "xy", 1u << 30)}),
         "chunk IDAT claims"},
        {"text chunk claiming 2 GiB, the file ending before its checksum",
         Png({Header(1, 1), BigEndian(0x7FFFFFF0) + std::string("zTXtk\0\x01", 7)}),
         "chunk zTXt claims 2147483632 bytes"},
    };
    engine::Log::SetPrinting(false);
    for (const auto& c : cases) {
        // A new capture for each case, so a message from an earlier file cannot satisfy this one.
        LogCapture log;
        EXPECT_FALSE(engine::DecodePng(c.file)) << c.what;
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.reason)) << c.what;
    }
    engine::Log::SetPrinting(true);
}

TEST(PngLimitsTest, ImagesAtTheLimitStillDecode) {
    // The same side length was refused above as 8192 x 8192, about 67 million pixels. With a
    // single row it must pass, which keeps the limits from being tightened too far.
    const engine::Image wide(8192, 1, {10, 20, 30, 255});
    const std::optional<engine::Image> back = engine::DecodePng(engine::EncodePng(wide));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Width(), 8192);
    EXPECT_EQ(back->At(8191, 0), (engine::Pixel{10, 20, 30, 255}));
}

}  // namespace
