/*
 * Registers each listener with the current audio system on Awake and forwards the shared volume,
 * which no listener stores itself.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"

namespace engine {

void AudioListener::Awake() {
    AudioSystem::Current().AddListener(*this);
}

float AudioListener::volume() {
    return AudioSystem::Current().listenerVolume();
}

void AudioListener::SetVolume(float volume) {
    AudioSystem::Current().SetListenerVolume(volume);
}

}  // namespace engine
