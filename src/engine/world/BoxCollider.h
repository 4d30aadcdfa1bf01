#pragma once
// A box in its object's local space.
#include "engine/world/Collider.h"

namespace engine {

class BoxCollider : public Cloneable<BoxCollider, Collider> {
  public:
    Vec3 center;
    Vec3 size{1, 1, 1};

    bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const override;
};

}  // namespace engine
