/*
 * Remembers that the effect was seen playing, then destroys the object once it stops.
 */
#include "sound/ParticleAutoDestroy.h"

#include "engine/SceneObject.h"

void ParticleAutoDestroy::Update() {
    if (!effect_) return;
    if (effect_->isPlaying()) {
        started_ = true;
    } else if (started_) {
        engine::Object::Destroy(sceneObject());
    }
}
