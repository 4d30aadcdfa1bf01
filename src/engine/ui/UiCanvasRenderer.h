#pragma once
// Draws every active screen canvas over a finished world image, canvases by sort order and each
// canvas's graphics in hierarchy order.
#include "engine/render/Image.h"

namespace engine {

class Canvas;

class UiCanvasRenderer {
  public:
    // `target` is the screen image (Screen::width() x Screen::height()).
    static void DrawCanvases(Image& target);
    static void DrawCanvas(Canvas& canvas, Image& target);
};

}  // namespace engine
