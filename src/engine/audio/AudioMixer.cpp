/*
 * Mixes all living voices into one stereo block. Render drops expired voices, MixVoice works out
 * gain and start delay, and MixCursor resamples one clip position: stereo clips straight into the
 * output, mono clips into monoSum_, which is spread to both channels before the limiter. Voices
 * are held weakly, so letting go of one ends its sound. Cursor fractions count in units of 1 /
 * sampleRate_, so a rate change has to convert them.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>

#include "engine/audio/MixKernels.h"

namespace engine {
namespace {

// Adds up to `frames` output frames of the clip from the cursor on, interpolating between
// neighbouring clip frames, and moves the cursor past them. A clip that does not loop stops at
// its end; each run between clip ends goes to the kernel in one piece. `out` has the clip's channels.
template <int ClipChannels>
void MixFrames(const AudioClip& clip, ClipCursor& cursor, int64_t deviceRate, bool loop, float gain,
               float* out, size_t frames) {
    const int64_t length = clip.Frames();
    const int64_t clipRate = clip.SampleRate();
    // Clip frames to advance per output frame, split into whole and rest: 44100 Hz on a 48000 Hz
    // device gives 0 and 44100, 96000 Hz gives 2 and 0.
    const mix::ResampleStep step{clipRate / deviceRate, clipRate % deviceRate, deviceRate};
    mix::ResampleCursor at{cursor.frame, cursor.fraction};
    size_t done = 0;
    while (done < frames) {
        if (at.frame >= length) {
            if (!loop) break;
            // The remainder keeps the overshoot of a step that crossed the end; starting at 0
            // would shift the loop.
            at.frame %= length;
        }
        // Output frames that still begin before the clip's end, rounded up. With 2 frames left,
        // fraction 0 and 44100 on 48000: (96000 + 44099) / 44100 = 3. It is at least 1 here, so
        // the loop always moves on.
        const int64_t stepsToEnd = ((length - at.frame) * deviceRate - at.fraction + clipRate - 1) / clipRate;
        const size_t run = std::min(frames - done, static_cast<size_t>(stepsToEnd));
        mix::AddResampled<ClipChannels>(clip.Samples().data(), length, loop, step, gain, at,
                                        out + ClipChannels * done, run);
        done += run;
    }
    cursor.frame = at.frame;
    cursor.fraction = at.fraction;
}

// Moves the cursor as far as mixing `frames` output frames would, without touching any sample.
void SkipFrames(const AudioClip& clip, ClipCursor& cursor, int64_t deviceRate, size_t frames) {
    // One division replaces the stepping: 480 frames of a 44100 Hz clip at 48000 move it by
    // exactly 441. The cursor may land past the end; MixCursor deals with that.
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
    // Half a frame stays half a frame: 24000 of 48000 becomes 22050 of 44100. This needs the old
    // sampleRate_, so the member changes last.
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

bool AudioMixer::IsSounding() const {
    return std::any_of(voices_.begin(), voices_.end(), [](const std::weak_ptr<AudioVoice>& held) {
        auto voice = held.lock();
        return voice && !voice->paused && (voice->playing || !voice->oneShots.empty());
    });
}

void AudioMixer::Render(std::span<float> out) {
    // Only whole stereo frames are mixed; of 7 samples the last is left untouched.
    out = out.first(out.size() - out.size() % kChannels);
    std::fill(out.begin(), out.end(), 0.0f);
    monoSum_.assign(out.size() / kChannels, 0.0f);
    std::erase_if(voices_, [](const std::weak_ptr<AudioVoice>& v) { return v.expired(); });
    for (const auto& held : voices_)
        if (auto voice = held.lock()) MixVoice(*voice, out);
    for (size_t frame = 0; frame < monoSum_.size(); ++frame) {
        out[2 * frame] += monoSum_[frame];
        out[2 * frame + 1] += monoSum_[frame];
    }
    mix::SoftLimit(out);
}

void AudioMixer::MixVoice(AudioVoice& voice, std::span<float> out) {
    if (voice.paused) return;
    const float gain = voice.Gain() * masterVolume_;
    if (voice.playing) {
        const size_t frames = out.size() / kChannels;
        // The delay is counted in whole frames, so a clip can start inside a block. With 480
        // frames pending and blocks of 256, the first block only waits, and the second starts the
        // clip at its frame 224.
        const auto pending = static_cast<size_t>(std::llround(voice.delaySeconds * sampleRate_));
        const size_t wait = std::min(frames, pending);
        voice.delaySeconds = static_cast<double>(pending - wait) / sampleRate_;
        if (!voice.main.clip || !MixCursor(voice.main, voice.loop, gain * voice.main.volume, out, wait))
            voice.playing = false;
    }
    // One-shots ignore the delay and the loop flag, start with the block and are erased once
    // played out.
    std::erase_if(voice.oneShots,
                  [&](ClipCursor& shot) { return !MixCursor(shot, false, gain * shot.volume, out, 0); });
}

bool AudioMixer::MixCursor(ClipCursor& cursor, bool loop, float gain, std::span<float> out, size_t from) {
    const AudioClip& clip = *cursor.clip;
    const int64_t length = clip.Frames();
    // An empty clip counts as finished even when looping, which also keeps the remainders by
    // length from dividing by zero.
    if (length == 0) return false;
    const size_t frames = out.size() / kChannels - from;
    if (gain == 0.0f) {
        SkipFrames(clip, cursor, sampleRate_, frames);  // silent voices keep their place
    } else if (clip.Channels() == 1) {
        MixFrames<1>(clip, cursor, sampleRate_, loop, gain, monoSum_.data() + from, frames);
    } else {
        MixFrames<2>(clip, cursor, sampleRate_, loop, gain, out.data() + kChannels * from, frames);
    }
    if (cursor.frame < length) return true;
    if (!loop) return false;
    // After a silent skip the cursor can be several lengths on, so wrap by remainder.
    cursor.frame %= length;
    return true;
}

}  // namespace engine
