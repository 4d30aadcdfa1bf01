#pragma once
// The bones of a garment that swing with secondary motion, and the colliders they keep clear of. Only
// the data lives here: the skin binding re-points it, and the dress-up role removes it.
#include <vector>

#include "engine/Component.h"
#include "engine/Transform.h"

struct SpringCollider {
    engine::Ref<engine::Transform> transform;
};

struct SpringBone {
    engine::Ref<engine::Transform> transform;
    // A transform the bone is pinned to while set.
    engine::Ref<engine::Transform> FixTransform;
};

class SpringSkeleton : public engine::Cloneable<SpringSkeleton> {
  public:
    std::vector<SpringCollider> colliders;
    std::vector<SpringBone> bones;
};
