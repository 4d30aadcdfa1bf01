#pragma once
// Draws a mesh placed by its object's transform with its material.
#include <memory>

#include "engine/world/Mesh.h"
#include "engine/world/Renderer.h"

namespace engine {

class MeshRenderer : public Cloneable<MeshRenderer, Renderer> {
  public:
    std::shared_ptr<Mesh> mesh;

    void Render(RenderContext& context) override;
    Bounds WorldBounds() const override;
};

}  // namespace engine
