#pragma once
// An RGBA8 picture with premultiplied alpha: the pixel format of every texture and render target.
#include <cstdint>
#include <vector>

#include "engine/Math.h"

namespace engine {

// One premultiplied pixel, bytes in r, g, b, a order.
struct Pixel {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    constexpr bool operator==(const Pixel&) const = default;
};

// Straight-alpha colour (0..1) to a premultiplied pixel, and back.
Pixel ToPixel(Color c);
Color ToColor(Pixel p);

class Image {
  public:
    Image() = default;
    Image(int width, int height, Pixel fill = {});

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Empty() const { return width_ == 0 || height_ == 0; }

    Pixel* Row(int y) { return pixels_.data() + static_cast<size_t>(y) * width_; }
    const Pixel* Row(int y) const { return pixels_.data() + static_cast<size_t>(y) * width_; }
    Pixel& At(int x, int y) { return Row(y)[x]; }
    const Pixel& At(int x, int y) const { return Row(y)[x]; }
    Pixel* Data() { return pixels_.data(); }
    const Pixel* Data() const { return pixels_.data(); }

    void Fill(Pixel p);
    // Resizes to width x height; the content is undefined afterwards unless filled.
    void Resize(int width, int height, Pixel fill = {});
    // Copies the rectangle (sx, sy, w, h) of `source` to (dx, dy), clipped to both images.
    void CopyFrom(const Image& source, int sx, int sy, int w, int h, int dx, int dy);

  private:
    int width_ = 0;
    int height_ = 0;
    std::vector<Pixel> pixels_;
};

}  // namespace engine
