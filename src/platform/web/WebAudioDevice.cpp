#include "platform/web/WebAudioDevice.h"

#include <emscripten.h>

#include <algorithm>

// The page side of the output: one context, started by the player's first tap or key, and the time
// up to which mixed sound is scheduled.
// clang-format off
EM_JS(void, zorbly_audio_open, (int sampleRate), {
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;
    const audio = {context: new Context({sampleRate: sampleRate}), next: 0};
    Module.zorblyAudio = audio;
    const gestures = ['pointerdown', 'touchend', 'keydown'];
    const start = function () {
        audio.context.resume();
        for (const name of gestures) window.removeEventListener(name, start, true);
    };
    for (const name of gestures) window.addEventListener(name, start, true);
});

EM_JS(void, zorbly_audio_close, (), {
    if (Module.zorblyAudio) Module.zorblyAudio.context.close();
    Module.zorblyAudio = undefined;
});

// Seconds scheduled but not played yet; -1 while the context does not play.
EM_JS(double, zorbly_audio_queued, (), {
    const audio = Module.zorblyAudio;
    if (!audio || audio.context.state !== 'running') return -1;
    return Math.max(0, audio.next - audio.context.currentTime);
});

EM_JS(void, zorbly_audio_play, (const float* mix, int frames, int channels, int sampleRate), {
    const audio = Module.zorblyAudio;
    const buffer = audio.context.createBuffer(channels, frames, sampleRate);
    const samples = HEAPF32.subarray(mix >> 2, (mix >> 2) + frames * channels);
    for (let c = 0; c < channels; ++c) {
        const out = buffer.getChannelData(c);
        for (let i = 0; i < frames; ++i) out[i] = samples[i * channels + c];
    }
    const source = audio.context.createBufferSource();
    source.buffer = buffer;
    source.connect(audio.context.destination);
    const at = Math.max(audio.next, audio.context.currentTime);
    source.start(at);
    audio.next = at + frames / sampleRate;
});
// clang-format on

namespace engine {
namespace {

// The longest stretch mixed at once, so a long stall (a hidden page) does not mix seconds of sound.
constexpr double kMaxBlockSeconds = 0.25;

}  // namespace

WebAudioDevice::WebAudioDevice(int sampleRate, double aheadSeconds)
    : sampleRate_(sampleRate), aheadSeconds_(aheadSeconds) {
    zorbly_audio_open(sampleRate);
}

WebAudioDevice::~WebAudioDevice() {
    zorbly_audio_close();
}

void WebAudioDevice::Pump(AudioMixer& mixer, double elapsedSeconds) {
    const double queued = zorbly_audio_queued();
    const double seconds = queued < 0 ? elapsedSeconds : aheadSeconds_ - queued;
    if (seconds <= 0) return;
    const size_t frames = static_cast<size_t>(std::min(seconds, kMaxBlockSeconds) * sampleRate_);
    if (frames == 0) return;
    block_.resize(frames * AudioMixer::kChannels);
    mixer.Render(block_);
    if (queued >= 0)
        zorbly_audio_play(block_.data(), static_cast<int>(frames), AudioMixer::kChannels, sampleRate_);
}

}  // namespace engine
