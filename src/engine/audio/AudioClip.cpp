/*
 * Validates and stores the decoded samples of a clip.
 */
#include "engine/audio/AudioClip.h"

#include <stdexcept>

namespace engine {

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples)
    : name_(std::move(name)), sampleRate_(sampleRate), channels_(channels), samples_(std::move(samples)) {
    if (sampleRate_ <= 0) throw std::invalid_argument("AudioClip: sample rate must be positive");
    if (channels_ < 1 || channels_ > 2) throw std::invalid_argument("AudioClip: one or two channels");
    // Drops an incomplete last frame, so 7 stereo samples become 6. The channel check must come
    // first, as it rules out a zero divisor.
    samples_.resize(samples_.size() - samples_.size() % channels_);
}

}  // namespace engine
