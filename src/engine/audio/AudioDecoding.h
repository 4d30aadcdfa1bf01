#pragma once
// Turning sound files into clips and clips into WAV bytes.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

struct ClipDecodeResult {
    ClipPtr clip;       // empty on failure
    std::string error;  // why decoding failed
};

// RIFF/WAVE with integer PCM (8, 16, 24, 32 bit) or 32-bit float samples, mono or stereo.
ClipDecodeResult DecodeWav(std::span<const uint8_t> bytes, std::string name);
// Ogg Vorbis; streams with more than two channels keep their first two.
ClipDecodeResult DecodeOgg(std::span<const uint8_t> bytes, std::string name);
// Chooses the decoder by the file's extension (".wav" or ".ogg"); the clip is named after the file stem.
ClipDecodeResult DecodeAudioFile(const std::string& path);

// 16-bit PCM WAV bytes of a clip; samples outside [-1, 1] are clamped.
std::vector<uint8_t> EncodeWav16(const AudioClip& clip);

}  // namespace engine
