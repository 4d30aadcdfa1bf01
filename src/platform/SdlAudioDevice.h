#pragma once
// Sound output through SDL2: the frame loop (and, on a still screen, the idle wait) keeps a short
// queue of mixed audio filled ahead of what the sound card has played, so the mixer runs on the main
// thread and nothing is shared with SDL's audio thread.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace engine {

class SdlAudioDevice : public AudioDevice {
  public:
    // nullptr with `error` set to one readable line when no output can be opened.
    static std::unique_ptr<SdlAudioDevice> Open(int sampleRate, std::string& error,
                                                double aheadSeconds = 0.06);
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    int SampleRate() const override { return sampleRate_; }
    // Tops the queue up to the look-ahead; the device's own clock, not the frame time, sets the pace.
    void Pump(AudioMixer& mixer, double elapsedSeconds) override;
    // Frames mixed but not yet handed to the sound card.
    size_t QueuedFrames() const;
    double SecondsQueued() const override { return static_cast<double>(QueuedFrames()) / sampleRate_; }

  private:
    SdlAudioDevice(unsigned device, int sampleRate, double aheadSeconds);

    unsigned device_;
    int sampleRate_;
    size_t aheadFrames_;
    std::vector<float> block_;
};

}  // namespace engine
