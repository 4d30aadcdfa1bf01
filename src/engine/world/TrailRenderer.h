#pragma once
// A fading strip behind a moving object: points are dropped `time` seconds after they were laid.
#include <vector>

#include "engine/world/Curves.h"
#include "engine/world/Renderer.h"
#include "engine/world/Ribbon.h"

namespace engine {

class TrailRenderer : public Cloneable<TrailRenderer, Renderer> {
  public:
    // The trail time: how long a point of the trail lives, in seconds of scaled time.
    float time = 0.5f;
    float startWidth = 0.3f;
    float endWidth = 0;
    Gradient colorGradient = Gradient::Between(Color::White(), Color(1, 1, 1, 0));
    // The object must move this far before a new point is laid.
    float minVertexDistance = 0.05f;
    bool emitting = true;

    void Clear() { points_.clear(); }
    int positionCount() const { return static_cast<int>(points_.size()); }

    void LateUpdate() override;
    void Render(RenderContext& context) override;
    Bounds WorldBounds() const override;

  private:
    struct Point {
        Vec3 position;
        float born;  // seconds of the trail's own clock
    };
    std::vector<Point> points_;  // oldest first
    float clock_ = 0;
};

}  // namespace engine
