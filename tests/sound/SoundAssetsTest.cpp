#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/AudioDecoding.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"
#include "sound/SoundTemplate.h"

namespace {

// The sounds the build synthesises into the resources.
std::string SoundFile(const std::string& name) {
    return std::string(ZORBLY_BINARY_DIR) + "/Resources/Audio/" + name + ".wav";
}

double Rms(const engine::AudioClip& clip, int64_t first, int64_t count) {
    double sum = 0;
    for (int64_t i = first; i < first + count; ++i) sum += clip.Sample(i, 0) * clip.Sample(i, 0);
    return std::sqrt(sum / static_cast<double>(count));
}

TEST(SoundAssetsTest, EveryGameSoundIsThereAndNeverClips) {
    for (const char* name : {"bg", "button", "popup", "slide", "crash", "success", "titlesound"}) {
        SCOPED_TRACE(name);
        engine::ClipDecodeResult result = engine::DecodeAudioFile(SoundFile(name));
        ASSERT_TRUE(result.clip) << result.error << " (the zorbly_sounds target makes these files)";
        float peak = 0;
        for (float s : result.clip->Samples()) peak = std::max(peak, std::abs(s));
        EXPECT_GT(peak, 0.3f);
        EXPECT_LT(peak, 0.95f);
        EXPECT_LT(result.clip->Length(), std::string(name) == "bg" ? 120.0 : 3.0);
    }
}

TEST(SoundAssetsTest, TheBackgroundTuneIsLongAndLoopsWithoutAGap) {
    engine::ClipDecodeResult result = engine::DecodeAudioFile(SoundFile("bg"));
    ASSERT_TRUE(result.clip) << result.error;
    const engine::AudioClip& bg = *result.clip;
    EXPECT_GE(bg.Length(), 20.0);
    EXPECT_EQ(bg.Channels(), 2);
    // No fade or silence at the seam: the last and first quarter seconds are as full as the rest.
    const int64_t quarter = bg.SampleRate() / 4;
    const double whole = Rms(bg, 0, bg.Frames());
    EXPECT_GT(Rms(bg, 0, quarter), 0.5 * whole);
    EXPECT_GT(Rms(bg, bg.Frames() - quarter, quarter), 0.5 * whole);
    // And no jump: across the seam the wave moves no more than it does between neighbours elsewhere.
    float largestStep = 0;
    for (int64_t i = 1; i < bg.Frames(); ++i)
        largestStep = std::max(largestStep, std::abs(bg.Sample(i, 0) - bg.Sample(i - 1, 0)));
    EXPECT_LE(std::abs(bg.Sample(0, 0) - bg.Sample(bg.Frames() - 1, 0)), largestStep);
}

engine::ClipPtr GameSound(const std::string& name) {
    engine::ClipDecodeResult result = engine::DecodeAudioFile(SoundFile(name));
    EXPECT_TRUE(result.clip) << result.error;
    return result.clip;
}

double StereoRms(const std::vector<float>& mix, size_t firstFrame, size_t frames) {
    double sum = 0;
    for (size_t i = 2 * firstFrame; i < 2 * (firstFrame + frames); ++i) sum += double(mix[i]) * mix[i];
    return std::sqrt(sum / static_cast<double>(2 * frames));
}

// The whole tune at the music's volume with every effect at its own, one starting each 0.3 s so they
// overlap each other and the loudest bars, rendered as the device would take it.
TEST(SoundAssetsTest, EffectsOverTheMusicNeverClipAndTheSlideStandsOut) {
    const int rate = engine::AudioSystem::kSampleRate;
    engine::AudioMixer mixer(rate);
    auto music = mixer.CreateVoice();
    music->main.clip = GameSound("bg");
    ASSERT_TRUE(music->main.clip);
    music->volume = SoundTemplate::Tem("Common:bg")->Volume;
    music->loop = true;
    music->Start(0);
    auto effects = mixer.CreateVoice();
    const char* names[] = {"slide", "crash", "success", "button", "popup"};
    const size_t block = static_cast<size_t>(rate) * 3 / 10;
    const auto frames = static_cast<size_t>(music->main.clip->Length() * rate);
    std::vector<float> mix;
    for (size_t done = 0, n = 0; done < frames; done += block, ++n) {
        const std::string name = names[n % std::size(names)];
        effects->AddOneShot(GameSound(name), SoundTemplate::Tem("Common:" + name)->Volume);
        std::vector<float> out(2 * block);
        mixer.Render(out);
        mix.insert(mix.end(), out.begin(), out.end());
    }
    const auto clipped = std::count_if(mix.begin(), mix.end(), [](float s) { return std::abs(s) >= 1.0f; });
    EXPECT_EQ(clipped, 0);

    // The slide against the music under it, wherever in the tune it plays: at least 6 dB (twice the RMS).
    engine::ClipPtr slide = GameSound("slide");
    const auto slideFrames = static_cast<size_t>(slide->Length() * rate);
    engine::AudioMixer alone(rate);
    auto slideVoice = alone.CreateVoice();
    slideVoice->main.clip = slide;
    slideVoice->volume = SoundTemplate::Tem("Common:slide")->Volume;
    slideVoice->Start(0);
    std::vector<float> slideMix(2 * slideFrames);
    alone.Render(slideMix);
    const double slideRms = StereoRms(slideMix, 0, slideFrames);
    std::vector<float> musicMix(2 * frames);
    engine::AudioMixer musicOnly(rate);
    auto tune = musicOnly.CreateVoice();
    tune->main.clip = music->main.clip;
    tune->volume = music->volume;
    tune->Start(0);
    musicOnly.Render(musicMix);
    double loudestMusic = 0;
    for (size_t first = 0; first + slideFrames <= frames; first += slideFrames / 2)
        loudestMusic = std::max(loudestMusic, StereoRms(musicMix, first, slideFrames));
    EXPECT_GE(20 * std::log10(slideRms / loudestMusic), 6.0)
        << "slide RMS " << slideRms << ", loudest music RMS under it " << loudestMusic;
}

}  // namespace
