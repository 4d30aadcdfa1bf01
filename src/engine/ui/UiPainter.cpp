/*
 * Turns element rectangles into target pixels. LocalToPixels supplies the element's transform with
 * y flipped, AreaToPixels puts a picture's top-left origin in front of it, and PixelBox and
 * PixelScale derive a box and a text scale from these maps.
 */
#include "engine/ui/UiPainter.h"

#include <algorithm>
#include <cmath>

#include "engine/Transform.h"

namespace engine {

// own_ is declared before draw_, so it is already built when the reference binds to it.
UiPainter::UiPainter(Image& target)
    : own_(std::in_place, target), draw_(*own_), targetHeight_(static_cast<float>(target.Height())) {}

UiPainter::UiPainter(Draw2D& draw) : draw_(draw), targetHeight_(static_cast<float>(draw.Target().Height())) {}

Affine2D UiPainter::LocalToPixels(const UiRect& element) const {
    // World space of a screen canvas is screen pixels with y up; the target has y down.
    const Transform& t = element.transform();
    Vec3 origin = t.TransformPoint({0, 0, 0});
    Vec3 xAxis = t.TransformPoint({1, 0, 0}) - origin;
    Vec3 yAxis = t.TransformPoint({0, 1, 0}) - origin;
    return {xAxis.x, -xAxis.y, yAxis.x, -yAxis.y, origin.x, targetHeight_ - origin.y};
}

Affine2D UiPainter::AreaToPixels(const UiRect& element, UiRectArea area) const {
    // Picture y 0 lands on the area's top edge: with y -50 and height 100, 0 maps to 50 and 100 to
    // -50.
    Affine2D areaToLocal{1, 0, 0, -1, area.x, area.y + area.height};
    return LocalToPixels(element) * areaToLocal;
}

RectF UiPainter::PixelBox(const UiRect& element, UiRectArea area) const {
    Affine2D map = AreaToPixels(element, area);
    // All four corners are needed because a rotated element can have any of them outermost.
    Vec2 corners[] = {map.Apply({0, 0}), map.Apply({area.width, 0}), map.Apply({0, area.height}),
                      map.Apply({area.width, area.height})};
    float left = corners[0].x, right = corners[0].x, top = corners[0].y, bottom = corners[0].y;
    for (Vec2 c : corners) {
        left = std::min(left, c.x);
        right = std::max(right, c.x);
        top = std::min(top, c.y);
        bottom = std::max(bottom, c.y);
    }
    return {left, top, right - left, bottom - top};
}

float UiPainter::PixelScale(const UiRect& element) const {
    Affine2D map = LocalToPixels(element);
    // Length of the mapped y axis, so rotation leaves it unchanged.
    return std::sqrt(map.c * map.c + map.d * map.d);
}

}  // namespace engine
