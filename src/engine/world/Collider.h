#pragma once
// Shapes rays can hit. Colliders of enabled components on active objects take part in ray casts.
#include <vector>

#include "engine/Component.h"
#include "engine/world/Geometry3D.h"

namespace engine {

class Collider;
class SceneObject;

struct RaycastHit {
    Collider* collider = nullptr;
    Vec3 point;
    Vec3 normal;
    float distance = 0;
    Vec2 textureCoord;   // meshes only: first texture coordinates at the hit
    Vec2 textureCoord2;  // meshes only: second set
    int triangleIndex = -1;
    SceneObject* sceneObject() const;
};

class Collider : public Component {
  public:
    // A hit of a ray coming from outside, at most maxDistance along it.
    virtual bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const = 0;

    ~Collider() override;

    void OnEnable() override;
    void OnDisable() override;
    static const std::vector<Collider*>& Enabled();

  protected:
    Collider() = default;
    Collider(const Collider&) = default;

    // Carries a ray into this object's local space; the ray parameter stays the world distance.
    void ToLocal(const Ray& ray, Vec3& origin, Vec3& direction) const;
    // Fills point, normal and distance from a local-space hit.
    void FinishHit(const Ray& ray, float distance, Vec3 localNormal, RaycastHit& hit) const;
};

}  // namespace engine
