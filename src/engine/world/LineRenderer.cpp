/*
 * Turns the stored points into one ribbon in world space and leaves its shape and shading to
 * DrawRibbon.
 */
#include "engine/world/LineRenderer.h"

#include "engine/SceneObject.h"
#include "engine/world/Ribbon.h"

namespace engine {

Vec3 LineRenderer::WorldPoint(Vec3 p) const {
    return useWorldSpace ? p : transform().TransformPoint(p);
}

void LineRenderer::Render(RenderContext& context) {
    // Two points are the least that make a strip, and they keep the divisor `last` at 1 or more.
    if (positions.size() < 2 || !sharedMaterial) return;
    std::vector<RibbonPoint> ribbon;
    float last = static_cast<float>(positions.size() - 1);
    // The fraction goes by index, not by length: three points get 0, 0.5 and 1 however far apart
    // they lie.
    for (size_t i = 0; i < positions.size(); ++i) ribbon.push_back({WorldPoint(positions[i]), i / last});
    DrawRibbon(context, ribbon, Curve::Linear(startWidth, endWidth), colorGradient, Color::White(),
               *sharedMaterial);
}

Bounds LineRenderer::WorldBounds() const {
    if (positions.empty()) return {transform().position(), {}};
    Bounds box{WorldPoint(positions[0]), {}};
    for (Vec3 p : positions) box = box.Encapsulate({WorldPoint(p), {}});
    return box;
}

}  // namespace engine
