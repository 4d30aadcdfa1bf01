#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>

namespace engine {
namespace {

// Adds up to `frames` output frames of the clip from the cursor on, interpolating between
// neighbouring clip frames, and moves the cursor past them. A clip that does not loop stops at
// its end. The inner loop runs between clip ends, so it tests nothing but the neighbour index.
template <int ClipChannels>
void MixFrames(const AudioClip& clip, ClipCursor& cursor, int64_t deviceRate, bool loop, float gain,
               float* out, size_t frames) {
    const float* samples = clip.Samples().data();
    const int64_t length = clip.Frames();
    const int64_t clipRate = clip.SampleRate();
    // One output frame moves the cursor by clipRate / deviceRate clip frames: `whole` and a remainder.
    const int64_t whole = clipRate / deviceRate;
    const int64_t rest = clipRate % deviceRate;
    const float perStep = 1.0f / static_cast<float>(deviceRate);
    int64_t i0 = cursor.frame;
    int64_t fraction = cursor.fraction;
    size_t done = 0;
    while (done < frames) {
        if (i0 >= length) {
            if (!loop) break;
            i0 %= length;
        }
        const int64_t stepsToEnd = ((length - i0) * deviceRate - fraction + clipRate - 1) / clipRate;
        const size_t run = std::min(frames - done, static_cast<size_t>(stepsToEnd));
        float* o = out + 2 * done;
        for (size_t k = 0; k < run; ++k, o += 2) {
            const float t = static_cast<float>(fraction) * perStep;
            // The sample after the last one is the first again when looping, so the seam stays smooth.
            const int64_t i1 = i0 + 1 < length ? i0 + 1 : (loop ? 0 : i0);
            if constexpr (ClipChannels == 1) {
                const float v = (samples[i0] * (1 - t) + samples[i1] * t) * gain;
                o[0] += v;
                o[1] += v;
            } else {
                o[0] += (samples[2 * i0] * (1 - t) + samples[2 * i1] * t) * gain;
                o[1] += (samples[2 * i0 + 1] * (1 - t) + samples[2 * i1 + 1] * t) * gain;
            }
            i0 += whole;
            fraction += rest;
            if (fraction >= deviceRate) {
                fraction -= deviceRate;
                ++i0;
            }
        }
        done += run;
    }
    cursor.frame = i0;
    cursor.fraction = fraction;
}

// Moves the cursor as far as mixing `frames` output frames would, without touching any sample.
void SkipFrames(const AudioClip& clip, ClipCursor& cursor, int64_t deviceRate, size_t frames) {
    const int64_t steps = cursor.fraction + clip.SampleRate() * static_cast<int64_t>(frames);
    cursor.frame += steps / deviceRate;
    cursor.fraction = steps % deviceRate;
}

}  // namespace

AudioMixer::AudioMixer(int sampleRate) : sampleRate_(sampleRate) {
    if (sampleRate_ <= 0) throw std::invalid_argument("AudioMixer: sample rate must be positive");
}

void AudioMixer::SetSampleRate(int sampleRate) {
    if (sampleRate <= 0) throw std::invalid_argument("AudioMixer: sample rate must be positive");
    auto rescale = [&](ClipCursor& cursor) { cursor.fraction = cursor.fraction * sampleRate / sampleRate_; };
    for (const auto& held : voices_) {
        if (auto voice = held.lock()) {
            rescale(voice->main);
            for (ClipCursor& cursor : voice->oneShots) rescale(cursor);
        }
    }
    sampleRate_ = sampleRate;
}

std::shared_ptr<AudioVoice> AudioMixer::CreateVoice() {
    auto voice = std::make_shared<AudioVoice>();
    voices_.push_back(voice);
    return voice;
}

size_t AudioMixer::VoiceCount() const {
    return static_cast<size_t>(
        std::count_if(voices_.begin(), voices_.end(), [](const auto& v) { return !v.expired(); }));
}

void AudioMixer::Render(std::span<float> out) {
    out = out.first(out.size() - out.size() % kChannels);
    std::fill(out.begin(), out.end(), 0.0f);
    std::erase_if(voices_, [](const std::weak_ptr<AudioVoice>& v) { return v.expired(); });
    for (const auto& held : voices_)
        if (auto voice = held.lock()) MixVoice(*voice, out);
    for (float& s : out) s = std::clamp(s, -1.0f, 1.0f);
}

void AudioMixer::MixVoice(AudioVoice& voice, std::span<float> out) {
    if (voice.paused) return;
    const float gain = voice.Gain() * masterVolume_;
    if (voice.playing) {
        const size_t frames = out.size() / kChannels;
        const auto pending = static_cast<size_t>(std::llround(voice.delaySeconds * sampleRate_));
        const size_t wait = std::min(frames, pending);
        voice.delaySeconds = static_cast<double>(pending - wait) / sampleRate_;
        std::span<float> rest = out.subspan(wait * kChannels);
        if (!voice.main.clip || !MixCursor(voice.main, voice.loop, gain * voice.main.volume, rest))
            voice.playing = false;
    }
    std::erase_if(voice.oneShots,
                  [&](ClipCursor& shot) { return !MixCursor(shot, false, gain * shot.volume, out); });
}

bool AudioMixer::MixCursor(ClipCursor& cursor, bool loop, float gain, std::span<float> out) const {
    const AudioClip& clip = *cursor.clip;
    const int64_t length = clip.Frames();
    if (length == 0) return false;
    const size_t frames = out.size() / kChannels;
    if (gain == 0.0f) {
        SkipFrames(clip, cursor, sampleRate_, frames);  // silent voices keep their place
    } else if (clip.Channels() == 1) {
        MixFrames<1>(clip, cursor, sampleRate_, loop, gain, out.data(), frames);
    } else {
        MixFrames<2>(clip, cursor, sampleRate_, loop, gain, out.data(), frames);
    }
    if (cursor.frame < length) return true;
    if (!loop) return false;
    cursor.frame %= length;
    return true;
}

}  // namespace engine
