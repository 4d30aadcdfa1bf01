/*
 * Feeds the WAV and Ogg decoders with buffers written by hand, made by the encoder or read from a
 * sample stream, and checks the clip or the error that comes back. Small writers assemble WAV
 * files chunk by chunk, so that several encodings can carry the same four levels and malformed
 * variants are easy to make. For Ogg, the pages of an intact stream are located, damaged and given
 * a matching checksum again. Refused buffers must yield a null clip together with a reason.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/audio/AudioDecoding.h"

namespace {

using engine::AudioClip;
using engine::DecodeOgg;
using engine::DecodeWav;

using Bytes = std::vector<uint8_t>;

// Appends the low 16 bits with the least significant byte first, the order RIFF uses: 0x1234
// becomes 0x34, 0x12. Higher bits are dropped.
void PutU16(Bytes& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
// Writes the low half first, so 0x12345678 becomes 78 56 34 12.
void PutU32(Bytes& b, uint32_t v) {
    PutU16(b, v & 0xFFFF);
    PutU16(b, v >> 16);
}
// Reads exactly four characters, so shorter names need padding, as in "fmt " with its trailing
// space.
void PutTag(Bytes& b, const char* tag) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(tag[i]));
}

// A WAV file with a hand-written fmt chunk (optionally extensible) and the given raw data.
Bytes MakeWav(uint16_t encoding, int channels, int bits, const Bytes& data, bool extensible = false) {
    Bytes fmt;
    // An extensible header announces itself here and carries the actual encoding in the first two
    // bytes of the sub-format GUID further down.
    PutU16(fmt, extensible ? 0xFFFE : encoding);
    PutU16(fmt, channels);
    PutU32(fmt, 8000);
    PutU32(fmt, 8000 * channels * bits / 8);
    // Bytes per frame in whole-number division: 16-bit stereo gives 4, while the 4-bit mono case
    // gives 0.
    PutU16(fmt, channels * bits / 8);
    PutU16(fmt, bits);
    if (extensible) {
        // Size of the extension that follows: 2 bytes of valid bits, 4 of channel mask and 16 of
        // GUID.
        PutU16(fmt, 22);
        PutU16(fmt, bits);
        PutU32(fmt, 0);
        PutU16(fmt, encoding);
        fmt.resize(fmt.size() + 14);  // rest of the sub-format GUID
    }
    Bytes wav;
    PutTag(wav, "RIFF");
    PutU32(wav, 0);  // readers must not trust this
    PutTag(wav, "WAVE");
    PutTag(wav, "LIST");  // an unrelated chunk of odd size, padded
    PutU32(wav, 3);
    // The padding zero is not part of the size 3. A reader that forgets it lands one byte off and
    // misses the fmt chunk.
    wav.insert(wav.end(), {'a', 'b', 'c', 0});
    PutTag(wav, "fmt ");
    PutU32(wav, static_cast<uint32_t>(fmt.size()));
    wav.insert(wav.end(), fmt.begin(), fmt.end());
    PutTag(wav, "data");
    PutU32(wav, static_cast<uint32_t>(data.size()));
    wav.insert(wav.end(), data.begin(), data.end());
    return wav;
}

Bytes FloatBytes(std::initializer_list<float> values) {
    Bytes b;
    for (float v : values) {
        // memcpy takes over the bit pattern without breaking the aliasing rules, and PutU32 then
        // fixes the byte order whatever the host uses.
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        PutU32(b, bits);
    }
    return b;
}

TEST(WavDecodingTest, SampleEncodingsDecodeToTheSameLevels) {
    struct Case {
        const char* what;
        Bytes wav;
    };
    // Every entry holds zero, positive full scale, negative full scale and one half. 8-bit samples
    // are unsigned around 128, so 192 is (192 - 128) / 128 = 0.5; the wider integers are signed,
    // with 0x4000 as the half in 16 bits.
    const Case cases[] = {
        {"8-bit", MakeWav(1, 1, 8, {128, 255, 0, 192})},
        {"16-bit", MakeWav(1, 1, 16, {0, 0, 0xFF, 0x7F, 0x00, 0x80, 0x00, 0x40})},
        {"24-bit", MakeWav(1, 1, 24, {0, 0, 0, 0xFF, 0xFF, 0x7F, 0, 0, 0x80, 0, 0, 0x40})},
        {"32-bit int", MakeWav(1, 1, 32, {0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F, 0, 0, 0, 0x80, 0, 0, 0, 0x40})},
        {"float", MakeWav(3, 1, 32, FloatBytes({0.0f, 1.0f, -1.0f, 0.5f}))},
        {"extensible 16-bit", MakeWav(1, 1, 16, {0, 0, 0xFF, 0x7F, 0x00, 0x80, 0x00, 0x40}, true)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto result = DecodeWav(c.wav, "levels");
        ASSERT_TRUE(result.clip) << result.error;
        ASSERT_EQ(result.clip->Frames(), 4);
        EXPECT_EQ(result.clip->SampleRate(), 8000);
        const float expected[] = {0.0f, 1.0f, -1.0f, 0.5f};
        // The 8-bit case sets the tolerance: 255 lies 127 steps above the middle, and 127 / 128 =
        // 0.992 is just within 1 / 127 of 1.
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(result.clip->Sample(i, 0), expected[i], 1.0 / 127);
    }
}

TEST(WavDecodingTest, EncodedClipsDecodeBackWithinOneStep) {
    for (int channels : {1, 2}) {
        std::vector<float> samples;
        // The factor 0.9 stays clear of full scale, so clipping cannot add to the rounding error.
        for (int i = 0; i < 200 * channels; ++i) samples.push_back(std::sin(i * 0.37f) * 0.9f);
        AudioClip clip("tone", 22050, channels, samples);
        auto result = DecodeWav(engine::EncodeWav16(clip), "tone");
        ASSERT_TRUE(result.clip) << result.error;
        EXPECT_EQ(result.clip->Channels(), channels);
        EXPECT_EQ(result.clip->SampleRate(), 22050);
        ASSERT_EQ(result.clip->Samples().size(), samples.size());
        for (size_t i = 0; i < samples.size(); ++i)
            EXPECT_NEAR(result.clip->Samples()[i], samples[i], 1.0 / 32768);
    }
}

TEST(WavDecodingTest, ALongerDataChunkThanTheFileKeepsTheWholeFramesThatAreThere) {
    Bytes wav = MakeWav(1, 2, 16, {1, 0, 2, 0, 3, 0, 4, 0, 5});  // two frames and a stray byte
    // The payload is the last 9 bytes and its size field the 4 before them, so this is the field's
    // lowest byte; it turns 9 into 255.
    wav[wav.size() - 13] = 0xFF;                                 // data size says far more
    auto result = DecodeWav(wav, "cut");
    ASSERT_TRUE(result.clip) << result.error;
    // A 16-bit stereo frame takes 4 bytes, so 9 bytes hold two frames and the odd byte is dropped.
    EXPECT_EQ(result.clip->Frames(), 2);
}

TEST(WavDecodingTest, MalformedFilesAreRefusedWithAReason) {
    // A data chunk with no fmt chunk before it leaves the sample layout unknown.
    Bytes dataFirst;
    PutTag(dataFirst, "RIFF");
    PutU32(dataFirst, 0);
    PutTag(dataFirst, "WAVE");
    PutTag(dataFirst, "data");
    PutU32(dataFirst, 0);
    // The last four are well-formed containers around formats the decoder does not take; the ones
    // before them are broken in structure.
    const std::pair<const char*, Bytes> cases[] = {
        {"empty", {}},
        {"not RIFF", Bytes(64, 'x')},
        {"no chunks", Bytes{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}},
        {"data before fmt", dataFirst},
        {"three channels", MakeWav(1, 3, 16, Bytes(6))},
        {"12-bit", MakeWav(1, 1, 12, Bytes(4))},
        {"64-bit float", MakeWav(3, 1, 64, Bytes(8))},
        {"compressed", MakeWav(2, 1, 4, Bytes(4))},
    };
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        auto result = DecodeWav(bytes, "bad");
        EXPECT_FALSE(result.clip);
        EXPECT_FALSE(result.error.empty());
    }
}

// Returns an empty buffer if the file cannot be opened, so callers check the size before they rely
// on the content.
Bytes ReadFixture(const std::string& name) {
    std::string path = std::string(ZORBLY_SOURCE_DIR) + "/tests/engine/audio/data/" + name;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return {};
    Bytes bytes;
    // An int, because EOF lies outside the byte range; in a char, a 0xFF byte could pass for the
    // end of the file.
    int c;
    while ((c = std::fgetc(f)) != EOF) bytes.push_back(static_cast<uint8_t>(c));
    std::fclose(f);
    return bytes;
}

// two_tones.ogg: 0.5 s at 22050 Hz, left a 440 Hz sine of amplitude 0.5, right 660 Hz of 0.25.
TEST(OggDecodingTest, DecodesBothChannelsOfAKnownStream) {
    Bytes bytes = ReadFixture("two_tones.ogg");
    ASSERT_FALSE(bytes.empty());
    auto result = DecodeOgg(bytes, "two_tones");
    ASSERT_TRUE(result.clip) << result.error;
    const AudioClip& clip = *result.clip;
    EXPECT_EQ(clip.SampleRate(), 22050);
    EXPECT_EQ(clip.Channels(), 2);
    EXPECT_NEAR(clip.Length(), 0.5, 0.01);
    const double amplitude[] = {0.5, 0.25};
    // Frequency times length: 440 Hz and 660 Hz over half a second.
    const int cycles[] = {220, 330};
    for (int ch = 0; ch < 2; ++ch) {
        double energy = 0;
        int rising = 0;
        for (int64_t i = 1; i < clip.Frames(); ++i) {
            energy += clip.Sample(i, ch) * clip.Sample(i, ch);
            // A sine crosses zero upwards once per cycle, so counting the crossings measures the
            // pitch.
            if (clip.Sample(i - 1, ch) < 0 && clip.Sample(i, ch) >= 0) ++rising;
        }
        // The root mean square of a sine is its amplitude over the square root of 2, about 0.354
        // on the left and 0.177 on the right. Swapped channels would fail here.
        EXPECT_NEAR(std::sqrt(energy / clip.Frames()), amplitude[ch] / std::sqrt(2.0), 0.02)
            << "channel " << ch;
        EXPECT_NEAR(rising, cycles[ch], 3) << "channel " << ch;
    }
}

TEST(OggDecodingTest, ACutOrForeignStreamIsRefused) {
    Bytes bytes = ReadFixture("two_tones.ogg");
    ASSERT_GT(bytes.size(), 100u);
    // 40 bytes end inside the first page, since the 30-byte Vorbis identification header with its
    // page header takes 58.
    Bytes headerOnly(bytes.begin(), bytes.begin() + 40);
    for (const Bytes& bad : {headerOnly, Bytes(500, 0x55), MakeWav(1, 1, 16, Bytes(8))}) {
        auto result = DecodeOgg(bad, "bad");
        EXPECT_FALSE(result.clip);
        EXPECT_FALSE(result.error.empty());
    }
}

// The page checksum of the Ogg container: without it a damaged page is dropped before the decoder
// ever parses it.
uint32_t OggPageCrc(const uint8_t* page, size_t size) {
    uint32_t crc = 0;
    for (size_t i = 0; i < size; ++i) {
        // This checksum runs from the highest bit down, starts at zero and has no final inversion,
        // so each byte enters at the top. The common reflected CRC-32 gives other values.
        crc ^= uint32_t{page[i]} << 24;
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    }
    return crc;
}

struct OggPage {
    size_t offset;
    size_t size;
};

// Steps from page to page: 27 fixed bytes, the last of them the segment count, then a table of
// segment lengths, then the payload. One segment of 30 bytes makes 27 + 1 + 30 = 58. The file must
// be intact and start with a page, as the marker is not checked.
std::vector<OggPage> PagesOf(const Bytes& file) {
    std::vector<OggPage> pages;
    for (size_t at = 0; at + 27 <= file.size();) {
        const size_t segments = file[at + 26];
        size_t size = 27 + segments;
        for (size_t s = 0; s < segments; ++s) size += file[at + 27 + s];
        pages.push_back({at, size});
        at += size;
    }
    return pages;
}

void FixCrc(Bytes& file, const OggPage& page) {
    // The checksum is defined over the page with its own field at zero, so the field is cleared
    // first and then filled, lowest byte first.
    std::memset(&file[page.offset + 22], 0, 4);
    const uint32_t crc = OggPageCrc(&file[page.offset], page.size);
    for (int k = 0; k < 4; ++k) file[page.offset + 22 + k] = static_cast<uint8_t>(crc >> (8 * k));
}

// Damaged headers with valid page checksums reach the header parser: every one must decode to an
// error or to a usable clip, never to a crash or an exception.
TEST(OggDecodingTest, DamagedHeadersWithValidChecksumsAreErrorsOrClips) {
    const Bytes original = ReadFixture("two_tones.ogg");
    const std::vector<OggPage> pages = PagesOf(original);
    ASSERT_GE(pages.size(), 3u);
    for (size_t p = 0; p + 1 < pages.size(); ++p) {  // the header pages
        // Starts behind the 27 fixed bytes, which leaves the marker and the segment count alone;
        // the segment table and the payload are hit at every third byte.
        for (size_t at = pages[p].offset + 27; at < pages[p].offset + pages[p].size; at += 3) {
            // A fresh copy each time, so that a result belongs to one damaged byte and the damage
            // does not add up.
            Bytes damaged = original;
            damaged[at] ^= 0xFF;
            FixCrc(damaged, pages[p]);
            const auto result = DecodeOgg(damaged, "damaged");
            if (result.clip) {
                EXPECT_GT(result.clip->SampleRate(), 0) << "byte " << at;
                EXPECT_GT(result.clip->Frames(), 0) << "byte " << at;
            } else {
                EXPECT_FALSE(result.error.empty()) << "byte " << at;
            }
        }
    }
}

TEST(AudioFileTest, PicksTheDecoderByExtensionAndNamesTheClipAfterTheFile) {
    auto ogg =
        engine::DecodeAudioFile(std::string(ZORBLY_SOURCE_DIR) + "/tests/engine/audio/data/two_tones.ogg");
    ASSERT_TRUE(ogg.clip) << ogg.error;
    EXPECT_EQ(ogg.clip->Name(), "two_tones");
    EXPECT_FALSE(engine::DecodeAudioFile("/nonexistent/x.wav").clip);
    // This file exists, so what fails here is its content or extension and not the opening.
    EXPECT_FALSE(engine::DecodeAudioFile(std::string(ZORBLY_SOURCE_DIR) + "/CMakeLists.txt").clip);
}

}  // namespace
