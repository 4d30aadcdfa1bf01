#pragma once
// Visits the graphics of a canvas in draw order (hierarchy order, parents before children) with what
// the groups and clipping rectangles above each one make of it.
#include <functional>
#include <optional>

#include "engine/ui/UiRect.h"

namespace engine {

class Canvas;
class UiGraphic;

struct UiGraphicVisit {
    UiGraphic& graphic;
    float alpha;                     // product of the group opacities above it
    bool hittable;                   // a raycast target no group keeps pointers from
    std::optional<UiRectArea> clip;  // in world units (screen pixels, y up); none: unclipped
};

void WalkCanvasGraphics(Canvas& canvas, const std::function<void(const UiGraphicVisit&)>& visit);

// The world-space box covering an element's rectangle.
UiRectArea WorldBox(const UiRect& rect);

}  // namespace engine
