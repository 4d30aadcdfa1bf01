#pragma once
// Sound output through the page's Web Audio context: each frame the mixer's output is scheduled a
// short look-ahead past what the context has played. Browsers start the context only after the
// player's first tap or key; until then the mix advances and is dropped, so no sound piles up.
#include <memory>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace engine {

class WebAudioDevice : public AudioDevice {
  public:
    explicit WebAudioDevice(int sampleRate, double aheadSeconds = 0.1);
    ~WebAudioDevice() override;
    WebAudioDevice(const WebAudioDevice&) = delete;
    WebAudioDevice& operator=(const WebAudioDevice&) = delete;

    int SampleRate() const override { return sampleRate_; }
    void Pump(AudioMixer& mixer, double elapsedSeconds) override;

  private:
    int sampleRate_;
    double aheadSeconds_;
    std::vector<float> block_;
};

}  // namespace engine
