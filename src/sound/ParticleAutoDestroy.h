#pragma once
// Removes its scene object once the particle effect on it has played out.
#include "engine/Component.h"
#include "engine/world/ParticleEffect.h"

class ParticleAutoDestroy : public engine::Cloneable<ParticleAutoDestroy> {
  public:
    explicit ParticleAutoDestroy(engine::ParticleEffect* effect) : effect_(effect) {}

    void Update() override;

  private:
    engine::Ref<engine::ParticleEffect> effect_;
    bool started_ = false;  // an effect that has not begun yet has not played out either
};
