#pragma once
// A triangle mesh in its object's local space; hits report the texture coordinates under them.
// Without a mesh of its own it tests the mesh of the object's MeshRenderer.
#include <memory>

#include "engine/world/Collider.h"
#include "engine/world/Mesh.h"

namespace engine {

class MeshCollider : public Cloneable<MeshCollider, Collider> {
  public:
    std::shared_ptr<Mesh> sharedMesh;
    // Marks the collider as a convex hull for callers that tell the two kinds apart; rays still
    // test the triangles.
    bool convex = false;

    bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const override;

  private:
    const Mesh* MeshToTest() const;
};

}  // namespace engine
