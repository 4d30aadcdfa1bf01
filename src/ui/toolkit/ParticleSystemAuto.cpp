/*
 * Polls the effect each frame and compares it with mIsPlay, so every start and end is handled
 * once, and an effect that plays again counts as a new start.
 */
#include "ui/toolkit/ParticleSystemAuto.h"

#include "engine/SceneObject.h"
#include "sound/Common.h"
#include "sound/SoundTemplate.h"

void ParticleSystemAuto::Awake() {
    mParticleSystem = sceneObject()->GetComponent<engine::ParticleEffect>();
    if (soundKey.empty()) return;
    const SoundTemplate* row = SoundTemplate::Tem(soundKey);
    // A key without a row counts as not looping, and Extinguish then does nothing.
    mIsSoundLoop = row != nullptr && row->IsLoop;
}

void ParticleSystemAuto::Update() {
    if (!mParticleSystem) return;
    const bool playing = mParticleSystem->isPlaying();
    if (!mIsPlay && playing) {
        OnEffectStarted();
    } else if (mIsPlay && !playing) {
        OnEffectEnded();
    }
}

void ParticleSystemAuto::OnEffectStarted() {
    mIsPlay = true;
    if (!soundKey.empty()) Common::PlaySoundEffect(soundKey);
}

void ParticleSystemAuto::OnEffectEnded() {
    mIsPlay = false;
    // Comes before the autoDestroy test, so a looping sound stops even when the object stays.
    Extinguish();
    if (!autoDestroy) return;
    if (isReallyDestroy) {
        engine::Object::Destroy(sceneObject());
    } else {
        sceneObject()->SetActive(false);
    }
}

void ParticleSystemAuto::Extinguish() {
    if (mIsSoundLoop) Common::StopSoundEffect(soundKey);
}
