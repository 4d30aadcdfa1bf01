#pragma once
// Ray casts against every enabled collider on an active object of the layers in `layerMask`.
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/world/Collider.h"

namespace engine {

class Physics {
  public:
    static constexpr uint32_t kAllLayers = 0xFFFFFFFFu;

    // The nearest hit.
    static bool Raycast(const Ray& ray, RaycastHit& hit,
                        float maxDistance = std::numeric_limits<float>::infinity(),
                        uint32_t layerMask = kAllLayers);
    // Every collider the ray hits, nearest first.
    static std::vector<RaycastHit> RaycastAll(const Ray& ray,
                                              float maxDistance = std::numeric_limits<float>::infinity(),
                                              uint32_t layerMask = kAllLayers);
};

}  // namespace engine
