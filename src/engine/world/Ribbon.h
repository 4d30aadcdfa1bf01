#pragma once
// A camera-facing strip through a list of points: trails of moving objects and particles.
#include <vector>

#include "engine/world/Curves.h"
#include "engine/world/Renderer.h"

namespace engine {

struct RibbonPoint {
    Vec3 position;
    float age;  // 0 at the head, 1 where the ribbon ends
};

// Points from the head backwards; width and colour are evaluated at each segment's age.
void DrawRibbon(RenderContext& context, const std::vector<RibbonPoint>& points, const Curve& width,
                const Gradient& color, Color tint, const Material& material);

}  // namespace engine
