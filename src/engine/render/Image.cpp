/*
 * Converts colours to and from premultiplied bytes and manages a pixel buffer stored row by row
 * without padding. Resize sets width, height and buffer length together, and the fills and row
 * copies rely on the three agreeing.
 */
#include "engine/render/Image.h"

#include "engine/render/Blend.h"

#include <algorithm>
#include <cstring>

namespace engine {

namespace {
uint8_t ToByte(float v) {
    // Adding 0.5 before the cast rounds to nearest: 0.5 becomes 128.
    return static_cast<uint8_t>(Clamp01(v) * 255.0f + 0.5f);
}
}  // namespace

Pixel ToPixel(Color c) {
    float a = Clamp01(c.a);
    return {ToByte(c.r * a), ToByte(c.g * a), ToByte(c.b * a), ToByte(a)};
}

Color ToColor(Pixel p) {
    // Nothing can be recovered at zero alpha, and the division below would fail.
    if (p.a == 0) return Color::Clear();
    float a = p.a / 255.0f;
    return {p.r / 255.0f / a, p.g / 255.0f / a, p.b / 255.0f / a, a};
}

Image::Image(int width, int height, Pixel fill) {
    Resize(width, height, fill);
}

void Image::Fill(Pixel p) {
    blend::FillRow(pixels_.data(), p, pixels_.size());
}

void Image::Resize(int width, int height, Pixel fill) {
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    pixels_.assign(static_cast<size_t>(width_) * height_, fill);
}

void Image::CopyFrom(const Image& source, int sx, int sy, int w, int h, int dx, int dy) {
    // Clipping one origin shifts the other by the same amount, so pixels stay paired: sx = -2, w =
    // 5, dx = 0 becomes sx = 0, w = 3, dx = 2.
    if (sx < 0) w += sx, dx -= sx, sx = 0;
    if (sy < 0) h += sy, dy -= sy, sy = 0;
    if (dx < 0) w += dx, sx -= dx, dx = 0;
    if (dy < 0) h += dy, sy -= dy, dy = 0;
    w = std::min({w, source.width_ - sx, width_ - dx});
    h = std::min({h, source.height_ - sy, height_ - dy});
    for (int y = 0; y < h; ++y) {
        std::memcpy(Row(dy + y) + dx, source.Row(sy + y) + sx, static_cast<size_t>(w) * sizeof(Pixel));
    }
}

}  // namespace engine
