/*
 * Callers name a clip or hand one over, and PlayEffect gives back an int id by which they later
 * stop, pause, resume or query that effect. Each tracked effect is a PlayingEffectInfo in a map
 * keyed by id, pairing an audio source with its start time and pool flag. The music source, the
 * map and the id counter belong to the component instance, while the mute flags, the last music
 * name and the mute delegate are static and do not go away with it.
 */
#pragma once
// The non-positional sound player: one background-music channel (which also carries one-shots),
// tracked effects addressed by effect id, and the three persisted mute switches. Every operation
// is static and works on the one live player; without one they do nothing.
#include <map>
#include <optional>
#include <string>

#include "engine/Component.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "ui/core/Delegates.h"

class WJSound2D : public engine::Component {
  public:
    static constexpr int EFFECT_SOURCE_POOL_SIZE = 2;
    static constexpr float EFFECT_MIN_PLAY_TIME = 0.1f;

    class PlayingEffectInfo {
      public:
        PlayingEffectInfo() = default;
        PlayingEffectInfo(engine::Ref<engine::AudioSource> source, float startTime, bool isInPool,
                          int effectId)
            : Source(std::move(source)), StartTime(startTime), IsInPool(isInPool), KeyEffectId(effectId) {}

        engine::Ref<engine::AudioSource> Source;
        // Compare this only with readings of the same real-time clock; scaled game time drifts
        // from it whenever the time scale is not 1.
        float StartTime = 0;  // real time since start when its current effect began
        bool IsInPool = false;
        int KeyEffectId = 0;
        bool IsPause = false;
    };

    using OnMuteDelegate = Multicast<void(bool isMute)>;

    static std::string audioClipPathPrefix;
    // Handlers receive one bool and no hint which of the three switches changed, so ask the
    // getters for that.
    static OnMuteDelegate OnMuteCallback;
    static engine::Ref<WJSound2D> s_instance;
    static std::string s_lastPlayingBgMusicName;
    static bool muteSoundEffect, muteSoundEffectGetted;
    static bool muteBackground, muteBackgroundGetted;

    WJSound2D();
    void Awake() override;
    void Start() override;

    // --- background music ---
    static void PlayBackgroundMusic(const std::string& audioClip, float volume);
    static void PlayBackgroundMusic(const engine::ClipPtr& audioClip, float volume);
    static void PauseBackgroundMusic();
    static void ResumeBackgroundMusic();

    // --- effects ---
    static int PlayEffect(const std::string& audioClip, bool loop, float volume, float delay);
    static int PlayEffect(const engine::ClipPtr& audioClip, bool loop, float volume, float delay);
    // No id comes back, so a one-shot cannot be stopped, paused or queried on its own.
    static void PlayEffectOneShot(const std::string& audioClip, float volume);
    static void PlayEffectOneShot(const engine::ClipPtr& audioClip, float volume);
    static void StopEffect(int effectId);
    static void StopAllEffect();
    static void StopAllEffectExcept(int effectId);
    static bool IsPlaying(int effectId);
    static void PauseEffect(int effectId);
    static void ResumeEffect(int effectId);
    // The result is a copy: setting IsPause on it leaves the tracked entry as it was.
    static std::optional<PlayingEffectInfo> FindEffect(int effectId);

    // --- switches ---
    static bool Mute();
    static void SetMute(bool mute);
    static bool MuteSoundEffect();
    static void SetMuteSoundEffect(bool mute);
    static bool MuteBackground();
    static void SetMuteBackground(bool mute);

    static void RemoveAudioListener();
    static void CreateAudioListener();

    static constexpr const char* kMuteKey = "isSound2DMute";
    static constexpr const char* kMuteBackgroundKey = "isSound2DMuteBackground";
    static constexpr const char* kMuteSoundEffectKey = "isSound2DMuteSoundEffect";

  private:
    static WJSound2D* Live();
    static PlayingEffectInfo* TrackedEntry(int effectId);
    static engine::ClipPtr LoadClip(const std::string& name);

    int StartEffect(const engine::ClipPtr& clip, bool loop, float volume, float delay);
    // The entry comes back by value, so what the caller sets on it reaches m_allEffectDict only
    // once it is filed there.
    PlayingEffectInfo TakeReusableOrNewEntry(float now);
    bool IsIdleLongEnough(const PlayingEffectInfo& info, float now) const;
    // Stops one entry; a non-pool entry also needs Discard.
    static void Silence(PlayingEffectInfo& info);
    void Discard(int effectId);
    // Has no body here, so its callers must sit in a source file that also defines it.
    template <class Pick>
    void StopEffectsWhere(Pick pick);
    void CheckEffectAudioSource();

    engine::Ref<engine::AudioListener> m_audioListener;
    engine::Ref<engine::AudioSource> m_bgAudioSource;
    // As ids only grow, an id kept after its effect ended cannot come to name a newer one.
    int m_lastEffectId = 1024;
    std::map<int, PlayingEffectInfo> m_allEffectDict;  // ids only grow, so this is the order of filing
};
