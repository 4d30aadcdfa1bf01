#pragma once
// Software mixer: sums every voice into an interleaved stereo float buffer at the device rate,
// resampling each clip linearly, then bends the loudest peaks of the sum softly inside (-1, 1).
#include <memory>
#include <span>
#include <vector>

#include "engine/audio/AudioVoice.h"

namespace engine {

class AudioMixer {
  public:
    static constexpr int kChannels = 2;

    explicit AudioMixer(int sampleRate);

    int SampleRate() const { return sampleRate_; }
    // Follows a new device rate; voices keep their place in their clips.
    void SetSampleRate(int sampleRate);

    // A voice belongs to whoever holds it (an audio source); the mixer plays it while it is held.
    std::shared_ptr<AudioVoice> CreateVoice();
    size_t VoiceCount() const;
    // Whether the next mix holds anything: a voice playing or a one-shot still going, not paused.
    bool IsSounding() const;

    // Global volume applied to everything (the listener's volume).
    void SetMasterVolume(float volume) { masterVolume_ = volume; }
    float MasterVolume() const { return masterVolume_; }

    // Mixes the next out.size() / 2 frames and advances every voice by them.
    void Render(std::span<float> out);

  private:
    void MixVoice(AudioVoice& voice, std::span<float> out);
    // Mixes (or only advances, when gain is 0) one cursor into the frames of `out` from `from` on, mono
    // clips through the mono sum; false once a non-looping clip ran out.
    bool MixCursor(ClipCursor& cursor, bool loop, float gain, std::span<float> out, size_t from);

    int sampleRate_;
    float masterVolume_ = 1;
    std::vector<std::weak_ptr<AudioVoice>> voices_;
    std::vector<float> monoSum_;  // mono clips add up here, spread to both channels once per mix
};

}  // namespace engine
