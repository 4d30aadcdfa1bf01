/*
 * Paints the root canvases onto a finished image, later ones covering earlier ones. Each canvas is
 * laid out again and then walked, and every visit sets clip and opacity on the canvas's painter
 * before the graphic paints.
 */
#include "engine/ui/UiCanvasRenderer.h"

#include <cmath>

#include "engine/ui/Canvas.h"
#include "engine/ui/UiCanvasWalk.h"
#include "engine/ui/UiGraphic.h"
#include "engine/ui/UiPainter.h"
#include "engine/world/FrameRenderer.h"

namespace engine {
namespace {

// A world box (y up) as the target pixels it covers (y down).
RectI ClipPixels(UiRectArea box, int targetHeight) {
    // Flips y: a box at y 100, 50 high, on a target 1920 high starts at row 1770.
    RectF pixels{box.x, targetHeight - (box.y + box.height), box.width, box.height};
    return pixels.CoveredPixels();
}

}  // namespace

int UiCanvasRenderer::AttachTo(FrameRenderer& frames) {
    return frames.AddOverlay(&UiCanvasRenderer::DrawCanvases);
}

void UiCanvasRenderer::DrawCanvases(Image& target) {
    for (Canvas* canvas : Canvas::RootCanvases()) DrawCanvas(*canvas, target);
}

void UiCanvasRenderer::DrawCanvas(Canvas& canvas, Image& target) {
    canvas.ApplyLayout();
    UiPainter painter(target);
    WalkCanvasGraphics(canvas, [&](const UiGraphicVisit& visit) {
        if (visit.alpha <= 0) return;
        if (visit.clip) {
            painter.draw().SetClip(ClipPixels(*visit.clip, target.Height()));
        } else {
            // The painter still has the clip of the graphic before.
            painter.draw().ResetClip();
        }
        painter.SetAlpha(visit.alpha);
        visit.graphic.Paint(painter);
    });
}

}  // namespace engine
