#pragma once
// A camera-facing line through a list of world points, thinning and fading from the last point
// (the head) back to the first: the trail a MouseTrack lays.
#include <vector>

#include "engine/world/Curves.h"
#include "engine/world/Renderer.h"

class TrackLine : public engine::Cloneable<TrackLine, engine::Renderer> {
  public:
    float width = 0.1f;

    void SetPositions(const std::vector<engine::Vec3>& positions) { positions_ = positions; }
    const std::vector<engine::Vec3>& positions() const { return positions_; }
    int positionCount() const { return static_cast<int>(positions_.size()); }

    void Render(engine::RenderContext& context) override;
    engine::Bounds WorldBounds() const override;

  private:
    std::vector<engine::Vec3> positions_;
};
