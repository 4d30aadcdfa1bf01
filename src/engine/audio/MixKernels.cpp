#include "engine/audio/MixKernels.h"

#include <algorithm>
#include <cmath>

#include "engine/Simd.h"

namespace engine::mix {
namespace {

template <int Channels>
void AddResampledPlain(const float* samples, int64_t length, bool loop, ResampleStep step, float gain,
                       ResampleCursor& cursor, float* out, size_t frames) {
    const float perStep = 1.0f / static_cast<float>(step.deviceRate);
    int64_t i0 = cursor.frame;
    int64_t fraction = cursor.fraction;
    for (size_t k = 0; k < frames; ++k, out += Channels) {
        const float t = static_cast<float>(fraction) * perStep;
        const int64_t i1 = i0 + 1 < length ? i0 + 1 : (loop ? 0 : i0);
        if constexpr (Channels == 1) {
            out[0] += (samples[i0] * (1 - t) + samples[i1] * t) * gain;
        } else {
            out[0] += (samples[2 * i0] * (1 - t) + samples[2 * i1] * t) * gain;
            out[1] += (samples[2 * i0 + 1] * (1 - t) + samples[2 * i1 + 1] * t) * gain;
        }
        i0 += step.whole;
        fraction += step.rest;
        if (fraction >= step.deviceRate) {
            fraction -= step.deviceRate;
            ++i0;
        }
    }
    cursor = {i0, fraction};
}

#if ZORBLY_HAS_AVX2_KERNELS

#define ZORBLY_AVX2_FMA __attribute__((target("avx2,fma")))

bool HasAvx2AndFma() {
    static const bool has = simd::HasAvx2() && __builtin_cpu_supports("fma");
    return has;
}

constexpr int kLanes = 8;

// Lanes at fraction + lane steps (device steps, a whole frame each deviceRate) past the window's first
// frame: the frame each lane reads (scaled by `Channels`, plus the channel) and how far it is
// towards the next. Float rounding may put a lane that sits exactly on a frame just before it, with
// a part of almost 1: the same sample, and never past the window.
template <int Channels>
ZORBLY_AVX2_FMA inline void LanePositions(int64_t fraction, __m256 inverseRate, __m256 laneSteps,
                                          __m256i channel, __m256i& index, __m256& part) {
    const __m256 position =
        _mm256_fmadd_ps(_mm256_set1_ps(static_cast<float>(fraction)), inverseRate, laneSteps);
    const __m256 frame = _mm256_floor_ps(position);
    part = _mm256_sub_ps(position, frame);
    index = _mm256_cvttps_epi32(frame);
    if constexpr (Channels == 2) index = _mm256_add_epi32(_mm256_slli_epi32(index, 1), channel);
}

// A clip slower than the device rate, a block of output frames at a time (eight mono frames into the
// mono sum, four stereo frames into the output) while every frame a block reads and its neighbour lie
// inside the clip. A block reads at most one register of frames from the cursor on and the register
// one frame later, spread over the lanes by permutes. The cursor is left where the plain loop takes over.
template <int Channels>
ZORBLY_AVX2_FMA size_t AddUpsampledAvx2(const float* samples, int64_t length, ResampleStep step, float gain,
                                        ResampleCursor& cursor, float* out, size_t frames) {
    constexpr int kFrames = kLanes / Channels;
    const __m256 lanes =
        Channels == 1 ? _mm256_setr_ps(0, 1, 2, 3, 4, 5, 6, 7) : _mm256_setr_ps(0, 0, 1, 1, 2, 2, 3, 3);
    const __m256 inverseRate = _mm256_set1_ps(1.0f / static_cast<float>(step.deviceRate));
    const __m256 laneSteps =
        _mm256_mul_ps(_mm256_mul_ps(lanes, _mm256_set1_ps(static_cast<float>(step.rest))), inverseRate);
    const __m256i channel = _mm256_setr_epi32(0, 1, 0, 1, 0, 1, 0, 1);
    const __m256 gains = _mm256_set1_ps(gain);
    const int64_t blockRest = kFrames * step.rest;
    const int64_t blockWhole = blockRest / step.deviceRate;
    const int64_t blockFraction = blockRest % step.deviceRate;
    int64_t i0 = cursor.frame;
    int64_t fraction = cursor.fraction;
    size_t done = 0;
    for (; done + kFrames <= frames && i0 + kFrames + 1 < length; done += kFrames, out += kLanes) {
        __m256i index;
        __m256 part;
        LanePositions<Channels>(fraction, inverseRate, laneSteps, channel, index, part);
        const float* base = samples + i0 * Channels;
        const __m256 a = _mm256_permutevar8x32_ps(_mm256_loadu_ps(base), index);
        const __m256 b = _mm256_permutevar8x32_ps(_mm256_loadu_ps(base + Channels), index);
        const __m256 value = _mm256_fmadd_ps(_mm256_sub_ps(b, a), part, a);
        _mm256_storeu_ps(out, _mm256_fmadd_ps(value, gains, _mm256_loadu_ps(out)));
        i0 += blockWhole;
        fraction += blockFraction;
        if (fraction >= step.deviceRate) {
            fraction -= step.deviceRate;
            ++i0;
        }
    }
    cursor = {i0, fraction};
    return done;
}

// The same rate: every output frame is the next clip frame.
template <int Channels>
ZORBLY_AVX2_FMA size_t AddSameRateAvx2(const float* samples, int64_t length, float gain,
                                       ResampleCursor& cursor, float* out, size_t frames) {
    constexpr int kFrames = kLanes / Channels;
    const __m256 gains = _mm256_set1_ps(gain);
    const size_t available = static_cast<size_t>(std::max<int64_t>(0, length - 1 - cursor.frame));
    const size_t blocks = std::min(frames, available) / kFrames;
    const float* in = samples + cursor.frame * Channels;
    for (size_t b = 0; b < blocks; ++b, in += kLanes, out += kLanes)
        _mm256_storeu_ps(out, _mm256_fmadd_ps(_mm256_loadu_ps(in), gains, _mm256_loadu_ps(out)));
    cursor.frame += static_cast<int64_t>(blocks * kFrames);
    return blocks * kFrames;
}

#endif

}  // namespace

template <int Channels>
void AddResampled(const float* samples, int64_t length, bool loop, ResampleStep step, float gain,
                  ResampleCursor& cursor, float* out, size_t frames) {
#if ZORBLY_HAS_AVX2_KERNELS
    if (HasAvx2AndFma()) {
        size_t done = 0;
        if (step.whole == 1 && step.rest == 0)
            done = AddSameRateAvx2<Channels>(samples, length, gain, cursor, out, frames);
        else if (step.whole == 0)
            done = AddUpsampledAvx2<Channels>(samples, length, step, gain, cursor, out, frames);
        out += Channels * done;
        frames -= done;
    }
#endif
    AddResampledPlain<Channels>(samples, length, loop, step, gain, cursor, out, frames);
}

template void AddResampled<1>(const float*, int64_t, bool, ResampleStep, float, ResampleCursor&, float*,
                              size_t);
template void AddResampled<2>(const float*, int64_t, bool, ResampleStep, float, ResampleCursor&, float*,
                              size_t);

void SoftLimit(std::span<float> samples) {
    // Above the knee a sample a goes to knee + over / (1 + over / (1 - knee)), over = a - knee: the
    // slope is 1 at the knee and the curve approaches 1. Below it the min keeps the sample as it is.
    constexpr float kPerRange = 1.0f / (1.0f - kLimiterKnee);
    for (float& sample : samples) {
        const float level = std::fabs(sample);
        const float over = std::max(level - kLimiterKnee, 0.0f);
        sample = std::copysign(std::min(level, kLimiterKnee + over / (1.0f + over * kPerRange)), sample);
    }
}

}  // namespace engine::mix
