#pragma once
// Draws UI elements into an image: maps their rectangles to pixels and carries the opacity and clip
// of the groups and masks above the element being drawn.
#include <optional>

#include "engine/render/Draw2D.h"
#include "engine/ui/UiRect.h"

namespace engine {

class UiPainter {
  public:
    explicit UiPainter(Image& target);
    // Paints through `draw`, which may be keeping its calls rather than drawing them.
    explicit UiPainter(Draw2D& draw);

    Draw2D& draw() { return draw_; }
    // Opacity of the groups above the element being painted.
    float alpha() const { return alpha_; }
    void SetAlpha(float alpha) { alpha_ = alpha; }
    Color Tint(Color color) const { return {color.r, color.g, color.b, color.a * alpha_}; }

    // Maps a picture laid over `area` of the element (x right, y down from the area's top-left corner,
    // in UI units) to target pixels.
    Affine2D AreaToPixels(const UiRect& element, UiRectArea area) const;
    // The axis-aligned pixel box covering `area` of the element.
    RectF PixelBox(const UiRect& element, UiRectArea area) const;
    // Target pixels per UI unit of the element, vertically.
    float PixelScale(const UiRect& element) const;

  private:
    Affine2D LocalToPixels(const UiRect& element) const;

    std::optional<Draw2D> own_;
    Draw2D& draw_;
    float targetHeight_;
    float alpha_ = 1;
};

}  // namespace engine
