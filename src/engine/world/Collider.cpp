/*
 * Keeps the list of enabled colliders and gives the shapes their shared ray arithmetic. A shape's
 * Raycast calls ToLocal, solves the hit in local space, and passes the ray parameter and local
 * normal to FinishHit.
 */
#include "engine/world/Collider.h"

#include <algorithm>

#include "engine/SceneObject.h"
#include "engine/world/EnabledList.h"

namespace engine {

SceneObject* RaycastHit::sceneObject() const {
    return collider ? collider->sceneObject() : nullptr;
}

// Also here, so a component freed without OnDisable never stays listed.
Collider::~Collider() {
    EnabledList<Collider>::Remove(this);
}

void Collider::OnEnable() {
    EnabledList<Collider>::Add(this);
}
void Collider::OnDisable() {
    EnabledList<Collider>::Remove(this);
}
const std::vector<Collider*>& Collider::Enabled() {
    return EnabledList<Collider>::All();
}

void Collider::ToLocal(const Ray& ray, Vec3& origin, Vec3& direction) const {
    Mat4 toLocal = transform().worldToLocal();
    origin = toLocal.MultiplyPoint(ray.origin);
    // Left unnormalised on purpose of the parameter: on an object scaled by 2, a unit direction
    // becomes 0.5 long, so a face 1 local unit away is met at world distance 2.
    direction = toLocal.MultiplyVector(ray.direction);
}

void Collider::FinishHit(const Ray& ray, float distance, Vec3 localNormal, RaycastHit& hit) const {
    // Normals go through the inverse transpose, so they stay perpendicular under non-uniform scale.
    Mat4 toLocal = transform().worldToLocal();
    Vec3 n{
        toLocal.m[0][0] * localNormal.x + toLocal.m[0][1] * localNormal.y + toLocal.m[0][2] * localNormal.z,
        toLocal.m[1][0] * localNormal.x + toLocal.m[1][1] * localNormal.y + toLocal.m[1][2] * localNormal.z,
        toLocal.m[2][0] * localNormal.x + toLocal.m[2][1] * localNormal.y + toLocal.m[2][2] * localNormal.z};
    // Only collider, distance, point and normal are written here; texture coordinates and triangle
    // index keep what the caller had.
    hit.collider = const_cast<Collider*>(this);
    hit.distance = distance;
    hit.point = ray.GetPoint(distance);
    hit.normal = n.Normalized();
}

}  // namespace engine
