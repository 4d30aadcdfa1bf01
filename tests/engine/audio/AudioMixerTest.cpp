/*
 * Renders voices through the mixer and compares the samples with levels worked out by hand or by a
 * simpler second calculation. A voice comes from the mixer, gets a clip and is started; each
 * Render call moves it on and fills interleaved stereo, so tests can change volume, mute, pause or
 * clip between calls. The shared pointer a test holds is what keeps its voice in the mix. The last
 * test drives the mixer through a NullAudioDevice, which turns elapsed time into a number of
 * frames.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/MixKernels.h"
#include "engine/audio/NullAudioDevice.h"

namespace {

using engine::AudioClip;
using engine::AudioMixer;
using engine::AudioVoice;
using engine::ClipPtr;

ClipPtr Clip(int rate, int channels, std::vector<float> samples) {
    return std::make_shared<AudioClip>("clip", rate, channels, std::move(samples));
}

// Two floats per frame, as the output is stereo even for mono clips. The next call goes on where
// this one stopped.
std::vector<float> Render(AudioMixer& mixer, size_t frames) {
    std::vector<float> out(frames * 2);
    mixer.Render(out);
    return out;
}

// The left channel of interleaved stereo output holds `expected`, frame by frame.
void ExpectLeft(const std::vector<float>& out, std::initializer_list<float> expected) {
    // A failed assertion leaves only this helper, not the calling test, but it keeps the loop from
    // reading past the end.
    ASSERT_GE(out.size(), 2 * expected.size());
    size_t frame = 0;
    // The index has already moved on when a failure message is put together, hence the minus one.
    for (float level : expected) EXPECT_NEAR(out[2 * frame++], level, 1e-6) << "frame " << frame - 1;
}

// Sets the clip before starting the voice; the delay is in seconds.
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
    // Two frames more than the clips hold, to show that silence follows and both voices stop.
    std::vector<float> out = Render(mixer, 6);
    // The first frame has 0.1 * 0.5 * 0.8 = 0.04 from the mono clip on both sides and 0.05 * 0.8 =
    // 0.04 from the stereo clip, negative on the right.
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

TEST(AudioMixerTest, LoudSumsBendBelowFullScaleAndQuietOnesPassUnchanged) {
    AudioMixer mixer(8000);
    std::vector<std::shared_ptr<AudioVoice>> voices;
    for (int i = 0; i < 3; ++i) {
        voices.push_back(mixer.CreateVoice());
        Play(*voices.back(), Clip(8000, 2, {0.9f, -0.9f, 0.5f, -0.2f, 0.3f, 0.25f}));
    }
    std::vector<float> out = Render(mixer, 3);  // sums 2.7, -2.7, 1.5, -0.6, 0.9, 0.75
    EXPECT_FLOAT_EQ(out[3], -0.6f);
    // Three times 0.25 lies exactly on the knee, the point up to which levels pass unbent.
    EXPECT_FLOAT_EQ(out[5], engine::mix::kLimiterKnee);
    EXPECT_FLOAT_EQ(out[1], -out[0]);
    // Louder stays louder, and nothing reaches full scale.
    EXPECT_LT(out[0], 1.0f);
    EXPECT_GT(out[0], out[2]);
    EXPECT_GT(out[2], out[4]);
    EXPECT_GT(out[4], out[5]);
    // 0.9 would fit below full scale, but it lies above the knee and so is already bent down.
    EXPECT_LT(out[4], 0.9f);
}

TEST(AudioMixerTest, ResamplesToTheDeviceRateSoAClipLastsItsLength) {
    AudioMixer mixer(48000);
    auto held = mixer.CreateVoice();
    AudioVoice& voice = *held;
    Play(voice, Clip(24000, 1, {0.0f, 0.25f, 0.5f, 0.25f}));
    std::vector<float> out = Render(mixer, 8);
    // At half the device rate each output frame advances half a clip frame, so every second value
    // is a midpoint, such as (0 + 0.25) / 2 = 0.125. The last clip frame has no successor and is
    // held, which gives 0.25 twice.
    ExpectLeft(out, {0.0f, 0.125f, 0.25f, 0.375f, 0.5f, 0.375f, 0.25f, 0.25f});
    EXPECT_FALSE(voice.playing);

    // A 1 s clip at 44.1 kHz plays for exactly 48000 device frames.
    Play(voice, Clip(44100, 1, std::vector<float>(44100, 0.25f)));
    Render(mixer, 47999);
    EXPECT_TRUE(voice.playing);
    Render(mixer, 1);
    EXPECT_FALSE(voice.playing);
}

// Long clips in blocks of odd sizes, against linear interpolation worked out per output frame:
// the blocked inner loops (same rate, slower and faster clips, mono and stereo) agree with it
// across block, clip-end and loop seams.
TEST(AudioMixerTest, LongClipsMatchLinearInterpolationAtEveryFrame) {
    struct Case {
        int clipRate, channels;
        bool loop;
    };
    const Case cases[] = {{48000, 1, false}, {48000, 2, true}, {44100, 1, true},
                          {44100, 2, false}, {22050, 2, true}, {96000, 1, false}};
    constexpr int kDeviceRate = 48000;
    constexpr int64_t kClipFrames = 3001;
    for (const Case& c : cases) {
        std::vector<float> samples(kClipFrames * c.channels);
        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] = 0.6f * std::sin(0.37f * static_cast<float>(i));
        AudioMixer mixer(kDeviceRate);
        auto voice = mixer.CreateVoice();
        voice->loop = c.loop;
        Play(*voice, Clip(c.clipRate, c.channels, samples));
        std::vector<float> out;
        // The blocks add up to 7413 frames. The clips that do not loop end after 3001, 3267 or
        // 1501 of them, each time in the middle of the 2048 block.
        for (size_t block : {1u, 333u, 1024u, 7u, 2048u, 4000u}) {
            std::vector<float> part = Render(mixer, block);
            out.insert(out.end(), part.begin(), part.end());
        }
        // Number of frames with sound, rounded up: at 44100 Hz the 3001 clip frames last 3266.4
        // device frames and so reach into frame 3267.
        const int64_t played = c.loop ? static_cast<int64_t>(out.size() / 2)
                                      : (kClipFrames * kDeviceRate + c.clipRate - 1) / c.clipRate;
        for (int64_t n = 0; n < static_cast<int64_t>(out.size() / 2); ++n) {
            // The position is kept as a whole number, so no rounding error builds up over a long
            // clip. Frame 3 at 44100 Hz gives 132300: clip frame 2 and a remainder of 36300, which
            // makes t about 0.756.
            const int64_t steps = n * c.clipRate;
            const int64_t i0 = steps / kDeviceRate % kClipFrames;
            // At the last clip frame a loop blends into the first one, while a clip that ends
            // repeats its last frame.
            const int64_t i1 = i0 + 1 < kClipFrames ? i0 + 1 : (c.loop ? 0 : i0);
            const float t = static_cast<float>(steps % kDeviceRate) / kDeviceRate;
            for (int channel = 0; channel < 2; ++channel) {
                // A mono clip feeds both output channels.
                const int from = c.channels == 2 ? channel : 0;
                const float expected = n < played ? samples[i0 * c.channels + from] * (1 - t) +
                                                        samples[i1 * c.channels + from] * t
                                                  : 0.0f;
                ASSERT_NEAR(out[2 * n + channel], expected, 2e-5)
                    << c.clipRate << " Hz, " << c.channels << " channels, frame " << n << ", channel "
                    << channel;
            }
        }
    }
}

// One voice on a mixer at 8 kHz.
class OneVoiceMixTest : public testing::Test {
  protected:
    // The order of these members matters: the mixer must exist before it creates the voice, and
    // the reference needs the pointer.
    AudioMixer mixer{8000};
    std::shared_ptr<AudioVoice> held = mixer.CreateVoice();
    AudioVoice& voice = *held;
};

TEST_F(OneVoiceMixTest, LoopingClipsWrapWithoutAGap) {
    voice.loop = true;
    Play(voice, Clip(8000, 1, {0.1f, 0.2f, 0.3f}));
    std::vector<float> out = Render(mixer, 4);
    out = Render(mixer, 4);  // the second block starts mid-loop
    // The first block played 0.1, 0.2, 0.3 and 0.1 again, so this one starts at the second clip
    // frame.
    ExpectLeft(out, {0.2f, 0.3f, 0.1f, 0.2f});
    EXPECT_TRUE(voice.playing);
}

TEST_F(OneVoiceMixTest, OneShotsMixOverTheMusicAndEndOnTheirOwn) {
    voice.loop = true;
    voice.volume = 0.5f;
    // A loop of a single frame serves as steady music at 0.2 * 0.5 = 0.1.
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
    // The delay is two frames long, so the first clip level arrives in the third frame, at index 4
    // of the stereo output.
    Play(voice, Clip(8000, 1, {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f}), 2.0 / 8000);
    std::vector<float> out = Render(mixer, 3);
    EXPECT_NEAR(out[0], 0.0f, 1e-6);
    EXPECT_NEAR(out[2], 0.0f, 1e-6);
    EXPECT_NEAR(out[4], 0.1f, 1e-6);
    EXPECT_TRUE(voice.playing);

    voice.paused = true;
    // A paused voice is silent and stands still, unlike a muted one, which keeps moving through
    // its clip.
    EXPECT_EQ(Render(mixer, 5), std::vector<float>(10, 0.0f));
    voice.paused = false;
    voice.mute = true;
    Render(mixer, 2);  // 0.2 and 0.3 go by unheard
    voice.mute = false;
    out = Render(mixer, 1);
    // 0.1 was heard before the pause and two more frames passed muted, so the fourth level is
    // next.
    EXPECT_NEAR(out[0], 0.4f, 1e-6);
}

TEST(AudioMixerTest, VoicesNobodyHoldsAreNoLongerMixed) {
    AudioMixer mixer(8000);
    auto voice = mixer.CreateVoice();
    Play(*voice, Clip(8000, 1, {0.5f, 0.5f}));
    voice.reset();
    // The mixer may not count as a holder itself, or the voice would go on playing with nobody
    // able to stop it.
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
    // A sixtieth of a second is 800 frames at 48 kHz: 29 pumps reach 23200 of the clip's 24000
    // frames, and the thirtieth finishes it.
    for (int frame = 0; frame < 29; ++frame) device.Pump(mixer, 1.0 / 60);
    EXPECT_TRUE(voice.playing);
    device.Pump(mixer, 1.0 / 60);
    EXPECT_FALSE(voice.playing);
    for (int frame = 30; frame < 60; ++frame) device.Pump(mixer, 1.0 / 60);
    std::vector<float> captured = device.TakeCaptured();
    // One second must give exactly 48000 stereo frames, so fractions lost in rounding 1/60 on each
    // pump would show here.
    ASSERT_EQ(captured.size(), 2u * 48000);
    // Frame 23999 is the clip's last and 24000 the first silent one; doubling the frame number
    // gives the left channel.
    EXPECT_FLOAT_EQ(captured[2 * 23999], 0.5f);
    EXPECT_FLOAT_EQ(captured[2 * 24000], 0.0f);
}

}  // namespace
