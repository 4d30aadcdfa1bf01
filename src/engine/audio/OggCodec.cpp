// The Vorbis decoder's implementation is compiled into this file only.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-value"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#ifndef __clang__
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#pragma GCC diagnostic ignored "-Wmisleading-indentation"
#pragma GCC diagnostic ignored "-Wunused-variable"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#include <stb/stb_vorbis.h>
#pragma GCC diagnostic pop

#include <algorithm>
#include <climits>

#include "engine/audio/AudioDecoding.h"

namespace engine {

ClipDecodeResult DecodeOgg(std::span<const uint8_t> bytes, std::string name) {
    ClipDecodeResult result;
    if (bytes.size() > static_cast<size_t>(INT_MAX)) {
        result.error = "file too large";
        return result;
    }
    int error = 0;
    stb_vorbis* vorbis =
        stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &error, nullptr);
    if (!vorbis) {
        result.error = "not an Ogg Vorbis stream (decoder error " + std::to_string(error) + ")";
        return result;
    }
    stb_vorbis_info info = stb_vorbis_get_info(vorbis);
    const int channels = std::min(info.channels, 2);
    std::vector<float> samples;
    float block[4096];
    const int blockFrames = static_cast<int>(std::size(block)) / channels;
    while (int frames =
               stb_vorbis_get_samples_float_interleaved(vorbis, channels, block, blockFrames * channels))
        samples.insert(samples.end(), block, block + frames * channels);
    stb_vorbis_close(vorbis);
    if (samples.empty()) {
        result.error = "Ogg Vorbis stream holds no audio";
        return result;
    }
    for (float& s : samples) s = std::clamp(s, -1.0f, 1.0f);
    result.clip = std::make_shared<AudioClip>(std::move(name), static_cast<int>(info.sample_rate), channels,
                                              std::move(samples));
    return result;
}

}  // namespace engine
