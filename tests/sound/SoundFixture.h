#pragma once
// A headless engine with a sound player on a root object, a fresh preference store, and a
// resources root holding short generated clips. Every static of the sound classes starts clean.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/EngineFixture.h"
#include "engine/Resources.h"
#include "engine/audio/AudioDecoding.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/data/Paths.h"
#include "engine/data/Prefs.h"
#include "sound/Common.h"
#include "sound/WJSound2D.h"
#include "support/TempFolder.h"
#include "ui/SettingReader.h"

namespace soundtest {

constexpr float kFrame = 1.0f / 60;

class SoundTest : public enginetest::EngineTest {
  protected:
    SoundTest() {
        engine::Paths::SetPersistentDataPath(data_.Path() / "data");
        engine::Prefs::Close();
        engine::Resources::SetRoot(resources_.Path());
        auto setting = std::make_shared<SettingAsset>();
        engine::Resources::RegisterAsset<SettingAsset>("SettingAsset", setting);
        // The reader keeps the first asset it loaded for the process; give it this test's language.
        SettingReader::ScriptableObject()->Language = SystemLanguage::English;
        ResetStatics();
        auto device = std::make_unique<engine::NullAudioDevice>(engine::AudioSystem::kSampleRate);
        device_ = device.get();
        device_->SetCapturing(true);
        engine::AudioSystem::Current().SetDevice(std::move(device));
    }
    ~SoundTest() override {
        engine::Prefs::Close();
        engine::Paths::ResetOverrides();
    }

    static void ResetStatics() {
        WJSound2D::s_lastPlayingBgMusicName.clear();
        WJSound2D::muteSoundEffect = WJSound2D::muteSoundEffectGetted = false;
        WJSound2D::muteBackground = WJSound2D::muteBackgroundGetted = false;
        WJSound2D::OnMuteCallback.Clear();
        WJSound2D::audioClipPathPrefix = "Audio/";
        Common::s_soundIds.clear();
        Common::s_localization_audio_path.reset();
        Common::ClearIntervalSoundTimeDictionary();
        Common::ClearSoundOrderDictionary();
    }

    // Writes "<resources>/<path>.wav": stretches of constant level, one after the other.
    void AddClip(const std::string& path, const std::vector<std::pair<double, float>>& stretches) {
        std::vector<float> samples;
        for (auto [seconds, level] : stretches)
            samples.insert(samples.end(), static_cast<size_t>(seconds * engine::AudioSystem::kSampleRate),
                           level);
        engine::AudioClip clip(path, engine::AudioSystem::kSampleRate, 1, std::move(samples));
        const std::vector<uint8_t> bytes = engine::EncodeWav16(clip);
        const std::filesystem::path file = resources_.Path() / (path + ".wav");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    void AddClip(const std::string& path, double seconds, float level = 0.25f) {
        AddClip(path, {{seconds, level}});
    }

    // The player on a root object, past its first frame.
    WJSound2D* CreatePlayer() {
        player_ = engine::SceneObject::Create("ApplicationScene");
        auto* sound = player_->AddComponent<WJSound2D>();
        engine.Step(kFrame);
        return sound;
    }

    void Wait(float seconds) {
        for (float waited = 0; waited < seconds - 1e-4f; waited += kFrame) engine.Step(kFrame);
    }

    // Loudest sample the next frame puts out.
    float LoudestOfNextFrame() {
        device_->TakeCaptured();
        engine.Step(kFrame);
        float loudest = 0;
        for (float s : device_->TakeCaptured()) loudest = std::max(loudest, std::abs(s));
        return loudest;
    }

    size_t SourceCount() const { return player_->GetComponents<engine::AudioSource>().size(); }

    testing_support::TempFolder data_;
    testing_support::TempFolder resources_;
    engine::NullAudioDevice* device_ = nullptr;
    engine::SceneObject* player_ = nullptr;
};

}  // namespace soundtest
