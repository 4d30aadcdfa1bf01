#pragma once
// Where the mix goes. The audio system pumps its device once per frame with the real time that
// passed; the device pulls what it needs from the mixer.
#include <limits>

#include "engine/audio/AudioMixer.h"

namespace engine {

class AudioDevice {
  public:
    virtual ~AudioDevice() = default;
    virtual int SampleRate() const = 0;
    virtual void Pump(AudioMixer& mixer, double elapsedSeconds) = 0;
    // Seconds of mixed sound handed over and not yet heard. A device that does not play in real time
    // never runs dry between frames.
    virtual double SecondsQueued() const { return std::numeric_limits<double>::infinity(); }
};

}  // namespace engine
