/*
 * Plays music on one dedicated source and tracked effects on a set of further sources, all held by
 * a single live player that the static calls look up through Live(). Each effect start takes an
 * idle entry from m_allEffectDict or adds a source, and files it under a fresh id, which callers
 * use to stop, pause or query it. A timer trims idle sources beyond the pool size. The mute
 * switches are kept in the preferences store and can be set even when no player exists.
 */
#include "sound/WJSound2D.h"

#include <vector>

#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/audio/AudioSystem.h"
#include "engine/data/Prefs.h"

using engine::AudioSource;
using engine::ClipPtr;

std::string WJSound2D::audioClipPathPrefix = "Audio/";
WJSound2D::OnMuteDelegate WJSound2D::OnMuteCallback;
engine::Ref<WJSound2D> WJSound2D::s_instance;
std::string WJSound2D::s_lastPlayingBgMusicName;
// Each cached switch counts only once its "Getted" flag is true; until then the stored value has
// not been read.
bool WJSound2D::muteSoundEffect = false;
bool WJSound2D::muteSoundEffectGetted = false;
bool WJSound2D::muteBackground = false;
bool WJSound2D::muteBackgroundGetted = false;

namespace {

void StoreSwitch(const char* key, bool on) {
    engine::Prefs::SetInt(key, on ? 1 : 0);
    engine::Prefs::Save();
}

// A switch read from the store on first use and cached from then on.
bool ReadSwitch(bool& cached, bool& read, const char* key) {
    if (!read) {
        // A key missing from the store reads as 0, which means not muted.
        cached = engine::Prefs::GetInt(key, 0) == 1;
        read = true;
    }
    return cached;
}

void WriteSwitch(bool& cached, bool& read, const char* key, bool on) {
    cached = on;
    // Marks the cache as valid, so a later read does not go back to the store and overwrite it.
    read = true;
    StoreSwitch(key, on);
}

}  // namespace

WJSound2D::WJSound2D() {
    // Start names this method by text in InvokeRepeat, so the two strings must stay equal.
    RegisterMethod("CheckEffectAudioSource", &WJSound2D::CheckEffectAudioSource);
}

void WJSound2D::Awake() {
    if (s_instance) return;  // a second player stays inert
    s_instance = this;
    engine::SceneObject& owner = *sceneObject();
    m_audioListener = owner.GetComponent<engine::AudioListener>();
    if (!m_audioListener) m_audioListener = owner.AddComponent<engine::AudioListener>();
    // The stored switches are applied here and to the music source below, so changes made before a
    // player existed take effect.
    engine::AudioListener::SetVolume(Mute() ? 0.0f : 1.0f);
    m_bgAudioSource = owner.AddComponent<AudioSource>();
    m_bgAudioSource->SetLoop(true);
    m_bgAudioSource->SetMute(MuteBackground());
    owner.KeepAcrossScenes();
}

void WJSound2D::Start() {
    // Looks for surplus sources once a second, on the live player alone.
    if (Live() == this) InvokeRepeat("CheckEffectAudioSource", 1.0f, 1.0f);
}

WJSound2D* WJSound2D::Live() {
    return s_instance.get();
}

ClipPtr WJSound2D::LoadClip(const std::string& name) {
    return engine::AudioSystem::LoadClip(audioClipPathPrefix + name);
}

// --- background music ---

void WJSound2D::PlayBackgroundMusic(const std::string& audioClip, float volume) {
    // Asking again for the last started name does nothing, so music can be requested repeatedly
    // without starting over.
    if (!Live() || audioClip == s_lastPlayingBgMusicName) return;
    ClipPtr clip = LoadClip(audioClip);
    engine::Log::Info("PlayBackgroundMusic " + audioClipPathPrefix + audioClip);
    if (!clip) {
        engine::Log::Info("WJSound2D: not found audio clip " + audioClip);
        return;
    }
    // Recorded after the load has succeeded; a name that was not found is tried afresh at the next
    // request.
    s_lastPlayingBgMusicName = audioClip;
    PlayBackgroundMusic(clip, volume);
}

void WJSound2D::PlayBackgroundMusic(const ClipPtr& audioClip, float volume) {
    WJSound2D* player = Live();
    if (!player) return;
    AudioSource& music = *player->m_bgAudioSource;
    music.SetClip(audioClip);
    music.SetVolume(volume);
    music.Play();
    if (MuteBackground()) music.SetMute(true);
}

void WJSound2D::PauseBackgroundMusic() {
    if (WJSound2D* player = Live()) player->m_bgAudioSource->Pause();
}

void WJSound2D::ResumeBackgroundMusic() {
    if (WJSound2D* player = Live()) player->m_bgAudioSource->UnPause();
}

// --- effects ---

int WJSound2D::PlayEffect(const std::string& audioClip, bool loop, float volume, float delay) {
    if (!Live()) return -1;
    ClipPtr clip = LoadClip(audioClip);
    if (!clip) {
        engine::Log::Warning("WJSound2D: not found audio clip " + audioClip);
        return -1;
    }
    return PlayEffect(clip, loop, volume, delay);
}

int WJSound2D::PlayEffect(const ClipPtr& audioClip, bool loop, float volume, float delay) {
    WJSound2D* player = Live();
    // While muted, an effect does not start at all: the caller gets -1 and no source is taken.
    if (!player || MuteSoundEffect()) return -1;
    return player->StartEffect(audioClip, loop, volume, delay);
}

void WJSound2D::PlayEffectOneShot(const std::string& audioClip, float volume) {
    if (!Live() || MuteSoundEffect()) return;
    ClipPtr clip = LoadClip(audioClip);
    if (!clip) {
        engine::Log::Warning("WJSound2D: not found audio clip " + audioClip);
        return;
    }
    PlayEffectOneShot(clip, volume);
}

void WJSound2D::PlayEffectOneShot(const ClipPtr& audioClip, float volume) {
    WJSound2D* player = Live();
    if (!player || MuteSoundEffect()) return;
    // Borrows the music source, so no entry is created and the effect cannot be stopped or paused
    // by id.
    player->m_bgAudioSource->PlayOneShot(audioClip, volume);
}

int WJSound2D::StartEffect(const ClipPtr& clip, bool loop, float volume, float delay) {
    const float now = engine::Time::realtimeSinceStartup();
    PlayingEffectInfo info = TakeReusableOrNewEntry(now);
    info.StartTime = now;
    // A reused source gets a new id as well, so a caller still holding the old id cannot stop the
    // newcomer.
    info.KeyEffectId = ++m_lastEffectId;
    AudioSource& source = *info.Source;
    source.SetLoop(loop);
    source.SetClip(clip);
    source.SetVolume(volume);
    source.PlayDelayed(delay);
    // The entry is a copy that is in no table at this point. Without filing it, stop, pause and
    // reuse could not find the source.
    m_allEffectDict[info.KeyEffectId] = info;
    return info.KeyEffectId;
}

// A paused effect counts as in use, so its source is not handed to another sound before it is
// resumed.
bool WJSound2D::IsIdleLongEnough(const PlayingEffectInfo& info, float now) const {
    // A source started a moment ago is left alone even if it already reports itself idle.
    return info.Source && !info.Source->isPlaying() && !info.IsPause &&
           now - info.StartTime > EFFECT_MIN_PLAY_TIME;
}

WJSound2D::PlayingEffectInfo WJSound2D::TakeReusableOrNewEntry(float now) {
    for (auto it = m_allEffectDict.begin(); it != m_allEffectDict.end(); ++it) {
        if (!IsIdleLongEnough(it->second, now)) continue;
        PlayingEffectInfo reused = it->second;
        // The loop is left right after the erase, so the invalidated iterator is not used again.
        m_allEffectDict.erase(it);
        return reused;
    }
    // Counts the entries before adding: those created at sizes 0 to EFFECT_SOURCE_POOL_SIZE - 1
    // are kept, and later ones are extras, destroyed when stopped or found idle. The flag stays
    // with an entry when it is reused.
    const bool inPool = m_allEffectDict.size() < static_cast<size_t>(EFFECT_SOURCE_POOL_SIZE);
    return PlayingEffectInfo(sceneObject()->AddComponent<AudioSource>(), now, inPool, 0);
}

void WJSound2D::Silence(PlayingEffectInfo& info) {
    // Without this, an effect stopped while paused would not count as idle and its source would
    // not be reused.
    info.IsPause = false;
    if (!info.Source) return;
    info.Source->Stop();
    info.Source->SetClip(nullptr);
}

void WJSound2D::Discard(int effectId) {
    auto it = m_allEffectDict.find(effectId);
    if (it == m_allEffectDict.end()) return;
    // The component is destroyed while the entry still refers to it; erasing alone would leave the
    // source on the scene object.
    if (it->second.Source) engine::Object::Destroy(it->second.Source.get());
    m_allEffectDict.erase(it);
}

template <class Pick>
void WJSound2D::StopEffectsWhere(Pick pick) {
    // Ids are collected first, because erasing an entry inside the range loop would invalidate its
    // iterator. Pool entries stay in the table, silent, for reuse.
    std::vector<int> discarded;
    for (auto& [id, info] : m_allEffectDict) {
        if (!pick(id)) continue;
        Silence(info);
        if (!info.IsInPool) discarded.push_back(id);
    }
    for (int id : discarded) Discard(id);
}

void WJSound2D::StopEffect(int effectId) {
    WJSound2D* player = Live();
    // A play that did not start returns -1, and that value can be passed here without effect.
    if (!player || effectId < 0) return;
    player->StopEffectsWhere([effectId](int id) { return id == effectId; });
}

void WJSound2D::StopAllEffect() {
    if (WJSound2D* player = Live()) player->StopEffectsWhere([](int) { return true; });
}

void WJSound2D::StopAllEffectExcept(int effectId) {
    // An id that is not in the table spares nothing, so everything stops.
    if (WJSound2D* player = Live()) player->StopEffectsWhere([effectId](int id) { return id != effectId; });
}

bool WJSound2D::IsPlaying(int effectId) {
    std::optional<PlayingEffectInfo> info = FindEffect(effectId);
    return info && info->Source && info->Source->isPlaying();
}

// Points into the table, so use the result at once: it dangles after a stop, a reuse or the timer
// has erased the entry.
WJSound2D::PlayingEffectInfo* WJSound2D::TrackedEntry(int effectId) {
    WJSound2D* player = Live();
    if (!player) return nullptr;
    auto it = player->m_allEffectDict.find(effectId);
    return it == player->m_allEffectDict.end() ? nullptr : &it->second;
}

void WJSound2D::PauseEffect(int effectId) {
    PlayingEffectInfo* info = TrackedEntry(effectId);
    if (!info || !info->Source) return;
    info->Source->Pause();
    info->IsPause = true;
}

void WJSound2D::ResumeEffect(int effectId) {
    PlayingEffectInfo* info = TrackedEntry(effectId);
    if (!info || !info->Source) return;
    info->Source->UnPause();
    info->IsPause = false;
}

std::optional<WJSound2D::PlayingEffectInfo> WJSound2D::FindEffect(int effectId) {
    PlayingEffectInfo* info = TrackedEntry(effectId);
    // Hands out a copy: changing its fields, IsPause for example, leaves the table as it is.
    return info ? std::optional(*info) : std::nullopt;
}

void WJSound2D::CheckEffectAudioSource() {
    // Pool entries are not discarded, so up to this size every entry is a pool entry and there is
    // nothing to trim.
    if (m_allEffectDict.size() <= static_cast<size_t>(EFFECT_SOURCE_POOL_SIZE)) return;
    const float now = engine::Time::realtimeSinceStartup();
    std::vector<int> idle;
    for (const auto& [id, info] : m_allEffectDict)
        if (!info.IsInPool && IsIdleLongEnough(info, now)) idle.push_back(id);
    for (int id : idle) Discard(id);
}

// --- switches ---

bool WJSound2D::Mute() {
    // Read from the store at each call, unlike the two cached switches below.
    return engine::Prefs::GetInt(kMuteKey, 0) == 1;
}

void WJSound2D::SetMute(bool mute) {
    StoreSwitch(kMuteKey, mute);
    engine::AudioListener::SetVolume(mute ? 0.0f : 1.0f);
    if (OnMuteCallback) OnMuteCallback(mute);
}

bool WJSound2D::MuteSoundEffect() {
    return ReadSwitch(muteSoundEffect, muteSoundEffectGetted, kMuteSoundEffectKey);
}

void WJSound2D::SetMuteSoundEffect(bool mute) {
    // Gates new starts only; effects already playing are not stopped.
    WriteSwitch(muteSoundEffect, muteSoundEffectGetted, kMuteSoundEffectKey, mute);
}

bool WJSound2D::MuteBackground() {
    return ReadSwitch(muteBackground, muteBackgroundGetted, kMuteBackgroundKey);
}

void WJSound2D::SetMuteBackground(bool mute) {
    WriteSwitch(muteBackground, muteBackgroundGetted, kMuteBackgroundKey, mute);
    // With no player yet, storing the value is enough, because Awake applies it.
    if (WJSound2D* player = Live()) player->m_bgAudioSource->SetMute(mute);
}

void WJSound2D::RemoveAudioListener() {
    WJSound2D* player = Live();
    if (!player || !player->m_audioListener) return;
    engine::Object::Destroy(player->m_audioListener.get());
    // Reset at once, so CreateAudioListener sees no listener and can add a new one.
    player->m_audioListener.Reset();
}

void WJSound2D::CreateAudioListener() {
    WJSound2D* player = Live();
    // Keeps a repeated call from adding a second listener.
    if (!player || player->m_audioListener) return;
    player->m_audioListener = player->sceneObject()->AddComponent<engine::AudioListener>();
}
