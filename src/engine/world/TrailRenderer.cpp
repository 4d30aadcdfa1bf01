/*
 * Records where the object has been as timestamped points and draws them as a ribbon whose width
 * and colour change with age. LateUpdate advances the clock, drops expired points and lays new
 * ones; Render walks the points from newest to oldest.
 */
#include "engine/world/TrailRenderer.h"

#include <limits>

#include "engine/SceneObject.h"
#include "engine/Time.h"

namespace engine {

void TrailRenderer::LateUpdate() {
    clock_ += Time::deltaTime();
    std::erase_if(points_, [this](const Point& p) { return clock_ - p.born > time; });
    // Expiry comes before this check, so a trail that stops emitting still runs out.
    if (!emitting) return;
    Vec3 head = transform().position();
    if (points_.empty() || Vec3::Distance(points_.back().position, head) >= minVertexDistance) {
        points_.push_back({head, clock_});
    }
}

void TrailRenderer::Render(RenderContext& context) {
    if (points_.empty() || time <= 0 || !sharedMaterial) return;
    std::vector<RibbonPoint> ribbon;
    ribbon.push_back({transform().position(), 0});  // the head follows the object between points
    for (auto it = points_.rbegin(); it != points_.rend(); ++it) {
        // With `time` 0.5, a point laid 0.2 seconds ago sits at 0.4 along the ribbon.
        ribbon.push_back({it->position, std::min(1.0f, (clock_ - it->born) / time)});
    }
    DrawRibbon(context, ribbon, Curve::Linear(startWidth, endWidth), colorGradient, Color::White(),
               *sharedMaterial);
}

Bounds TrailRenderer::WorldBounds() const {
    Bounds box{transform().position(), {}};
    for (const Point& p : points_) box = box.Encapsulate({p.position, {}});
    return box;
}

}  // namespace engine
