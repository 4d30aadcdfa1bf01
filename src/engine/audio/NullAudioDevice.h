#pragma once
// Headless output: pulls as many frames from the mixer as the elapsed time covers and throws them
// away (or keeps them, for inspection), so playback advances exactly with the engine clock.
#include <utility>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace engine {

class NullAudioDevice : public AudioDevice {
  public:
    explicit NullAudioDevice(int sampleRate = 48000) : sampleRate_(sampleRate) {}

    int SampleRate() const override { return sampleRate_; }
    void Pump(AudioMixer& mixer, double elapsedSeconds) override;

    // Keeps every rendered frame (interleaved stereo) until the capture is taken.
    void SetCapturing(bool capturing) { capturing_ = capturing; }
    std::vector<float> TakeCaptured() { return std::exchange(captured_, {}); }

  private:
    int sampleRate_;
    double owedFrames_ = 0;  // the fraction of a frame the last pumps did not cover
    bool capturing_ = false;
    std::vector<float> scratch_;
    std::vector<float> captured_;
};

}  // namespace engine
