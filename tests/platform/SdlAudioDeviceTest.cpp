#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "platform/SdlAudioDevice.h"
#include "support/StepUntil.h"
#include "support/TempFolder.h"

namespace {

using engine::AudioClip;
using engine::AudioMixer;

// SDL's "disk" driver plays into a file instead of a sound card, so the test can hear what was played.
class SdlAudioDeviceTest : public testing::Test {
  protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", output_.c_str(), 1);
        setenv("SDL_DISKAUDIODELAY", "1", 1);  // milliseconds per buffer: drain quickly
    }
    void TearDown() override { unsetenv("SDL_AUDIODRIVER"); }

    // Reads the file as bare floats without a header and trims the result to what fread delivered.
    std::vector<float> Played() const {
        std::vector<float> samples(std::filesystem::file_size(output_) / sizeof(float));
        FILE* f = std::fopen(output_.c_str(), "rb");
        if (!f) return {};
        size_t read = std::fread(samples.data(), sizeof(float), samples.size(), f);
        std::fclose(f);
        samples.resize(read);
        return samples;
    }

    testing_support::TempFolder folder_;
    const std::filesystem::path output_ = folder_.Path() / "played.raw";
};

TEST_F(SdlAudioDeviceTest, TheSoundCardGetsTheMixInOrder) {
    std::string error;
    auto device = engine::SdlAudioDevice::Open(48000, error, 0.02);
    if (!device) GTEST_SKIP() << "SDL has no disk audio driver here: " << error;
    AudioMixer mixer(device->SampleRate());
    // A rising ramp of 0.1 s below the limiter's knee: every sample differs from silence and from its
    // neighbours.
    std::vector<float> ramp(4800);
    for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = 0.1f + 0.6f * static_cast<float>(i) / ramp.size();
    auto voice = mixer.CreateVoice();
    voice->main.clip = std::make_shared<AudioClip>("ramp", 48000, 1, ramp);
    voice->Start(0);
    // The device plays on its own thread: frames until the voice ends, bounded by wall time.
    const auto frame = [&] {
        device->Pump(mixer, 1.0 / 60);
        EXPECT_LE(device->QueuedFrames(), 960u + 1024u);
        std::this_thread::sleep_for(std::chrono::milliseconds(4));
    };
    EXPECT_TRUE(testing_support::StepUntil(frame, [&] { return !voice->playing; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    device.reset();

    std::vector<float> left;
    std::vector<float> played = Played();
    for (size_t i = 0; i + 1 < played.size(); i += 2)
        if (played[i] != 0.0f) {
            left.push_back(played[i]);
            EXPECT_EQ(played[i], played[i + 1]);  // mono reaches both sides
        }
    ASSERT_EQ(left.size(), ramp.size());
    for (size_t i = 0; i < ramp.size(); ++i) ASSERT_FLOAT_EQ(left[i], ramp[i]) << "sample " << i;
}

}  // namespace
