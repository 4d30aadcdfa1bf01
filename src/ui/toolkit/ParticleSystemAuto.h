#pragma once
// Ties the particle effect on its object to a keyed sound, played when the effect starts (and,
// for a looping sound, stopped when it ends), and removes the object once the effect has played out.
#include <string>

#include "engine/Component.h"
#include "engine/world/ParticleEffect.h"

class ParticleSystemAuto : public engine::Cloneable<ParticleSystemAuto> {
  public:
    std::string soundKey;  // empty: no sound
    bool autoDestroy = true;
    // When removing the object: destroy it, or only deactivate it.
    bool isReallyDestroy = true;

    void Awake() override;
    void Update() override;
    // Stops a looping sound now.
    void Extinguish();

  private:
    void OnEffectStarted();
    void OnEffectEnded();

    engine::Ref<engine::ParticleEffect> mParticleSystem;
    bool mIsPlay = false;
    bool mIsSoundLoop = false;
};
