/*
 * Hands the mesh and its world matrix to the rasterizer when mesh and material are both set;
 * without a mesh, the bounds collapse to the object's position.
 */
#include "engine/world/MeshRenderer.h"

#include "engine/SceneObject.h"
#include "engine/world/Rasterizer.h"

namespace engine {

void MeshRenderer::Render(RenderContext& context) {
    if (mesh && sharedMaterial) context.raster.DrawMesh(*mesh, transform().localToWorld(), *sharedMaterial);
}

Bounds MeshRenderer::WorldBounds() const {
    if (!mesh) return {transform().position(), {}};
    return TransformBounds(mesh->LocalBounds(), transform().localToWorld());
}

}  // namespace engine
