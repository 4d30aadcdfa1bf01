#pragma once
// Decoded sound: interleaved float PCM in [-1, 1], one or two channels, immutable once built.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
  public:
    AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples);

    const std::string& Name() const { return name_; }
    int SampleRate() const { return sampleRate_; }
    int Channels() const { return channels_; }
    int64_t Frames() const { return static_cast<int64_t>(samples_.size()) / channels_; }
    // Length in seconds.
    double Length() const { return static_cast<double>(Frames()) / sampleRate_; }
    const std::vector<float>& Samples() const { return samples_; }
    float Sample(int64_t frame, int channel) const { return samples_[frame * channels_ + channel]; }

  private:
    std::string name_;
    int sampleRate_;
    int channels_;
    std::vector<float> samples_;
};

using ClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace engine
