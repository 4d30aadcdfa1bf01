/*
 * Paints root canvases into an image: each entry point ends in the DrawCanvas that takes a Draw2D,
 * which lays the canvas out, walks its graphics and lets each paint itself with its own clip and
 * opacity.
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
    // The top edge becomes y: a box at y 10, 20 high, on a target 100 high starts at row 70.
    RectF pixels{box.x, targetHeight - (box.y + box.height), box.width, box.height};
    return pixels.CoveredPixels();
}

}  // namespace

int UiCanvasRenderer::AttachTo(FrameRenderer& frames) {
    return frames.AddOverlay([](Draw2D& draw) { DrawCanvases(draw); });
}

void UiCanvasRenderer::DrawCanvases(Image& target) {
    Draw2D draw(target);
    DrawCanvases(draw);
}

void UiCanvasRenderer::DrawCanvases(Draw2D& draw) {
    for (Canvas* canvas : Canvas::RootCanvases()) DrawCanvas(*canvas, draw);
}

void UiCanvasRenderer::DrawCanvas(Canvas& canvas, Image& target) {
    Draw2D draw(target);
    DrawCanvas(canvas, draw);
}

void UiCanvasRenderer::DrawCanvas(Canvas& canvas, Draw2D& draw) {
    // Must come before the walk, which reads the rectangles placed here.
    canvas.ApplyLayout();
    const Image& target = draw.Target();
    UiPainter painter(draw);
    WalkCanvasGraphics(canvas, [&](const UiGraphicVisit& visit) {
        if (visit.alpha <= 0) return;
        if (visit.clip) {
            painter.draw().SetClip(ClipPixels(*visit.clip, target.Height()));
        } else {
            painter.draw().ResetClip();
        }
        painter.SetAlpha(visit.alpha);
        visit.graphic.Paint(painter);
    });
    // Without this the last graphic's clip would also cut whatever is drawn next.
    painter.draw().ResetClip();
}

}  // namespace engine
