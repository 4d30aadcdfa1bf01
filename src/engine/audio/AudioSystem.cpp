/*
 * Connects the scene's listeners and sources to the mixer and its output device. The first
 * Current() call creates the system, registers the clip loaders and adds a frame hook; from then
 * on EndOfFrame sets the master volume and distance gains before pumping the device, so that the
 * block is mixed with this frame's values. Between frames, SecondsUntilRefill and Refill keep the
 * device supplied.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <limits>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/SceneObject.h"
#include "engine/audio/AudioDecoding.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioDevice.h"

namespace engine {
namespace {

std::weak_ptr<AudioSystem>& CurrentSystem() {
    // Weak, so that this static does not keep the system alive past its engine; once it has
    // expired, Current() builds a new one.
    static std::weak_ptr<AudioSystem> current;
    return current;
}

std::shared_ptr<AudioClip> LoadClipFile(const std::filesystem::path& file) {
    ClipDecodeResult result = DecodeAudioFile(file.string());
    if (!result.clip) {
        Log::Warning("audio: " + file.string() + ": " + result.error);
        return nullptr;
    }
    // The decoder returns a const clip and the loader a mutable one; the cast shares ownership and
    // copies no samples.
    return std::const_pointer_cast<AudioClip>(result.clip);
}

template <class T>
void Prune(std::vector<Ref<T>>& refs) {
    std::erase_if(refs, [](const Ref<T>& ref) { return !ref; });
}

}  // namespace

AudioSystem& AudioSystem::Current() {
    if (auto system = CurrentSystem().lock()) return *system;
    Engine& engine = Engine::Current();
    auto system = std::make_shared<AudioSystem>();
    CurrentSystem() = system;
    Resources::RegisterLoader<AudioClip>(".wav", LoadClipFile);
    Resources::RegisterLoader<AudioClip>(".ogg", LoadClipFile);
    // The hook holds the only strong reference: the system lives exactly as long as the engine.
    engine.AddFrameHook(FramePhase::LateUpdate, [system] { system->EndOfFrame(); });
    return *system;
}

ClipPtr AudioSystem::LoadClip(std::string_view path) {
    // Called for its side effect: the loaders must be registered before the lookup.
    Current();
    return Resources::Load<AudioClip>(path);
}

AudioSystem::AudioSystem() : mixer_(kSampleRate), device_(std::make_unique<NullAudioDevice>(kSampleRate)) {}

void AudioSystem::SetDevice(std::unique_ptr<AudioDevice> device) {
    // Null selects the silent default, so device_ is never empty.
    device_ = device ? std::move(device) : std::make_unique<NullAudioDevice>(kSampleRate);
    mixer_.SetSampleRate(device_->SampleRate());
}

void AudioSystem::AddListener(AudioListener& listener) {
    listeners_.emplace_back(&listener);
}

void AudioSystem::AddSource(AudioSource& source) {
    sources_.emplace_back(&source);
}

void AudioSystem::SetListenerVolume(float volume) {
    listenerVolume_ = std::clamp(volume, 0.0f, 1.0f);
}

AudioListener* AudioSystem::ActiveListener() const {
    // Sign-in order decides; when the first listener is disabled, the next active one takes over.
    for (const Ref<AudioListener>& listener : listeners_)
        if (listener && listener->isActiveAndEnabled()) return listener.get();
    return nullptr;
}

double AudioSystem::SecondsUntilRefill() const {
    // The device's own buffer plays on meanwhile, so this margin covers a late wake-up.
    constexpr double kMarginSeconds = 0.025;
    if (!mixer_.IsSounding()) return std::numeric_limits<double>::infinity();
    // With 0.1 s queued the wait is 0.075 s; with less than the margin it is 0.
    return std::max(device_->SecondsQueued() - kMarginSeconds, 0.0);
}

void AudioSystem::Refill() {
    device_->Pump(mixer_, 0);
}

void AudioSystem::EndOfFrame() {
    // Pruning comes first because the loop below dereferences each source unchecked.
    Prune(listeners_);
    Prune(sources_);
    AudioListener* listener = ActiveListener();
    // Without a listener the gain is 0, yet voices still advance and keep their timing.
    mixer_.SetMasterVolume(listener ? listenerVolume_ : 0.0f);
    if (listener) {
        const Vec3 ears = listener->transform().position();
        for (const Ref<AudioSource>& source : sources_)
            source->SetDistanceGain(
                source->DistanceGain(Vec3::Distance(ears, source->transform().position())));
    }
    // Unscaled time, so slowing or stopping the game clock does not starve the device.
    device_->Pump(mixer_, Engine::Current().clock().unscaledDeltaTime);
}

}  // namespace engine
