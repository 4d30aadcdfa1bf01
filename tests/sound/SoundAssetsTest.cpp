#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/audio/AudioDecoding.h"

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

}  // namespace
