/*
 * Draws a ribbon as separate quads, one for each pair of neighbouring points that lie apart,
 * widened at right angles to both the segment and the camera's forward axis. Fewer than two points
 * draw nothing.
 */
#include "engine/world/Ribbon.h"

#include "engine/world/Rasterizer.h"

namespace engine {

// Texture u runs along the ribbon (1 at the head), v across it.
void DrawRibbon(RenderContext& context, const std::vector<RibbonPoint>& points, const Curve& width,
                const Gradient& color, Color tint, const Material& material) {
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const RibbonPoint &head = points[i], &tail = points[i + 1];
        Vec3 along = head.position - tail.position;
        // Coincident points give no direction to build the side vector from.
        if (along.Length() <= 1e-6f) continue;
        Vec3 side = Vec3::Cross(along, context.cameraForward).Normalized();
        Vec3 headSide = side * (width.Evaluate(head.age) * 0.5f),
             tailSide = side * (width.Evaluate(tail.age) * 0.5f);
        // One colour per quad, taken at the middle age: ends at 0.2 and 0.4 use 0.3.
        Color c = color.Evaluate((head.age + tail.age) * 0.5f);
        c = {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a};
        context.raster.DrawQuad(
            {tail.position - tailSide, tail.position + tailSide, head.position + headSide,
             head.position - headSide},
            {Vec2{1 - tail.age, 0}, Vec2{1 - tail.age, 1}, Vec2{1 - head.age, 1}, Vec2{1 - head.age, 0}},
            material, c);
    }
}

}  // namespace engine
