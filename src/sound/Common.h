#pragma once
// The keyed sound-effect service: the game names sounds by key ("Common:popup"); this looks the
// key up in the sound table, applies the row's play rules, loads the clip (language folder first)
// and plays it on the sound player, remembering the last effect id per key.
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <unordered_map>

#include "sound/SoundTemplate.h"
#include "sound/WJSound2D.h"

namespace engine {
class ParticleEffect;
class SceneObject;
}  // namespace engine

class Common {
  public:
    Common() = delete;

    static std::unordered_map<std::string, int32_t> s_soundIds;
    static std::string s_default_audio_path;
    static std::optional<std::string> s_localization_audio_path;
    static std::unordered_map<std::string, float> mSoundLastPlayTime;
    static std::unordered_map<std::string, int32_t> mSoundOrder;
    // Every random choice of the service comes from here, so a seeded run repeats itself.
    static std::mt19937 s_random;

    static int PlaySoundEffect(const std::string& soundKey);
    // Plays when a draw r of 0..99 gives r / 100 <= probability.
    static int PlaySoundEffect(const std::string& soundKey, float probability);
    // `st` may be null: the row is then looked up by key.
    static int PlaySoundEffect(const std::string& soundKey, float delay, bool isLoop, float volume,
                               bool bOneShot, const SoundTemplate* st);
    static void PlaySoundEffectOneShot(const std::string& soundKey);
    // At most one play per `interval` seconds of real time.
    static int PlaySoundEffectByInterval(const std::string& soundKey, float interval);
    static int PlaySoundEffectByInterval(const std::string& soundKey, float interval, float delay,
                                         bool isLoop, float volume);

    static void StopSoundEffect(const std::string& soundKey);
    static void StopSoundEffect(int soundId);
    static void StopSoundEffectExcept(const std::string& soundKey);
    static bool IsPlaySoundEffect(const std::string& soundKey);
    static bool IsPlaySoundEffect(int soundId);
    static void PauseEffect(const std::string& soundKey);
    static void PauseEffect(int soundId);
    static void ResumeEffect(const std::string& soundKey);
    static void ResumeEffect(int soundId);
    static std::optional<WJSound2D::PlayingEffectInfo> FindSoundEffect(const std::string& soundKey);

    static void ClearIntervalSoundTimeDictionary() { mSoundLastPlayTime.clear(); }
    static void ClearSoundOrderDictionary() { mSoundOrder.clear(); }

    static void PlayBackground(const std::string& key);

    // Positional play on `go`'s audio source number `audioSourceIndex` (a new source when there is
    // none at that index), bypassing the sound player.
    static void PlaySoundEffect3D(engine::SceneObject* go, const std::string& soundKey, bool isloop,
                                  float minDis, float maxDis, float volume, float delay,
                                  int audioSourceIndex);
    // The row's loop, volume and delay, heard from 1 to 500 units away.
    static void PlaySoundEffect3D(engine::SceneObject* go, const std::string& soundKey, int audioSourceIndex);
    // Every source on `go` for index -1, else the one at that index.
    static void StopSoundEffect3D(engine::SceneObject* go, int audioSourceIndex);

    // Plays the key now and again every `interval` seconds until stopped.
    static void PlaySoundEffectByLoopInterval(const std::string& soundKey, float interval);
    static void StopSoundEffectByLoopInterval(const std::string& soundKey);

    // Spawns the particle template at `name` below `parent` (or at the root) and returns its first
    // particle effect.
    static engine::ParticleEffect* ShowParticles(const std::string& name, engine::SceneObject* parent,
                                                 bool autoDestroy, bool isSoundEffect);

    static void ShowFirstTimeRate();

    static constexpr float kDefaultMinDistance3D = 1;
    static constexpr float kDefaultMaxDistance3D = 500;

  private:
    static std::optional<std::string> ChooseClipName(const std::string& soundKey, const SoundTemplate& row);
    static bool IsRefusedByMutex(const SoundTemplate& row);
    static engine::ClipPtr LoadLocalisedClip(const std::string& name);
    static std::string RandomCandidate(const std::string& names);
};
