#pragma once
// The ears of the scene: positional sources are heard from its position, and nothing is heard
// while no listener exists. Its volume is global and applies to every sound.
#include "engine/Component.h"

namespace engine {

class AudioListener : public Cloneable<AudioListener> {
  public:
    AudioListener() = default;
    AudioListener(const AudioListener& other) = default;

    void Awake() override;

    static float volume();
    static void SetVolume(float volume);
};

}  // namespace engine
