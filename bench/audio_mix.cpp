// The software mixer on 16 playing voices, resampling 44.1 kHz clips to the 48 kHz device rate, against
// a plain sum of 16 ready-made 48 kHz buffers (the least any mixer must do). The mixer should keep at
// least half the plain sum's throughput, and mix far faster than real time.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "goal_report.h"

namespace {

constexpr int kVoices = 16;
constexpr size_t kBlockFrames = 1024;
constexpr int kDeviceRate = 48000;

// Samples are interleaved, and the integer division i / channels turns a sample index into a frame
// index. In stereo, samples 6 and 7 both give frame 3, so both channels carry the same value.
std::vector<float> Tone(size_t frames, int channels, float hz, int rate) {
    std::vector<float> samples(frames * channels);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = 0.05f * std::sin(6.2831853f * hz * static_cast<float>(i / channels) / rate);
    return samples;
}

void MixVoices(benchmark::State& state, int clipRate) {
    engine::AudioMixer mixer(kDeviceRate);
    std::vector<std::shared_ptr<engine::AudioVoice>> voices;
    for (int v = 0; v < kVoices; ++v) {
        // Odd voices are stereo and even ones mono, eight of each, so both clip layouts are timed.
        const int channels = v % 2 ? 2 : 1;
        auto voice = mixer.CreateVoice();
        // Each clip holds two seconds of sound at its own rate, 88,200 frames at 44.1 kHz, and
        // each voice has a different pitch.
        voice->main.clip = std::make_shared<engine::AudioClip>(
            "tone", clipRate, channels, Tone(clipRate * 2, channels, 220.0f + 30 * v, clipRate));
        // Two seconds fill only about 94 blocks of 1,024 frames at 48 kHz; looping keeps the
        // voices sounding for however many iterations are run.
        voice->loop = true;
        voice->volume = 0.8f;
        voice->Start(0);
        voices.push_back(std::move(voice));
    }
    std::vector<float> out(kBlockFrames * engine::AudioMixer::kChannels);
    for (auto _ : state) {
        mixer.Render(out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * out.size() * sizeof(float)));
    // One iteration renders 1024 / 48000, about 0.021 seconds of sound. kIsRate divides the total
    // by the measured time, so 1,000 iterations in one second read as about 21.
    state.counters["x_realtime"] = benchmark::Counter(
        static_cast<double>(state.iterations() * kBlockFrames) / kDeviceRate, benchmark::Counter::kIsRate);
}

void BM_Mix16VoicesResampled(benchmark::State& state) {
    MixVoices(state, 44100);
}
BENCHMARK(BM_Mix16VoicesResampled);

void BM_Mix16VoicesSameRate(benchmark::State& state) {
    MixVoices(state, kDeviceRate);
}
BENCHMARK(BM_Mix16VoicesSameRate);

// The buffers already have the output's rate, channel count and block length, so the timed loop
// has no conversion or position tracking to do.
void BM_PlainSum16Buffers(benchmark::State& state) {
    std::vector<std::vector<float>> buffers;
    for (int v = 0; v < kVoices; ++v)
        buffers.push_back(Tone(kBlockFrames, engine::AudioMixer::kChannels, 220.0f + 30 * v, kDeviceRate));
    std::vector<float> out(kBlockFrames * engine::AudioMixer::kChannels);
    for (auto _ : state) {
        std::fill(out.begin(), out.end(), 0.0f);
        for (const auto& buffer : buffers)
            for (size_t i = 0; i < out.size(); ++i) out[i] += buffer[i] * 0.8f;
        // The peak is at most 16 x 0.05 x 0.8 = 0.64, so the clamp changes no sample here, but its
        // cost is part of the baseline.
        for (float& s : out) s = std::clamp(s, -1.0f, 1.0f);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * out.size() * sizeof(float)));
}
BENCHMARK(BM_PlainSum16Buffers);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithGoals(argc, argv,
                               {{"mixer, resampling", "BM_Mix16VoicesResampled", "BM_PlainSum16Buffers", 0.5,
                                 bench::Measure::ThroughputAtLeast},
                                {"mixer, same rate", "BM_Mix16VoicesSameRate", "BM_PlainSum16Buffers", 0.5,
                                 bench::Measure::ThroughputAtLeast}});
}
