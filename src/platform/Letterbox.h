#pragma once
// Fitting a fixed-aspect picture into a window with bars, and mapping window pixels back into it.
#include "engine/Math.h"
#include "engine/render/Geometry2D.h"

namespace engine {

// The largest rectangle of aspect aspectWidth : aspectHeight centred in the window (window pixels,
// origin top-left).
RectI LetterboxRect(int windowWidth, int windowHeight, int aspectWidth, int aspectHeight);

// A window pixel (origin top-left, y down) inside `view` to a pixel of an image of imageWidth x
// imageHeight shown there (origin bottom-left, y up). Points in the bars map outside the image.
Vec2 WindowToImage(Vec2 windowPixel, RectI view, int imageWidth, int imageHeight);

}  // namespace engine
