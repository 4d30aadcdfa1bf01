/*
 * Poses a mesh on the CPU by moving each vertex into world space, and draws the result with an
 * identity placement because nothing is left to transform. Bounds are measured on the same posed
 * copy, so they follow the bones.
 */
#include "engine/world/SkinnedMeshRenderer.h"

#include "engine/world/Rasterizer.h"

namespace engine {

void SkinnedMeshRenderer::Render(RenderContext& context) {
    if (mesh && sharedMaterial) context.raster.DrawMesh(PosedMesh(), Mat4::Identity(), *sharedMaterial);
}

Bounds SkinnedMeshRenderer::WorldBounds() const {
    if (!mesh) return {transform().position(), {}};
    return PosedMesh().LocalBounds();
}

// The reference returned is to `posed_`, which the next call overwrites.
const Mesh& SkinnedMeshRenderer::PosedMesh() const {
    posed_ = *mesh;
    for (size_t i = 0; i < posed_.vertices.size(); ++i)
        posed_.vertices[i] = VertexPlacement(i).MultiplyPoint(mesh->vertices[i]);
    return posed_;
}

Mat4 SkinnedMeshRenderer::VertexPlacement(size_t vertex) const {
    if (vertex < vertexBones.size() && vertexBones[vertex] < bones.size())
        if (Transform* bone = bones[vertexBones[vertex]].get()) return bone->localToWorld();
    return transform().localToWorld();
}

}  // namespace engine
