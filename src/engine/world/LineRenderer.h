#pragma once
// A camera-facing strip through a list of points set by code (a drawn path, a finger's track).
#include <vector>

#include "engine/world/Curves.h"
#include "engine/world/Renderer.h"

namespace engine {

class LineRenderer : public Cloneable<LineRenderer, Renderer> {
  public:
    // World points, or points in this object's local space when `useWorldSpace` is false.
    std::vector<Vec3> positions;
    bool useWorldSpace = true;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Gradient colorGradient = Gradient::Constant(Color::White());

    int positionCount() const { return static_cast<int>(positions.size()); }
    void SetPositions(std::vector<Vec3> points) { positions = std::move(points); }

    void Render(RenderContext& context) override;
    Bounds WorldBounds() const override;

  private:
    Vec3 WorldPoint(Vec3 p) const;
};

}  // namespace engine
