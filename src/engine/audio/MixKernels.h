#pragma once
// The mixer's inner loops: adding a stretch of a clip resampled linearly to the device rate, and the
// soft limiter that keeps the sum inside (-1, 1).
#include <cstddef>
#include <cstdint>
#include <span>

namespace engine::mix {

// Where resampling stands: clip frame `frame` plus fraction / deviceRate of the next one. One output
// frame moves it by whole + rest / deviceRate clip frames.
struct ResampleCursor {
    int64_t frame;
    int64_t fraction;
};
struct ResampleStep {
    int64_t whole, rest, deviceRate;
};

// Adds `frames` output frames of a clip with `Channels` (1 or 2) interleaved channels from the cursor
// on, to a sum with as many channels, and moves the cursor past them; the caller keeps the cursor before
// `length` all the way. The frame after the last one is the first again when looping, so the seam stays
// smooth.
template <int Channels>
void AddResampled(const float* samples, int64_t length, bool loop, ResampleStep step, float gain,
                  ResampleCursor& cursor, float* out, size_t frames);

// Samples below the knee pass unchanged; louder ones bend smoothly towards 1 without reaching it.
inline constexpr float kLimiterKnee = 0.75f;
void SoftLimit(std::span<float> samples);

}  // namespace engine::mix
