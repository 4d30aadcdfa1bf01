/*
 * Finds the nearest triangle a ray hits by testing them all in the mesh's local space, then fills
 * in the hit from that triangle. Only the index and weights of the best candidate are kept during
 * the search, so the normal and texture coordinates are worked out once at the end.
 */
#include "engine/world/MeshCollider.h"

#include <cmath>

#include "engine/SceneObject.h"
#include "engine/world/MeshRenderer.h"

namespace engine {

const Mesh* MeshCollider::MeshToTest() const {
    // Looked up on each cast, so a mesh swapped on the renderer takes effect at once.
    if (sharedMesh) return sharedMesh.get();
    auto* renderer = sceneObject()->GetComponent<MeshRenderer>();
    return renderer ? renderer->mesh.get() : nullptr;
}

bool MeshCollider::Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const {
    const Mesh* tested = MeshToTest();
    if (!tested) return false;
    const Mesh& mesh = *tested;
    Vec3 origin, direction;
    ToLocal(ray, origin, direction);
    // Serves as the limit and the best so far: each accepted hit shortens the range for the
    // triangles after it.
    float best = maxDistance;
    int bestTriangle = -1;
    float bestU = 0, bestV = 0;
    for (size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
        // Both faces count: a painted surface is hit from whichever side the camera is on.
        Vec3 a = mesh.vertices[mesh.triangles[t]], b = mesh.vertices[mesh.triangles[t + 1]],
             c = mesh.vertices[mesh.triangles[t + 2]];
        Vec3 e1 = b - a, e2 = c - a, p = Vec3::Cross(direction, e2);
        float det = Vec3::Dot(e1, p);
        // A determinant near zero means the ray runs parallel to the triangle or the triangle has
        // no area; dividing by it would give useless weights.
        if (std::fabs(det) < 1e-12f) continue;
        Vec3 s = origin - a;
        float u = Vec3::Dot(s, p) / det;
        if (u < 0 || u > 1) continue;
        Vec3 q = Vec3::Cross(s, e1);
        float v = Vec3::Dot(direction, q) / det;
        if (v < 0 || u + v > 1) continue;
        float distance = Vec3::Dot(e2, q) / det;
        // A hit exactly at the limit is accepted, so of two triangles at equal distance the later
        // one wins.
        if (distance < 0 || distance > best) continue;
        best = distance, bestTriangle = static_cast<int>(t / 3), bestU = u, bestV = v;
    }
    if (bestTriangle < 0) return false;
    uint32_t i0 = mesh.triangles[bestTriangle * 3], i1 = mesh.triangles[bestTriangle * 3 + 1],
             i2 = mesh.triangles[bestTriangle * 3 + 2];
    Vec3 normal = Vec3::Cross(mesh.vertices[i1] - mesh.vertices[i0], mesh.vertices[i2] - mesh.vertices[i0]);
    if (Vec3::Dot(normal, direction) > 0) normal = -normal;  // facing the ray
    FinishHit(ray, best, normal, hit);
    // The weights belong to the corners in index order: u = 0.25 and v = 0.5 give 0.25, 0.25 and
    // 0.5.
    auto mix = [&](Vec2 x, Vec2 y, Vec2 z) { return x * (1 - bestU - bestV) + y * bestU + z * bestV; };
    hit.textureCoord = mix(mesh.uv[i0], mesh.uv[i1], mesh.uv[i2]);
    hit.textureCoord2 = mix(mesh.SecondUv(i0), mesh.SecondUv(i1), mesh.SecondUv(i2));
    hit.triangleIndex = bestTriangle;
    return true;
}

}  // namespace engine
