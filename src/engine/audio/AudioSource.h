#pragma once
// Plays a clip on a scene object: loop, volume, mute, delayed start, pause, and one-shots mixed
// over whatever it plays. Sources never start on their own. A positional source (linear roll-off)
// fades from full volume at its minimum distance from the listener to silence at its maximum.
#include <memory>

#include "engine/Component.h"
#include "engine/audio/AudioVoice.h"

namespace engine {

enum class AudioRolloff { None, Linear };

class AudioSource : public Cloneable<AudioSource> {
  public:
    AudioSource();
    // A copy has the same settings and clip and is not playing.
    AudioSource(const AudioSource& other);
    ~AudioSource() override;

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

    const ClipPtr& clip() const { return clip_; }
    void SetClip(ClipPtr clip) { clip_ = std::move(clip); }
    bool loop() const { return voice_->loop; }
    void SetLoop(bool loop) { voice_->loop = loop; }
    float volume() const { return voice_->volume; }
    void SetVolume(float volume);
    bool mute() const { return voice_->mute; }
    void SetMute(bool mute) { voice_->mute = mute; }

    AudioRolloff rolloffMode() const { return rolloff_; }
    void SetRolloffMode(AudioRolloff mode) { rolloff_ = mode; }
    float minDistance() const { return minDistance_; }
    void SetMinDistance(float distance) { minDistance_ = distance; }
    float maxDistance() const { return maxDistance_; }
    void SetMaxDistance(float distance) { maxDistance_ = distance; }

    // Starts the clip from its beginning (again); nothing without a clip.
    void Play() { PlayDelayed(0); }
    // As Play, after `seconds` of playback time; the source counts as playing while it waits.
    void PlayDelayed(float seconds);
    // Ends the clip and the one-shots.
    void Stop();
    // Holds the clip and the one-shots where they are; UnPause goes on from there.
    void Pause();
    void UnPause();
    // Mixes `clip` once over whatever the source plays, at volume × volumeScale.
    void PlayOneShot(ClipPtr clip, float volumeScale = 1);

    // Playing or waiting to start, and not paused; false once a clip that does not loop has played out.
    bool isPlaying() const { return voice_->playing && !voice_->paused; }

    // The roll-off factor for a listener `distance` away (1 for sources that are not positional).
    float DistanceGain(float distance) const;
    void SetDistanceGain(float gain) { voice_->distanceGain = gain; }

  private:
    std::shared_ptr<AudioVoice> voice_;
    ClipPtr clip_;
    AudioRolloff rolloff_ = AudioRolloff::None;
    float minDistance_ = 1;
    float maxDistance_ = 500;
};

}  // namespace engine
