/*
 * Checks the mixer by rendering short hand-made clips and comparing the interleaved stereo samples
 * with values worked out by hand. A test takes a voice from the mixer, gives it a clip, starts it
 * and then pulls blocks of frames. Rendering moves the voices on, so a second block continues
 * where the first one stopped, and several tests depend on that. The last test lets a device turn
 * elapsed time into frames instead of asking for a frame count.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/NullAudioDevice.h"

namespace {

using engine::AudioClip;
using engine::AudioMixer;
using engine::AudioVoice;
using engine::ClipPtr;

ClipPtr Clip(int rate, int channels, std::vector<float> samples) {
    return std::make_shared<AudioClip>("clip", rate, channels, std::move(samples));
}

std::vector<float> Render(AudioMixer& mixer, size_t frames) {
    std::vector<float> out(frames * 2);
    mixer.Render(out);
    return out;
}

// The left channel of interleaved stereo output holds `expected`, frame by frame.
void ExpectLeft(const std::vector<float>& out, std::initializer_list<float> expected) {
    // Leaves only this helper, not the calling test, but keeps the loop from reading past a short
    // block.
    ASSERT_GE(out.size(), 2 * expected.size());
    size_t frame = 0;
    // The index already advanced the frame, so the message subtracts one to name the frame just
    // compared.
    for (float level : expected) EXPECT_NEAR(out[2 * frame++], level, 1e-6) << "frame " << frame - 1;
}

void Play(AudioVoice& voice, ClipPtr clip, double delay = 0) {
    voice.main.clip = std::move(clip);
    voice.Start(delay);
}

TEST(AudioMixerTest, TwoClipsMixToTheirSumScaledByTheirVolumes) {
    AudioMixer mixer(8000);
    auto monoVoice = mixer.CreateVoice();
    auto stereoVoice = mixer.CreateVoice();
    AudioVoice& mono = *monoVoice;
    AudioVoice& stereo = *stereoVoice;
    Play(mono, Clip(8000, 1, {0.1f, 0.2f, 0.3f, -0.4f}));
    Play(stereo, Clip(8000, 2, {0.05f, -0.05f, 0.1f, -0.1f, 0.15f, -0.15f, 0.2f, -0.2f}));
    mono.volume = 0.5f;
    mixer.SetMasterVolume(0.8f);
    std::vector<float> out = Render(mixer, 6);
    // Each entry is the mono part plus the stereo part. The mono clip goes to both sides at 0.5 *
    // 0.8 = 0.4, so 0.1 gives 0.04; the stereo clip has only the master volume, so 0.05 gives 0.04
    // on the left and -0.05 gives -0.04 on the right. Both clips last four frames, so the last two
    // of the six are silent.
    const float expected[] = {0.04f + 0.04f,
                              0.04f - 0.04f,
                              0.08f + 0.08f,
                              0.08f - 0.08f,
                              0.12f + 0.12f,
                              0.12f - 0.12f,
                              -0.16f + 0.16f,
                              -0.16f - 0.16f,
                              0,
                              0,
                              0,
                              0};
    for (size_t i = 0; i < out.size(); ++i) EXPECT_NEAR(out[i], expected[i], 1e-6) << "sample " << i;
    EXPECT_FALSE(mono.playing);
    EXPECT_FALSE(stereo.playing);
}

TEST(AudioMixerTest, LoudSumsAreClampedNotWrapped) {
    AudioMixer mixer(8000);
    std::vector<std::shared_ptr<AudioVoice>> voices;
    for (int i = 0; i < 3; ++i) {
        voices.push_back(mixer.CreateVoice());
        Play(*voices.back(), Clip(8000, 2, {0.9f, -0.9f, 0.5f, -0.2f}));
    }
    std::vector<float> out = Render(mixer, 2);
    // The first frame sums to 2.7 and -2.7 and is cut to the limits; in the second, 1.5 is cut to
    // 1 while -0.6 is in range and stays.
    EXPECT_EQ(out, (std::vector<float>{1.0f, -1.0f, 1.0f, -0.6f}));
}

TEST(AudioMixerTest, ResamplesToTheDeviceRateSoAClipLastsItsLength) {
    AudioMixer mixer(48000);
    auto held = mixer.CreateVoice();
    AudioVoice& voice = *held;
    Play(voice, Clip(24000, 1, {0.0f, 0.5f, 1.0f, 0.5f}));
    std::vector<float> out = Render(mixer, 8);
    // Each output frame advances half a clip frame, so 0.25 lies midway between 0.0 and 0.5. The
    // last frame is at position 3.5, where no next sample exists to blend with, and holds 0.5.
    ExpectLeft(out, {0.0f, 0.25f, 0.5f, 0.75f, 1.0f, 0.75f, 0.5f, 0.5f});
    EXPECT_FALSE(voice.playing);

    // A 1 s clip at 44.1 kHz plays for exactly 48000 device frames.
    Play(voice, Clip(44100, 1, std::vector<float>(44100, 0.25f)));
    // A device frame advances 44100 / 48000 = 0.91875 clip frames, so 47999 of them reach about
    // 44099.08, still inside the clip.
    Render(mixer, 47999);
    EXPECT_TRUE(voice.playing);
    Render(mixer, 1);
    EXPECT_FALSE(voice.playing);
}

// One voice on a mixer at 8 kHz.
class OneVoiceMixTest : public testing::Test {
  protected:
    // The order of these members matters: the voice comes from the mixer, and the reference is
    // bound to what the pointer holds.
    AudioMixer mixer{8000};
    std::shared_ptr<AudioVoice> held = mixer.CreateVoice();
    AudioVoice& voice = *held;
};

TEST_F(OneVoiceMixTest, LoopingClipsWrapWithoutAGap) {
    voice.loop = true;
    Play(voice, Clip(8000, 1, {0.1f, 0.2f, 0.3f}));
    std::vector<float> out = Render(mixer, 4);
    out = Render(mixer, 4);  // the second block starts mid-loop
    // The first block played 0.1, 0.2, 0.3, 0.1, so this one goes on with 0.2.
    ExpectLeft(out, {0.2f, 0.3f, 0.1f, 0.2f});
    EXPECT_TRUE(voice.playing);
}

TEST_F(OneVoiceMixTest, OneShotsMixOverTheMusicAndEndOnTheirOwn) {
    voice.loop = true;
    voice.volume = 0.5f;
    Play(voice, Clip(8000, 1, {0.2f}));
    voice.AddOneShot(Clip(8000, 1, {0.4f, 0.4f}), 0.5f);
    std::vector<float> out = Render(mixer, 4);
    ExpectLeft(out, {0.2f, 0.2f, 0.1f, 0.1f});  // (0.2 + 0.4 * 0.5) * 0.5, then music only
    EXPECT_TRUE(voice.oneShots.empty());
    EXPECT_TRUE(voice.playing);

    voice.AddOneShot(Clip(8000, 1, {0.4f}), 1.0f);
    voice.mute = true;  // muting the source silences its one-shots too
    out = Render(mixer, 2);
    EXPECT_EQ(out, std::vector<float>(4, 0.0f));
}

TEST_F(OneVoiceMixTest, DelayPauseAndMuteKeepTheirPlaceInTheClip) {
    // The delay is two frames at 8000 Hz, so the third frame is the first to carry the clip.
    Play(voice, Clip(8000, 1, {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f}), 2.0 / 8000);
    std::vector<float> out = Render(mixer, 3);
    EXPECT_NEAR(out[0], 0.0f, 1e-6);
    EXPECT_NEAR(out[2], 0.0f, 1e-6);
    EXPECT_NEAR(out[4], 0.1f, 1e-6);
    EXPECT_TRUE(voice.playing);

    voice.paused = true;
    // Pausing holds the position, so 0.2 is still next after five silent frames; muting, below,
    // lets the clip run on.
    EXPECT_EQ(Render(mixer, 5), std::vector<float>(10, 0.0f));
    voice.paused = false;
    voice.mute = true;
    Render(mixer, 2);  // 0.2 and 0.3 go by unheard
    voice.mute = false;
    out = Render(mixer, 1);
    EXPECT_NEAR(out[0], 0.4f, 1e-6);
}

TEST(AudioMixerTest, VoicesNobodyHoldsAreNoLongerMixed) {
    AudioMixer mixer(8000);
    auto voice = mixer.CreateVoice();
    Play(*voice, Clip(8000, 1, {0.5f, 0.5f}));
    // This was the only owner, so the mixer must not keep the voice alive by itself, even with its
    // clip unplayed.
    voice.reset();
    EXPECT_EQ(mixer.VoiceCount(), 0u);
    EXPECT_EQ(Render(mixer, 2), std::vector<float>(4, 0.0f));
}

TEST(NullAudioDeviceTest, RendersExactlyTheFramesTheElapsedTimeCovers) {
    AudioMixer mixer(48000);
    engine::NullAudioDevice device(48000);
    device.SetCapturing(true);
    auto held = mixer.CreateVoice();
    AudioVoice& voice = *held;
    Play(voice, Clip(48000, 1, std::vector<float>(24000, 0.5f)));  // half a second
    // A pump covers 48000 / 60 = 800 frames, so 29 of them play 23200 of the clip's 24000 frames
    // and the thirtieth ends it.
    for (int frame = 0; frame < 29; ++frame) device.Pump(mixer, 1.0 / 60);
    EXPECT_TRUE(voice.playing);
    device.Pump(mixer, 1.0 / 60);
    EXPECT_FALSE(voice.playing);
    for (int frame = 30; frame < 60; ++frame) device.Pump(mixer, 1.0 / 60);
    std::vector<float> captured = device.TakeCaptured();
    ASSERT_EQ(captured.size(), 2u * 48000);
    // Left samples of the clip's last frame and of the first frame after it.
    EXPECT_FLOAT_EQ(captured[2 * 23999], 0.5f);
    EXPECT_FLOAT_EQ(captured[2 * 24000], 0.0f);
}

}  // namespace
