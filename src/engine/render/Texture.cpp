#include "engine/render/Texture.h"

#include <cmath>
#include <limits>

#include "engine/render/Blend.h"
#include "engine/render/Png.h"

namespace engine {

namespace {

int WrapIndex(int i, int size, WrapMode wrap) {
    if (wrap == WrapMode::Repeat) {
        i %= size;
        return i < 0 ? i + size : i;
    }
    return std::clamp(i, 0, size - 1);
}

}  // namespace

Texture::Texture(int width, int height, TextureFormat format)
    : image_(width, height, format == TextureFormat::RGB24 ? Pixel{0, 0, 0, 255} : Pixel{}),
      format_(format) {}

Texture::Texture(Image image, std::string name) : image_(std::move(image)), name_(std::move(name)) {}

std::shared_ptr<Texture> Texture::LoadPng(const std::string& path) {
    std::optional<Image> image = engine::LoadPng(path);
    if (!image) return nullptr;
    return std::make_shared<Texture>(std::move(*image), path);
}

void Texture::ReadPixels(const Image& source, RectI area, int dx, int dy) {
    image_.CopyFrom(source, area.x, area.y, area.w, area.h, dx, dy);
    if (format_ != TextureFormat::RGB24) return;
    for (int y = 0; y < image_.Height(); ++y) {
        Pixel* row = image_.Row(y);
        for (int x = 0; x < image_.Width(); ++x) row[x].a = 255;
    }
}

Pixel Texture::Sample(float u, float v) const {
    if (image_.Empty()) return {};
    float px = u * Width() - 0.5f;
    float py = (1.0f - v) * Height() - 0.5f;
    if (filter == FilterMode::Point) {
        return image_.At(WrapIndex(static_cast<int>(std::floor(px + 0.5f)), Width(), wrap),
                         WrapIndex(static_cast<int>(std::floor(py + 0.5f)), Height(), wrap));
    }
    float fx = std::floor(px), fy = std::floor(py);
    int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
    unsigned tx = static_cast<unsigned>((px - fx) * 256), ty = static_cast<unsigned>((py - fy) * 256);
    int xa = WrapIndex(x0, Width(), wrap), xb = WrapIndex(x0 + 1, Width(), wrap);
    int ya = WrapIndex(y0, Height(), wrap), yb = WrapIndex(y0 + 1, Height(), wrap);
    Pixel top = blend::Lerp(image_.At(xa, ya), image_.At(xb, ya), tx);
    Pixel bottom = blend::Lerp(image_.At(xa, yb), image_.At(xb, yb), tx);
    return blend::Lerp(top, bottom, ty);
}

RenderTarget::RenderTarget(int width, int height, int depthBits)
    : Texture(width, height), depthBits_(depthBits) {
    Resize(width, height);
}

void RenderTarget::Resize(int width, int height) {
    image_.Resize(width, height);
    depth_.assign(HasDepth() ? static_cast<size_t>(Width()) * Height() : 0,
                  std::numeric_limits<float>::infinity());
}

void RenderTarget::ClearDepth() {
    std::fill(depth_.begin(), depth_.end(), std::numeric_limits<float>::infinity());
}

}  // namespace engine
