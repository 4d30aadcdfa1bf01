#pragma once
// Draws a mesh bent by a skeleton. Each vertex follows one bone rigidly: it is given in the space of
// its bone and drawn through that bone's world placement.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Transform.h"
#include "engine/world/Mesh.h"
#include "engine/world/Renderer.h"

namespace engine {

class SkinnedMeshRenderer : public Cloneable<SkinnedMeshRenderer, Renderer> {
  public:
    std::shared_ptr<Mesh> mesh;
    // For each vertex of the mesh, its index in `bones`. A vertex without a living bone (index out of
    // range, no entry, or the bone destroyed) is placed by this renderer's own transform.
    std::vector<uint32_t> vertexBones;
    std::vector<Ref<Transform>> bones;
    // The top of the skeleton the bones belong to.
    Ref<Transform> rootBone;

    void Render(RenderContext& context) override;
    Bounds WorldBounds() const override;

  private:
    // The mesh with every vertex moved to world space.
    const Mesh& PosedMesh() const;
    Mat4 VertexPlacement(size_t vertex) const;

    mutable Mesh posed_;
};

}  // namespace engine
