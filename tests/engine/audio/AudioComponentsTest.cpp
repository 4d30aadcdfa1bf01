/*
 * Drives audio sources and a listener through whole engine frames and judges them by the samples
 * that reach a capturing device without hardware. The fixture sets up one listener, one source and
 * the device, and the tests change settings, step a frame and read one sample of its output. Clips
 * of a constant level make the expected value a plain product of gains. Play lengths are counted
 * in frames of a sixtieth of a second, and the last test turns to clips loaded from files.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/EngineFixture.h"
#include "engine/Resources.h"
#include "engine/audio/AudioDecoding.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioDevice.h"
#include "support/TempFolder.h"

namespace {

using engine::AudioClip;
using engine::AudioListener;
using engine::AudioSource;
using engine::AudioSystem;
using engine::ClipPtr;
using engine::SceneObject;

constexpr float kFrame = 1.0f / 60;

// A mono clip holding one level throughout, so one sample of the output shows the total gain.
// Rounding to the nearest frame keeps a product just below a whole number from losing a frame.
ClipPtr Constant(double seconds, float level = 0.5f) {
    const auto frames = static_cast<size_t>(std::lround(seconds * AudioSystem::kSampleRate));
    return std::make_shared<AudioClip>("constant", AudioSystem::kSampleRate, 1,
                                       std::vector<float>(frames, level));
}

class AudioComponentsTest : public enginetest::EngineTest {
  protected:
    AudioComponentsTest() {
        auto device = std::make_unique<engine::NullAudioDevice>(AudioSystem::kSampleRate);
        // The raw pointer has to be taken before the move below gives the device away; it is good
        // only as long as the audio system keeps this device.
        device_ = device.get();
        device_->SetCapturing(true);
        AudioSystem::Current().SetDevice(std::move(device));
        ears_ = SceneObject::Create("Ears");
        ears_->AddComponent<AudioListener>();
        speaker_ = SceneObject::Create("Speaker");
        source_ = speaker_->AddComponent<AudioSource>();
    }

    // Frames until the source stops playing (at most `limit`).
    int FramesWhilePlaying(int limit = 600) {
        // The limit ends the count for a source that never stops, such as a looping one; 600
        // frames are 10 seconds.
        int frames = 0;
        while (source_->isPlaying() && frames < limit) {
            engine.Step(kFrame);
            ++frames;
        }
        return frames;
    }

    // The left channel of one frame's output.
    float LevelOfNextFrame() {
        // Throws away what earlier frames left behind, so only the frame stepped next is measured.
        device_->TakeCaptured();
        engine.Step(kFrame);
        std::vector<float> out = device_->TakeCaptured();
        // Reads from the middle of the block. Clearing the lowest bit makes the index even, which
        // is the left channel of interleaved stereo: 1602 samples give 801, then 800. No output
        // counts as silence.
        return out.empty() ? 0.0f : out[out.size() / 2 & ~size_t{1}];
    }

    engine::NullAudioDevice* device_ = nullptr;
    SceneObject* ears_ = nullptr;
    SceneObject* speaker_ = nullptr;
    AudioSource* source_ = nullptr;
};

TEST_F(AudioComponentsTest, AClipPlaysExactlyAsLongAsItLastsAndNeverStartsOnItsOwn) {
    source_->SetClip(Constant(0.5));
    engine.Step(kFrame);
    EXPECT_FALSE(source_->isPlaying());
    source_->Play();
    EXPECT_TRUE(source_->isPlaying());
    // Half a second at 60 frames a second is 30 steps.
    EXPECT_EQ(FramesWhilePlaying(), 30);
}

TEST_F(AudioComponentsTest, DelayAndPauseLengthenThePlayAndLoopsGoOnUntilStopped) {
    source_->SetClip(Constant(0.5));
    source_->PlayDelayed(0.25f);
    EXPECT_FLOAT_EQ(LevelOfNextFrame(), 0.0f);  // still waiting, yet playing
    EXPECT_TRUE(source_->isPlaying());
    for (int i = 0; i < 20; ++i) engine.Step(kFrame);
    source_->Pause();
    EXPECT_FALSE(source_->isPlaying());
    for (int i = 0; i < 60; ++i) engine.Step(kFrame);
    source_->UnPause();
    // The delay takes 15 frames and the clip 30. Before the pause 21 went by, one in
    // LevelOfNextFrame and 20 in the loop; the 60 paused frames use up nothing.
    EXPECT_EQ(FramesWhilePlaying(), 45 - 21);

    source_->SetLoop(true);
    source_->Play();
    // Two seconds, four times the clip's length, so a source that did not loop would have ended.
    for (int i = 0; i < 120; ++i) engine.Step(kFrame);
    EXPECT_TRUE(source_->isPlaying());
    source_->Stop();
    EXPECT_FALSE(source_->isPlaying());
    EXPECT_FLOAT_EQ(LevelOfNextFrame(), 0.0f);
}

TEST_F(AudioComponentsTest, VolumeMuteListenerVolumeAndTheListenerItselfShapeWhatIsHeard) {
    source_->SetClip(Constant(10, 0.8f));
    source_->SetVolume(0.5f);
    source_->Play();
    EXPECT_NEAR(LevelOfNextFrame(), 0.4f, 1e-6);
    AudioListener::SetVolume(0.5f);
    // Clip level, source volume and listener volume multiply: 0.8 * 0.5 * 0.5.
    EXPECT_NEAR(LevelOfNextFrame(), 0.2f, 1e-6);
    source_->SetMute(true);
    EXPECT_FLOAT_EQ(LevelOfNextFrame(), 0.0f);
    EXPECT_TRUE(source_->isPlaying());
    source_->SetMute(false);
    engine::Object::Destroy(ears_->GetComponent<AudioListener>());
    // One frame goes by unmeasured, so that the listener's removal has taken effect before the
    // level is read.
    engine.Step(kFrame);
    EXPECT_FLOAT_EQ(LevelOfNextFrame(), 0.0f);  // nobody listens
    ears_->AddComponent<AudioListener>();
    // The listener volume is set on the class and not on an instance, so the new listener still
    // hears 0.2.
    EXPECT_NEAR(LevelOfNextFrame(), 0.2f, 1e-6);
}

TEST_F(AudioComponentsTest, OneShotsMixOverTheClipAtTheSourceVolume) {
    source_->SetClip(Constant(10, 0.2f));
    source_->SetVolume(0.5f);
    source_->Play();
    source_->PlayOneShot(Constant(0.05, 0.4f), 0.5f);
    // The one-shot has its own scale, 0.4 * 0.5, and is added to the clip's 0.2 before the source
    // volume halves the sum.
    EXPECT_NEAR(LevelOfNextFrame(), (0.2f + 0.2f) * 0.5f, 1e-6);
    // The one-shot lasts three frames; after these six in all it has ended and only the clip's 0.2
    // * 0.5 is left.
    for (int i = 0; i < 5; ++i) engine.Step(kFrame);
    EXPECT_NEAR(LevelOfNextFrame(), 0.1f, 1e-6);
}

TEST_F(AudioComponentsTest, PositionalSourcesRollOffLinearlyBetweenTheirDistances) {
    source_->SetRolloffMode(engine::AudioRolloff::Linear);
    source_->SetMinDistance(2);
    source_->SetMaxDistance(10);
    // Pairs of distance and gain. Between the two limits the gain is (max - distance) / (max -
    // min): at 6 it is (10 - 6) / 8 = 0.5, at 8 it is 0.25.
    const std::pair<float, float> cases[] = {{0, 1}, {2, 1}, {6, 0.5f}, {8, 0.25f}, {10, 0}, {50, 0}};
    for (auto [distance, gain] : cases) EXPECT_FLOAT_EQ(source_->DistanceGain(distance), gain) << distance;

    source_->SetClip(Constant(10, 0.6f));
    source_->Play();
    speaker_->transform().SetPosition({0, 6, 0});
    EXPECT_NEAR(LevelOfNextFrame(), 0.3f, 1e-6);
    ears_->transform().SetPosition({0, 14, 0});
    // The distance is taken between source and listener: from 6 to 14 it is 8, so the gain is 0.25
    // and the level 0.6 * 0.25.
    EXPECT_NEAR(LevelOfNextFrame(), 0.15f, 1e-6);
    source_->SetRolloffMode(engine::AudioRolloff::None);
    EXPECT_NEAR(LevelOfNextFrame(), 0.6f, 1e-6);
}

TEST_F(AudioComponentsTest, SourcesFallSilentWithTheirObjectAndClonesDoNotPlay) {
    source_->SetClip(Constant(10));
    source_->SetLoop(true);
    source_->SetVolume(0.3f);
    source_->Play();
    SceneObject* copy = engine::Resources::Instantiate(*speaker_);
    AudioSource* cloned = copy->GetComponent<AudioSource>();
    ASSERT_NE(cloned, nullptr);
    // A clone takes over the settings but not the playback, even though its original is playing at
    // that moment.
    EXPECT_FALSE(cloned->isPlaying());
    EXPECT_TRUE(cloned->loop());
    EXPECT_FLOAT_EQ(cloned->volume(), 0.3f);
    // The clip is shared between the two sources, as the equal pointers show.
    EXPECT_EQ(cloned->clip(), source_->clip());

    speaker_->SetActive(false);
    EXPECT_FALSE(source_->isPlaying());
    cloned->Play();
    engine::Object::DestroyNow(copy);
    // One source is inactive and the other was destroyed in mid-play; neither may leave sound
    // behind in the mix.
    EXPECT_FLOAT_EQ(LevelOfNextFrame(), 0.0f);
}

TEST_F(AudioComponentsTest, ClipsLoadFromTheResourcesByPathWithoutExtension) {
    testing_support::TempFolder folder;
    const std::filesystem::path& root = folder.Path();
    std::filesystem::create_directories(root / "Audio");
    const std::vector<uint8_t> wav = engine::EncodeWav16(*Constant(0.1));
    std::ofstream(root / "Audio" / "blip.wav", std::ios::binary)
        .write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
    std::filesystem::copy_file(std::string(ZORBLY_SOURCE_DIR) + "/tests/engine/audio/data/two_tones.ogg",
                               root / "Audio" / "tones.ogg");
    std::ofstream(root / "Audio" / "broken.wav") << "not a sound";
    // Begins with the marker of an Ogg page, so it fails later than a file with a wrong start
    // would, yet must still end in a warning and a null clip.
    std::ofstream(root / "Audio" / "broken_music.ogg") << "OggS but nothing more";
    engine::Resources::SetRoot(root);

    ClipPtr blip = AudioSystem::LoadClip("Audio/blip");
    ASSERT_TRUE(blip);
    EXPECT_NEAR(blip->Length(), 0.1, 1e-6);
    ASSERT_TRUE(AudioSystem::LoadClip("Audio/tones"));
    EXPECT_EQ(AudioSystem::LoadClip("Audio/tones")->Channels(), 2);
    EXPECT_FALSE(AudioSystem::LoadClip("Audio/missing"));
    EXPECT_FALSE(AudioSystem::LoadClip("Audio/broken"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "not a RIFF/WAVE file"));
    EXPECT_FALSE(AudioSystem::LoadClip("Audio/broken_music"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "broken_music.ogg: not an Ogg Vorbis stream"));
}

}  // namespace
