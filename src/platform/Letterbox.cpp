/*
 * Fits a picture of fixed aspect into a window, and maps window pixels back to picture pixels
 * through the fitted rectangle.
 */
#include "platform/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace engine {

RectI LetterboxRect(int windowWidth, int windowHeight, int aspectWidth, int aspectHeight) {
    if (windowWidth <= 0 || windowHeight <= 0 || aspectWidth <= 0 || aspectHeight <= 0) return {};
    // Compare windowWidth / windowHeight with aspectWidth / aspectHeight without rounding.
    long long wideness = static_cast<long long>(windowWidth) * aspectHeight;
    long long wanted = static_cast<long long>(windowHeight) * aspectWidth;
    int width = windowWidth, height = windowHeight;
    // For 16:9 in a 1000 x 500 window, 9000 exceeds 8000: the window is too wide, so the height
    // stays 500 and the width becomes 889.
    if (wideness > wanted) {
        width = static_cast<int>(std::lround(static_cast<double>(windowHeight) * aspectWidth / aspectHeight));
    } else {
        height = static_cast<int>(std::lround(static_cast<double>(windowWidth) * aspectHeight / aspectWidth));
    }
    // In a very thin window the rounded side can come out as 0.
    width = std::max(1, width);
    height = std::max(1, height);
    return {(windowWidth - width) / 2, (windowHeight - height) / 2, width, height};
}

Vec2 WindowToImage(Vec2 windowPixel, RectI view, int imageWidth, int imageHeight) {
    if (view.Empty()) return {};
    float x = (windowPixel.x - view.x) * imageWidth / view.w;
    float yDown = (windowPixel.y - view.y) * imageHeight / view.h;
    return {x, imageHeight - yDown};
}

}  // namespace engine
