#pragma once
// Position, rotation and scale of a SceneObject, and its place in the tree: parent and ordered children.
// Sibling order is child order; it decides draw order and the order of lookups.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {

class SceneObject;

class Transform : public Object {
  public:
    explicit Transform(SceneObject& owner);  // made by SceneObject only, one per object
    ~Transform() override;
    Transform(const Transform&) = delete;

    const std::string& name() const override;
    SceneObject& sceneObject() const { return owner_; }

    // --- tree ---
    Transform* parent() const { return parent_; }
    Transform& root();
    // Moves this object under `parent` (nullptr: a root of its scene) as the last child. With
    // worldPositionStays the world position, rotation and scale are kept, else the local values.
    // Refuses (and logs) a parent inside this object's own subtree.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
    // A direct child by exact name, or a path of names "a/b/c"; nullptr if there is none.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& ancestor) const;  // true for itself too
    // Makes every child a root of this object's scene, keeping world positions.
    void DetachChildren();

    // --- local values (relative to the parent) ---
    Vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 position) { localPosition_ = position; }
    Quat localRotation() const { return localRotation_; }
    void SetLocalRotation(Quat rotation) { localRotation_ = rotation; }
    Vec3 localEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalEulerAngles(Vec3 degrees) { localRotation_ = Quat::Euler(degrees); }
    Vec3 localScale() const { return localScale_; }
    void SetLocalScale(Vec3 scale) { localScale_ = scale; }
    // Asks for the cache line of the local values ahead of writing them: one who writes many
    // transforms in a row lets the fetches overlap. Without temporal locality, so that lines written
    // once a frame do not push others out of the near caches.
    void PrefetchLocalValues() const { __builtin_prefetch(&localPosition_, 1, 0); }

    // --- world values ---
    Vec3 position() const;
    void SetPosition(Vec3 position);
    Quat rotation() const;
    void SetRotation(Quat rotation);
    Vec3 eulerAngles() const { return rotation().EulerAngles(); }
    void SetEulerAngles(Vec3 degrees) { SetRotation(Quat::Euler(degrees)); }
    // World scale as the product of local scales (exact without rotated non-uniform parents).
    Vec3 lossyScale() const;

    Vec3 TransformPoint(Vec3 localPoint) const;
    Vec3 InverseTransformPoint(Vec3 worldPoint) const;
    Vec3 TransformDirection(Vec3 localDirection) const;  // rotation only
    Vec3 InverseTransformDirection(Vec3 worldDirection) const;
    Mat4 localToWorld() const;
    Mat4 worldToLocal() const { return localToWorld().Inverse(); }

  private:
    friend class SceneObject;
    friend class Resources;

    // The container that owns this object: the parent's children or the scene's roots.
    std::vector<std::unique_ptr<SceneObject>>& OwningList() const;

    SceneObject& owner_;
    Transform* parent_ = nullptr;
    std::vector<std::unique_ptr<SceneObject>> children_;
    // Aligned so that no write of one of them (tweens make many each frame) spans two cache lines.
    alignas(16) Vec3 localPosition_;
    alignas(16) Quat localRotation_;
    alignas(16) Vec3 localScale_ = Vec3::One();
};

}  // namespace engine
