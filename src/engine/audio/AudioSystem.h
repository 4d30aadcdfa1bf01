#pragma once
// The audio of the running engine: the mixer, the output device, the listener and the sources.
// It is made on first use and hooks itself into the engine's frame after LateUpdate, where it
// applies distance roll-off and pumps the device with the frame's real time. The engine owns it
// through that hook, so it ends with the engine and the next engine gets a fresh one.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/Object.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"

namespace engine {

class AudioListener;
class AudioSource;

class AudioSystem {
  public:
    static constexpr int kSampleRate = 48000;

    // The audio system of the current engine (which must exist); a null device until SetDevice.
    static AudioSystem& Current();
    // A clip from the resources ("Audio/bg" finds "Audio/bg.wav" or "Audio/bg.ogg"), or nullptr.
    static ClipPtr LoadClip(std::string_view path);

    AudioMixer& mixer() { return mixer_; }
    // The device plays at its own rate; the mixer follows it.
    void SetDevice(std::unique_ptr<AudioDevice> device);
    AudioDevice& device() { return *device_; }

    // Listeners and sources sign in while they exist; sounds are heard through the first listener.
    void AddListener(AudioListener& listener);
    void AddSource(AudioSource& source);

    // A loop that steps no frames (a still screen) may wait this long before Refill must top the device
    // up, or the sound would break off; infinite while nothing sounds.
    double SecondsUntilRefill() const;
    void Refill();

    // The global volume, heard whenever a listener exists.
    float listenerVolume() const { return listenerVolume_; }
    void SetListenerVolume(float volume);

    AudioSystem();  // use Current(); public for make_shared

  private:
    void EndOfFrame();
    AudioListener* ActiveListener() const;

    AudioMixer mixer_;
    std::unique_ptr<AudioDevice> device_;
    std::vector<Ref<AudioListener>> listeners_;
    std::vector<Ref<AudioSource>> sources_;
    float listenerVolume_ = 1;
};

}  // namespace engine
