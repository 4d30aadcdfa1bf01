#pragma once
// Base of everything a camera draws: a material, a sort order, bounds, and a draw call.
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/world/Geometry3D.h"
#include "engine/world/Material.h"

namespace engine {

class Camera;
class Rasterizer;

struct RenderContext {
    Rasterizer& raster;
    const Camera& camera;
    Vec3 cameraPosition;
    Vec3 cameraRight, cameraUp, cameraForward;  // world directions of the camera's axes
};

class Renderer : public Component {
  public:
    // The material several renderers may share.
    std::shared_ptr<Material> sharedMaterial = std::make_shared<Material>();
    // Among transparent renderers, higher orders draw later (on top); distance decides within an order.
    int sortingOrder = 0;

    // This renderer's own copy of the material, made on first use, so changing it changes nothing else.
    Material& material();

    virtual void Render(RenderContext& context) = 0;
    virtual Bounds WorldBounds() const = 0;

    ~Renderer() override;

    void OnEnable() override;
    void OnDisable() override;

    // Renderers enabled on active objects, in the order they became so.
    static const std::vector<Renderer*>& Enabled();

  protected:
    Renderer() = default;
    Renderer(const Renderer& other);

  private:
    bool ownsMaterial_ = false;
};

// The box around `local` carried through `localToWorld`.
Bounds TransformBounds(const Bounds& local, const Mat4& localToWorld);

}  // namespace engine
