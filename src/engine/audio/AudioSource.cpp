/*
 * Turns playback calls into changes on a voice that the mixer plays for as long as this source
 * holds it. Construction obtains that voice from the current audio system, and Awake signs the
 * source in so that it gets distance updates. The chosen clip stays here until playback starts,
 * when it is handed to the voice.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"

namespace engine {

AudioSource::AudioSource() : voice_(AudioSystem::Current().mixer().CreateVoice()) {}

// The copy gets a voice of its own; sharing one would make either source start and stop the other.
AudioSource::AudioSource(const AudioSource& other)
    : Cloneable(other),
      voice_(AudioSystem::Current().mixer().CreateVoice()),
      clip_(other.clip_),
      rolloff_(other.rolloff_),
      minDistance_(other.minDistance_),
      maxDistance_(other.maxDistance_) {
    voice_->loop = other.voice_->loop;
    voice_->volume = other.voice_->volume;
    voice_->mute = other.voice_->mute;
}

AudioSource::~AudioSource() = default;

void AudioSource::Awake() {
    AudioSystem::Current().AddSource(*this);
}

// A source on an inactive object is silent, as is a destroyed one that has not been freed yet.
void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    Stop();
}

void AudioSource::SetVolume(float volume) {
    voice_->volume = std::clamp(volume, 0.0f, 1.0f);
}

void AudioSource::PlayDelayed(float seconds) {
    if (!clip_) return;
    // A clip set during playback is heard from the next start, because the voice receives it here.
    voice_->main.clip = clip_;
    voice_->Start(std::max(0.0f, seconds));
}

void AudioSource::Stop() {
    voice_->Stop();
}

void AudioSource::Pause() {
    voice_->paused = true;
}

void AudioSource::UnPause() {
    voice_->paused = false;
}

void AudioSource::PlayOneShot(ClipPtr clip, float volumeScale) {
    if (!clip) return;
    voice_->AddOneShot(std::move(clip), std::max(0.0f, volumeScale));
}

// With a range of 10 to 50, distance 20 gives (50 - 20) / 40 = 0.75. The two early returns also
// keep the divisor above zero when the limits are equal or reversed.
float AudioSource::DistanceGain(float distance) const {
    if (rolloff_ == AudioRolloff::None || distance <= minDistance_) return 1;
    if (distance >= maxDistance_) return 0;
    return (maxDistance_ - distance) / (maxDistance_ - minDistance_);
}

}  // namespace engine
