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

constexpr size_t kScaledCopiesKept = 16;

// Source sample positions of one axis for a stretch: index pairs and a weight in 0..256.
struct AxisSamples {
    std::vector<int> first, second;
    std::vector<unsigned> weight;
};

AxisSamples SampleAxis(int start, int length, int count, bool bilinear) {
    AxisSamples s;
    s.first.resize(count), s.second.resize(count), s.weight.resize(count);
    float step = static_cast<float>(length) / count;
    int last = start + length - 1;
    for (int i = 0; i < count; ++i) {
        float f = start + (i + 0.5f) * step - 0.5f;
        float base = bilinear ? std::floor(f) : std::floor(f + 0.5f);
        s.first[i] = std::clamp(static_cast<int>(base), start, last);
        s.second[i] = bilinear ? std::clamp(static_cast<int>(base) + 1, start, last) : s.first[i];
        s.weight[i] = bilinear ? static_cast<unsigned>((f - base) * 256.0f) : 0;
    }
    return s;
}

Image Stretch(const Image& pixels, RectI source, int width, int height, bool bilinear) {
    AxisSamples xs = SampleAxis(source.x, source.w, width, bilinear);
    AxisSamples ys = SampleAxis(source.y, source.h, height, bilinear);
    Image out(width, height);
    for (int j = 0; j < height; ++j) {
        const Pixel* upper = pixels.Row(ys.first[j]);
        const Pixel* lower = pixels.Row(ys.second[j]);
        Pixel* row = out.Row(j);
        for (int i = 0; i < width; ++i) {
            Pixel top = blend::Lerp(upper[xs.first[i]], upper[xs.second[i]], xs.weight[i]);
            Pixel bottom = blend::Lerp(lower[xs.first[i]], lower[xs.second[i]], xs.weight[i]);
            row[i] = blend::Lerp(top, bottom, ys.weight[j]);
        }
    }
    return out;
}

}  // namespace

const Image& Texture::Scaled(RectI source, int width, int height) const {
    ++useClock_;
    for (ScaledCopy& copy : scaled_) {
        if (copy.source == source && copy.width == width && copy.height == height && copy.filter == filter &&
            copy.version == version_) {
            copy.lastUse = useClock_;
            return copy.image;
        }
    }
    std::erase_if(scaled_, [this](const ScaledCopy& copy) { return copy.version != version_; });
    if (scaled_.size() >= kScaledCopiesKept) {
        scaled_.erase(std::min_element(scaled_.begin(), scaled_.end(),
                                       [](const auto& a, const auto& b) { return a.lastUse < b.lastUse; }));
    }
    Image image = Stretch(image_, source, width, height, filter == FilterMode::Bilinear);
    scaled_.push_back({source, width, height, filter, version_, useClock_, std::move(image)});
    return scaled_.back().image;
}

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
    Image& image = Pixels();
    image.CopyFrom(source, area.x, area.y, area.w, area.h, dx, dy);
    if (format_ != TextureFormat::RGB24) return;
    for (int y = 0; y < image.Height(); ++y) {
        Pixel* row = image.Row(y);
        for (int x = 0; x < image.Width(); ++x) row[x].a = 255;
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

void Texture::SampleSpan(const float* u, const float* v, int count, Pixel* out) const {
    if (image_.Empty() || filter != FilterMode::Bilinear || wrap != WrapMode::Clamp) {
        for (int i = 0; i < count; ++i) out[i] = Sample(u[i], v[i]);
        return;
    }
    // The common case, bilinear and clamped, with the per-texture work hoisted out of the loop.
    const float width = static_cast<float>(Width()), height = static_cast<float>(Height());
    const int lastX = Width() - 1, lastY = Height() - 1;
    for (int i = 0; i < count; ++i) {
        float px = std::clamp(u[i] * width - 0.5f, -1.0f, width),
              py = std::clamp((1.0f - v[i]) * height - 0.5f, -1.0f, height);
        int x0 = static_cast<int>(px + 1.0f) - 1, y0 = static_cast<int>(py + 1.0f) - 1;  // floor for px >= -1
        unsigned tx = static_cast<unsigned>((px - x0) * 256), ty = static_cast<unsigned>((py - y0) * 256);
        int xa = std::clamp(x0, 0, lastX), xb = std::clamp(x0 + 1, 0, lastX);
        const Pixel* upper = image_.Row(std::clamp(y0, 0, lastY));
        const Pixel* lower = image_.Row(std::clamp(y0 + 1, 0, lastY));
        out[i] =
            blend::Lerp(blend::Lerp(upper[xa], upper[xb], tx), blend::Lerp(lower[xa], lower[xb], tx), ty);
    }
}

RenderTarget::RenderTarget(int width, int height, int depthBits)
    : Texture(width, height), depthBits_(depthBits) {
    Resize(width, height);
}

void RenderTarget::Resize(int width, int height) {
    Pixels().Resize(width, height);
    depth_.assign(HasDepth() ? static_cast<size_t>(Width()) * Height() : 0,
                  std::numeric_limits<float>::infinity());
}

void RenderTarget::ClearDepth() {
    if (!depthWritten_) return;
    std::fill(depth_.begin(), depth_.end(), std::numeric_limits<float>::infinity());
    depthWritten_ = false;
}

}  // namespace engine
