/*
 * Reads WAV bytes into float clips and writes clips back as 16-bit PCM. Decoding walks the RIFF
 * chunks in order: the fmt chunk is checked and kept, then the first data chunk is converted with
 * it and ends the walk. Other chunks are skipped. The sample helpers rely on the format check and
 * do no validation of their own.
 */
#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#include "engine/audio/AudioDecoding.h"

namespace engine {
namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;

// Little-endian whatever the host's byte order: the bytes 34 12 give 0x1234. The caller guarantees
// two readable bytes.
uint16_t ReadU16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
// Each byte is widened to unsigned before its shift, so a high top byte cannot reach the sign bit
// of an int.
uint32_t ReadU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

struct WavFormat {
    uint16_t encoding = 0;
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    int BytesPerSample() const { return bitsPerSample / 8; }
};

// Accepts mono or stereo, as 8, 16, 24 or 32-bit PCM or 32-bit float. Anything else fills in the
// error and returns nothing, so a returned format has a frame size above zero.
std::optional<WavFormat> ParseFormat(std::span<const uint8_t> chunk, std::string& error) {
    if (chunk.size() < 16) {
        error = "fmt chunk too short";
        return std::nullopt;
    }
    WavFormat f;
    f.encoding = ReadU16(chunk.data());
    f.channels = ReadU16(chunk.data() + 2);
    // A rate too large for an int turns negative here and is caught by the range check below.
    f.sampleRate = static_cast<int>(ReadU32(chunk.data() + 4));
    f.bitsPerSample = ReadU16(chunk.data() + 14);
    // The extensible header names the real encoding in the first two bytes of its sub-format GUID.
    if (f.encoding == kFormatExtensible && chunk.size() >= 26) f.encoding = ReadU16(chunk.data() + 24);
    bool pcmBits = f.encoding == kFormatPcm && (f.bitsPerSample == 8 || f.bitsPerSample == 16 ||
                                                f.bitsPerSample == 24 || f.bitsPerSample == 32);
    bool floatBits = f.encoding == kFormatFloat && f.bitsPerSample == 32;
    if (!pcmBits && !floatBits) {
        error = "unsupported sample encoding " + std::to_string(f.encoding) + "/" +
                std::to_string(f.bitsPerSample) + " bit";
        return std::nullopt;
    }
    if (f.channels < 1 || f.channels > 2) {
        error = "unsupported channel count " + std::to_string(f.channels);
        return std::nullopt;
    }
    if (f.sampleRate <= 0 || f.sampleRate > 384000) {
        error = "bad sample rate " + std::to_string(f.sampleRate);
        return std::nullopt;
    }
    return f;
}

// Scales one sample to [-1, 1]. The caller must supply as many readable bytes as the format's
// sample size.
float DecodeSample(const uint8_t* p, const WavFormat& f) {
    switch (f.bitsPerSample) {
        case 8:
            // 8-bit WAV samples are unsigned with silence at 128: 0 gives -1, 128 gives 0 and 255
            // gives about 0.992.
            return (static_cast<int>(p[0]) - 128) / 128.0f;
        case 16:
            return static_cast<int16_t>(ReadU16(p)) / 32768.0f;
        case 24: {
            uint32_t bits = p[0] | (p[1] << 8) | (static_cast<uint32_t>(p[2]) << 16);
            // The bytes FF FF FF become 0xFFFFFF00 after the left shift, and the arithmetic right
            // shift turns that into -1.
            int32_t v = static_cast<int32_t>(bits << 8) >> 8;  // sign-extend the top byte
            return v / 8388608.0f;
        }
        default: {
            uint32_t bits = ReadU32(p);
            if (f.encoding == kFormatFloat) {
                float v;
                std::memcpy(&v, &bits, sizeof v);
                // NaN and infinity become silence, since clamping would let a NaN through and turn
                // infinity into a full-scale click.
                return std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f;
            }
            // A double holds every 32-bit integer exactly, so rounding happens just once, in the
            // cast to float.
            return static_cast<float>(static_cast<int32_t>(bits) / 2147483648.0);
        }
    }
}

std::vector<float> DecodeSamples(std::span<const uint8_t> data, const WavFormat& f) {
    size_t frameBytes = static_cast<size_t>(f.BytesPerSample()) * f.channels;
    // Dividing first rounds down to whole frames: 10 bytes of 16-bit stereo hold 2 frames of 4
    // bytes, so 4 samples.
    size_t count = data.size() / frameBytes * f.channels;  // a cut-off last frame is dropped
    std::vector<float> samples(count);
    const uint8_t* p = data.data();
    for (size_t i = 0; i < count; ++i, p += f.BytesPerSample()) samples[i] = DecodeSample(p, f);
    return samples;
}

}  // namespace

// Returns either a clip or an error text. The fmt chunk must come before the data chunk, because
// the samples cannot be interpreted without it.
ClipDecodeResult DecodeWav(std::span<const uint8_t> bytes, std::string name) {
    ClipDecodeResult result;
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        result.error = "not a RIFF/WAVE file";
        return result;
    }
    std::optional<WavFormat> format;
    size_t pos = 12;
    while (pos + 8 <= bytes.size()) {
        const uint8_t* header = bytes.data() + pos;
        // A chunk that claims more bytes than remain is cut to what is there, so a truncated file
        // still plays up to its end. The loop condition keeps the subtraction from wrapping.
        size_t size = std::min<size_t>(ReadU32(header + 4), bytes.size() - pos - 8);
        std::span<const uint8_t> body = bytes.subspan(pos + 8, size);
        if (std::memcmp(header, "fmt ", 4) == 0) {
            format = ParseFormat(body, result.error);
            if (!format) return result;
        } else if (std::memcmp(header, "data", 4) == 0) {
            if (!format) {
                result.error = "data chunk before fmt chunk";
                return result;
            }
            result.clip = std::make_shared<AudioClip>(std::move(name), format->sampleRate, format->channels,
                                                      DecodeSamples(body, *format));
            return result;
        }
        // A 5-byte body moves the position by 8 + 5 + 1 = 14.
        pos += 8 + size + (size & 1);  // chunks are padded to even sizes
    }
    result.error = format ? "no data chunk" : "no fmt chunk";
    return result;
}

std::vector<uint8_t> EncodeWav16(const AudioClip& clip) {
    const auto dataBytes = static_cast<uint32_t>(clip.Samples().size() * 2);
    const auto channels = static_cast<uint32_t>(clip.Channels());
    const auto rate = static_cast<uint32_t>(clip.SampleRate());
    std::vector<uint8_t> out(44 + dataBytes);
    uint8_t* p = out.data();
    // The three writers share and advance p without a bounds check, so the fields written below
    // must add up to exactly the size of out.
    auto tag = [&](const char* t) { p = std::copy(t, t + 4, p); };
    auto u16 = [&](uint32_t v) {
        *p++ = static_cast<uint8_t>(v);
        *p++ = static_cast<uint8_t>(v >> 8);
    };
    auto u32 = [&](uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    };
    tag("RIFF");
    // The RIFF size leaves out its own tag and size field: 44 - 8 = 36 header bytes plus the data.
    u32(36 + dataBytes);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(kFormatPcm);
    u16(channels);
    u32(rate);
    // Bytes per second, then bytes per frame: 48000 Hz stereo gives 192000 and 4.
    u32(rate * channels * 2);
    u16(channels * 2);
    u16(16);
    tag("data");
    u32(dataBytes);
    // The same scale as the decoder's, so a round trip keeps the level.
    for (float s : clip.Samples())
        u16(static_cast<uint16_t>(
            static_cast<int16_t>(std::clamp(std::lround(s * 32768.0f), -32768L, 32767L))));
    return out;
}

}  // namespace engine
