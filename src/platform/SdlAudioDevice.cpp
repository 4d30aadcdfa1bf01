#include "platform/SdlAudioDevice.h"

#include <SDL.h>
#include <dlfcn.h>

namespace engine {
namespace {

constexpr size_t kFrameBytes = sizeof(float) * AudioMixer::kChannels;

void IgnoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

// ALSA prints each step of a failed device search to the terminal; the caller reports the outcome in
// one line instead. The library is the one SDL loads, so its handler is set before SDL opens it.
void QuietAlsa() {
    using MessageHandler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetMessageHandler = int (*)(MessageHandler);
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_GLOBAL);
    if (alsa == nullptr) return;
    if (auto set = reinterpret_cast<SetMessageHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
        set(&IgnoreAlsaMessage);
}

}  // namespace

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(int sampleRate, std::string& error,
                                                     double aheadSeconds) {
    QuietAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("audio: cannot start SDL audio: ") + SDL_GetError();
        return nullptr;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = sampleRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = AudioMixer::kChannels;
    wanted.samples = 1024;
    // No changes allowed: SDL converts to whatever the card wants, so the mixer's format holds.
    SDL_AudioSpec obtained{};
    SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (device == 0) {
        error = std::string("audio: cannot open an output: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    SDL_PauseAudioDevice(device, 0);
    return std::unique_ptr<SdlAudioDevice>(new SdlAudioDevice(device, sampleRate, aheadSeconds));
}

SdlAudioDevice::SdlAudioDevice(unsigned device, int sampleRate, double aheadSeconds)
    : device_(device),
      sampleRate_(sampleRate),
      aheadFrames_(static_cast<size_t>(aheadSeconds * sampleRate)) {}

SdlAudioDevice::~SdlAudioDevice() {
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

size_t SdlAudioDevice::QueuedFrames() const {
    return SDL_GetQueuedAudioSize(device_) / kFrameBytes;
}

void SdlAudioDevice::Pump(AudioMixer& mixer, double) {
    const size_t queued = QueuedFrames();
    if (queued >= aheadFrames_) return;
    // With a look-ahead of 2880 frames and 2000 queued, 880 frames are mixed, each holding one
    // sample per channel.
    block_.resize((aheadFrames_ - queued) * AudioMixer::kChannels);
    mixer.Render(block_);
    SDL_QueueAudio(device_, block_.data(), static_cast<Uint32>(block_.size() * sizeof(float)));
}

}  // namespace engine
