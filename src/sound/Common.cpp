/*
 * Resolves a sound key to a table row, a clip name and a clip, then starts it on WJSound2D, or on
 * an AudioSource for positional play. The tracked entry points end in the six-argument
 * PlaySoundEffect, which applies the row's play mode and mutex columns and stores the new effect
 * id. Stop, pause, resume and query by key go through that id, so they reach only the latest
 * tracked play of a key. The maps of ids, play times and order are static and shared by all
 * callers.
 */
#include "sound/Common.h"

#include <string_view>
#include <vector>

#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/data/Prefs.h"
#include "tween/Tweens.h"
#include "ui/SettingReader.h"

using engine::AudioSource;
using engine::ClipPtr;
using engine::Log;

std::unordered_map<std::string, int32_t> Common::s_soundIds;
std::string Common::s_default_audio_path = "Audio/";
std::optional<std::string> Common::s_localization_audio_path;
std::unordered_map<std::string, float> Common::mSoundLastPlayTime;
std::unordered_map<std::string, int32_t> Common::mSoundOrder;
std::mt19937 Common::s_random{std::random_device{}()};

namespace {

constexpr const char* kNotFoundKey = "not found SoundEffect key:";

// Every part between separators, empty ones included ("a::b" has three).
std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        size_t end = text.find(separator, start);
        // For the last part end is npos, and substr clamps the oversized length to the rest of the
        // text. There is at least one part even for empty text, so callers can divide by the
        // count.
        parts.emplace_back(text.substr(start, end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

std::optional<int> LastId(const std::string& soundKey) {
    auto it = Common::s_soundIds.find(soundKey);
    if (it == Common::s_soundIds.end()) return std::nullopt;
    return it->second;
}

}  // namespace

// --- the core play ---

int Common::PlaySoundEffect(const std::string& soundKey) {
    const SoundTemplate* row = SoundTemplate::Tem(soundKey);
    if (!row) {
        Log::Warning(kNotFoundKey + soundKey);
        return -1;
    }
    return PlaySoundEffect(soundKey, row->Delay, row->IsLoop, row->Volume, false, row);
}

int Common::PlaySoundEffect(const std::string& soundKey, float probability) {
    const int draw = std::uniform_int_distribution<int>(0, 99)(s_random);
    // With a probability of 0.25, draws 0 to 25 play and 26 to 99 return -1.
    if (static_cast<float>(draw) / 100.0f > probability) return -1;
    return PlaySoundEffect(soundKey);
}

// The order of steps matters. The name is picked first, so an "Order" row moves on even when the
// mutex then refuses the play. The refusal comes before the stops, so a refused sound silences
// nothing, while a clip that fails to load has already stopped the others.
int Common::PlaySoundEffect(const std::string& soundKey, float delay, bool isLoop, float volume,
                            bool bOneShot, const SoundTemplate* st) {
    if (!st) st = SoundTemplate::Tem(soundKey);
    if (!st) {
        Log::Warning(kNotFoundKey + soundKey);
        return -1;
    }
    std::optional<std::string> name = ChooseClipName(soundKey, *st);
    if (!name || name->empty()) {
        Log::Warning("没有指定的音效资源-播放失败:" + soundKey);
        return -1;
    }
    if (IsRefusedByMutex(*st)) {
        Log::Info("播放声音失败[被互斥掉了!]: " + soundKey);
        return -1;
    }
    for (const std::string& stopped : Split(st->MutexAndStopSoundID, ',')) StopSoundEffect(stopped);
    ClipPtr clip = LoadLocalisedClip(*name);
    if (!clip) return -1;
    // A one-shot has no id: -1 here does not mean failure, and stopping by key or the mutex check
    // cannot reach it.
    if (bOneShot) {
        WJSound2D::PlayEffectOneShot(clip, volume);
        return -1;
    }
    const int id = WJSound2D::PlayEffect(clip, isLoop, volume, delay);
    if (id == -1) return -1;
    s_soundIds[soundKey] = id;
    return id;
}

std::optional<std::string> Common::ChooseClipName(const std::string& soundKey, const SoundTemplate& row) {
    const std::vector<std::string> names = Split(row.Name, ':');
    const int count = static_cast<int>(names.size());
    if (row.PlayMode == "NoRepetitionRandom")
        return names[std::uniform_int_distribution<int>(0, count - 1)(s_random)];
    if (row.PlayMode == "Order") {
        // With three names the index runs 0, 1, 2 and then 3 % 3 = 0. A new key starts at 0
        // because operator[] inserts a zero.
        const int index = mSoundOrder[soundKey] % count;
        mSoundOrder[soundKey] = index + 1;
        return names[index];
    }
    return std::nullopt;
}

bool Common::IsRefusedByMutex(const SoundTemplate& row) {
    for (const std::string& other : Split(row.MutexSoundID, ','))
        if (IsPlaySoundEffect(other)) return true;
    return false;
}

ClipPtr Common::LoadLocalisedClip(const std::string& name) {
    // The language folder is fixed by the first play of the process.
    if (!s_localization_audio_path)
        s_localization_audio_path =
            "Audio/" + std::string(SystemLanguageName(SettingReader::Language())) + "/";
    // The language folder has its own "Audio/" literal, so changing s_default_audio_path moves
    // only the fallback.
    const std::string localised = *s_localization_audio_path + name;
    const std::string fallback = s_default_audio_path + name;
    if (ClipPtr clip = engine::AudioSystem::LoadClip(localised)) return clip;
    if (ClipPtr clip = engine::AudioSystem::LoadClip(fallback)) return clip;
    Log::Warning("未找到  Audio Clip :" + localised + " 和 " + fallback);
    return nullptr;
}

void Common::PlaySoundEffectOneShot(const std::string& soundKey) {
    const SoundTemplate* row = SoundTemplate::Tem(soundKey);
    if (!row) {
        Log::Warning(kNotFoundKey + soundKey);
        return;
    }
    PlaySoundEffect(soundKey, row->Delay, row->IsLoop, row->Volume, true, row);
}

int Common::PlaySoundEffectByInterval(const std::string& soundKey, float interval) {
    const SoundTemplate* row = SoundTemplate::Tem(soundKey);
    if (!row) {
        Log::Info(kNotFoundKey + soundKey);
        return -1;
    }
    return PlaySoundEffectByInterval(soundKey, interval, row->Delay, row->IsLoop, row->Volume);
}

int Common::PlaySoundEffectByInterval(const std::string& soundKey, float interval, float delay, bool isLoop,
                                      float volume) {
    const float now = engine::Time::realtimeSinceStartup();
    auto last = mSoundLastPlayTime.find(soundKey);
    // With a last play at 10 s and an interval of 2 s, a call at 12 s is still refused. The time
    // is stored before the play is tried, so a play that fails uses up the interval too.
    if (last != mSoundLastPlayTime.end() && now <= last->second + interval) return -1;
    mSoundLastPlayTime[soundKey] = now;
    return PlaySoundEffect(soundKey, delay, isLoop, volume, false, nullptr);
}

// --- tracked effects by key ---

void Common::StopSoundEffect(const std::string& soundKey) {
    if (auto id = LastId(soundKey)) WJSound2D::StopEffect(*id);
}

void Common::StopSoundEffect(int soundId) {
    WJSound2D::StopEffect(soundId);
}

void Common::StopSoundEffectExcept(const std::string& soundKey) {
    // Without an id for the key there is nothing to spare, so every effect is stopped.
    if (auto id = LastId(soundKey))
        WJSound2D::StopAllEffectExcept(*id);
    else
        WJSound2D::StopAllEffect();
}

bool Common::IsPlaySoundEffect(const std::string& soundKey) {
    auto id = LastId(soundKey);
    // The id stays in the map after the sound ends, so the player is asked whether it still runs.
    return id && WJSound2D::IsPlaying(*id);
}

bool Common::IsPlaySoundEffect(int soundId) {
    return WJSound2D::IsPlaying(soundId);
}

void Common::PauseEffect(const std::string& soundKey) {
    if (auto id = LastId(soundKey)) WJSound2D::PauseEffect(*id);
}

void Common::PauseEffect(int soundId) {
    WJSound2D::PauseEffect(soundId);
}

void Common::ResumeEffect(const std::string& soundKey) {
    if (auto id = LastId(soundKey)) WJSound2D::ResumeEffect(*id);
}

void Common::ResumeEffect(int soundId) {
    WJSound2D::ResumeEffect(soundId);
}

std::optional<WJSound2D::PlayingEffectInfo> Common::FindSoundEffect(const std::string& soundKey) {
    auto id = LastId(soundKey);
    return id ? WJSound2D::FindEffect(*id) : std::nullopt;
}

// --- background, positional and repeating play ---

std::string Common::RandomCandidate(const std::string& names) {
    const std::vector<std::string> candidates = Split(names, ':');
    const int count = static_cast<int>(candidates.size());
    return candidates[std::uniform_int_distribution<int>(0, count - 1)(s_random)];
}

void Common::PlayBackground(const std::string& key) {
    // An unknown key leaves the current music alone. The name is drawn at random from the row's
    // list, whatever its PlayMode.
    if (const SoundTemplate* row = SoundTemplate::Tem(key))
        WJSound2D::PlayBackgroundMusic(RandomCandidate(row->Name), row->Volume);
}

void Common::PlaySoundEffect3D(engine::SceneObject* go, const std::string& soundKey, bool isloop,
                               float minDis, float maxDis, float volume, float delay, int audioSourceIndex) {
    if (!go) return;
    const std::vector<AudioSource*> sources = go->GetComponents<AudioSource>();
    // With two sources on the object, index 0 or 1 reuses one, while 2 or -1 adds a new source on
    // each call.
    AudioSource* source = audioSourceIndex >= 0 && audioSourceIndex < static_cast<int>(sources.size())
                              ? sources[audioSourceIndex]
                              : go->AddComponent<AudioSource>();
    const SoundTemplate* row = SoundTemplate::Tem(soundKey);
    if (!row) {
        Log::Info(kNotFoundKey + soundKey);
        return;
    }
    source->SetClip(engine::AudioSystem::LoadClip(RandomCandidate(row->Name)));
    source->SetLoop(isloop);
    source->SetVolume(volume);
    source->SetRolloffMode(engine::AudioRolloff::Linear);
    source->SetMinDistance(minDis);
    source->SetMaxDistance(maxDis);
    source->PlayDelayed(delay);
}

void Common::PlaySoundEffect3D(engine::SceneObject* go, const std::string& soundKey, int audioSourceIndex) {
    const SoundTemplate* row = SoundTemplate::Tem(soundKey);
    if (!row) {
        Log::Info(kNotFoundKey + soundKey);
        return;
    }
    PlaySoundEffect3D(go, soundKey, row->IsLoop, kDefaultMinDistance3D, kDefaultMaxDistance3D, row->Volume,
                      row->Delay, audioSourceIndex);
}

void Common::StopSoundEffect3D(engine::SceneObject* go, int audioSourceIndex) {
    if (!go) return;
    const std::vector<AudioSource*> sources = go->GetComponents<AudioSource>();
    // -1 means all sources here, unlike in PlaySoundEffect3D, where it adds one. Other indices out
    // of range do nothing.
    if (audioSourceIndex == -1) {
        for (AudioSource* source : sources) source->Stop();
    } else if (audioSourceIndex >= 0 && audioSourceIndex < static_cast<int>(sources.size())) {
        sources[audioSourceIndex]->Stop();
    }
}

void Common::PlaySoundEffectByLoopInterval(const std::string& soundKey, float interval) {
    if (!SoundTemplate::Tem(soundKey)) {
        Log::Info(kNotFoundKey + soundKey);
        return;
    }
    // Ends the previous round first, so a key does not gather several timers. The interval counts
    // from this call, so a clip that outlasts it is stopped when the next round starts.
    StopSoundEffectByLoopInterval(soundKey);
    PlaySoundEffect(soundKey);
    // The key doubles as the tween's id, which is how StopSoundEffectByLoopInterval finds the
    // pending round. The lambda copies both values because it runs after this call has returned.
    tween::Tweens::Interval(interval).SetId(soundKey).OnComplete(
        [soundKey, interval] { PlaySoundEffectByLoopInterval(soundKey, interval); });
}

void Common::StopSoundEffectByLoopInterval(const std::string& soundKey) {
    tween::Tweens::Kill(std::string_view(soundKey));
    StopSoundEffect(soundKey);
}

void Common::ShowFirstTimeRate() {
    // An absent entry reads as 0, so the first call writes the flag and later calls return here.
    if (engine::Prefs::GetInt("first_rate_show", 0) != 0) return;
    engine::Prefs::SetInt("first_rate_show", 1);
    engine::Prefs::Save();
}
