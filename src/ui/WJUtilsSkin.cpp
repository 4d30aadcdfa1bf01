// Binding a cloned garment's skinned mesh to a character's skeleton.
#include "engine/Log.h"
#include "engine/world/SkinnedMeshRenderer.h"
#include "ui/SpringSkeleton.h"
#include "ui/WJUtils.h"

using engine::Ref;
using engine::SceneObject;
using engine::Transform;
using Bones = std::vector<Ref<Transform>>;

namespace {

// Takes the first skin in search order that is active and enabled; skins that are switched off are
// passed over even when they come earlier.
engine::SkinnedMeshRenderer* FirstActiveSkin(const SceneObject& object) {
    for (engine::SkinnedMeshRenderer* skin : object.GetComponentsInChildren<engine::SkinnedMeshRenderer>())
        if (skin->isActiveAndEnabled()) return skin;
    return nullptr;
}

// The first living entry of `bones` named like `bone`; none for a none `bone`.
Transform* Namesake(const Bones& bones, const Ref<Transform>& bone) {
    if (!bone) return nullptr;
    for (const Ref<Transform>& candidate : bones)
        if (candidate && candidate->name() == bone->name()) return candidate.get();
    return nullptr;
}

// Moves the spring data onto the character's bones by name. An entry without a namesake keeps its
// old transform, and FixTransform is reset only together with a replaced one.
void RepointSprings(SpringSkeleton& spring, const Bones& targetBones) {
    for (SpringCollider& collider : spring.colliders)
        if (Transform* target = Namesake(targetBones, collider.transform)) collider.transform = target;
    for (SpringBone& bone : spring.bones) {
        if (Transform* target = Namesake(targetBones, bone.transform)) {
            bone.transform = target;
            bone.FixTransform.Reset();
        }
    }
}

}  // namespace

engine::SkinnedMeshRenderer* WJUtils::Skin2Skeleton(SceneObject* newSkinObject, const Bones& targetBones) {
    // A null object and one without an active skin share the same path: an error in the log and a
    // null result, with nothing changed.
    engine::SkinnedMeshRenderer* skin = newSkinObject != nullptr ? FirstActiveSkin(*newSkinObject) : nullptr;
    if (skin == nullptr) {
        engine::Log::Error("Skin2Skeleton: no skinned mesh below " +
                           (newSkinObject != nullptr ? newSkinObject->name() : std::string("none")));
        return nullptr;
    }
    // Looked up on the skin's own object, so a SpringSkeleton elsewhere in the clone is not
    // repointed.
    SpringSkeleton* spring = skin->sceneObject()->GetComponent<SpringSkeleton>();
    // Lifts the skin out of the clone to become its sibling; left below it, the skin would be
    // destroyed along with the clone at the end.
    skin->transform().SetParent(newSkinObject->transform().parent());

    Bones bound;
    for (const Ref<Transform>& bone : skin->bones)
        if (Transform* target = Namesake(targetBones, bone)) bound.emplace_back(target);
    skin->bones = std::move(bound);
    // Without a namesake the skin keeps the root bone it came with.
    if (Transform* root = Namesake(targetBones, skin->rootBone)) skin->rootBone = root;
    if (spring != nullptr) RepointSprings(*spring, targetBones);

    // A skin on the cloned object itself is the garment: destroying it would lose what was bound.
    if (skin->sceneObject() != newSkinObject) engine::Object::Destroy(newSkinObject);
    return skin;
}
