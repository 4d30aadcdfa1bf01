// Common's particle spawning, the one part of the sound service that creates scene objects.
#include "engine/Resources.h"
#include "engine/SceneObject.h"
#include "engine/world/ParticleEffect.h"
#include "sound/Common.h"
#include "sound/ParticleAutoDestroy.h"

engine::ParticleEffect* Common::ShowParticles(const std::string& name, engine::SceneObject* parent,
                                              bool autoDestroy, bool isSoundEffect) {
    engine::SceneObject* spawned =
        engine::Resources::Instantiate(name, parent ? &parent->transform() : nullptr);
    if (!spawned) return nullptr;
    auto* effect = spawned->GetComponentInChildren<engine::ParticleEffect>();
    // Goes on the effect's own object, possibly a child of the spawned one, since
    // ParticleAutoDestroy destroys the object it sits on.
    if (effect && autoDestroy) effect->sceneObject()->AddComponent<ParticleAutoDestroy>(effect);
    // "Effects/Star" plays "Particles:Star". Without a slash rfind gives npos, and npos + 1 is 0,
    // so the whole name is used.
    if (isSoundEffect) PlaySoundEffect("Particles:" + name.substr(name.rfind('/') + 1));
    return effect;
}
