#pragma once
// Draws every active screen canvas over a finished world image, canvases by sort order and each
// canvas's graphics in hierarchy order.
#include "engine/render/Image.h"

namespace engine {

class Canvas;
class Draw2D;
class FrameRenderer;

class UiCanvasRenderer {
  public:
    // Draws the canvases as the last overlay of every frame; returns the overlay's id.
    static int AttachTo(FrameRenderer& frames);
    // `target` is the screen image (Screen::width() x Screen::height()).
    static void DrawCanvases(Image& target);
    static void DrawCanvases(Draw2D& draw);
    static void DrawCanvas(Canvas& canvas, Image& target);
    static void DrawCanvas(Canvas& canvas, Draw2D& draw);
};

}  // namespace engine
