/*
 * Casts a ray against the enabled colliders, filtered by layer, and orders the hits by distance.
 * Raycast runs the full RaycastAll and takes the first entry, so it costs the same.
 */
#include "engine/world/Physics.h"

#include <algorithm>

#include "engine/SceneObject.h"

namespace engine {

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, uint32_t layerMask) {
    std::vector<RaycastHit> hits;
    for (Collider* collider : Collider::Enabled()) {
        unsigned layer = static_cast<unsigned>(collider->sceneObject()->layer());
        // A negative layer becomes a huge unsigned value and is rejected with those from 32 up,
        // where the shift would be undefined. Layer 5 tests bit 0x20.
        if (layer >= 32 || !(layerMask & (1u << layer))) continue;
        RaycastHit hit;
        if (collider->Raycast(ray, maxDistance, hit)) hits.push_back(hit);
    }
    // Hits at equal distance keep the order of Collider::Enabled().
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, uint32_t layerMask) {
    std::vector<RaycastHit> hits = RaycastAll(ray, maxDistance, layerMask);
    if (hits.empty()) return false;
    hit = hits.front();
    return true;
}

}  // namespace engine
