#pragma once
// Textures (pictures the renderer samples) and render targets (textures it draws into).
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/Geometry2D.h"
#include "engine/render/Image.h"

namespace engine {

enum class FilterMode { Point, Bilinear };

// A stretched (or turned) copy of a texture region with, for each row, the span of its pixels that are
// not clear ([from, to) of `visible`) and the first run of fully opaque ones (`opaque`, empty when there
// is none): drawn over anything, clear pixels change nothing and opaque ones replace what is there.
struct ScaledPicture {
    struct Run {
        int from = 0, to = 0;
    };
    explicit ScaledPicture(Image picture);

    Image image;
    std::vector<Run> visible, opaque;
};
enum class WrapMode { Clamp, Repeat };
// RGB24 textures are opaque: whatever is read into them is seen over black.
enum class TextureFormat { RGBA32, RGB24 };

class Texture {
  public:
    Texture() = default;
    Texture(int width, int height, TextureFormat format = TextureFormat::RGBA32);
    explicit Texture(Image image, std::string name = {});
    virtual ~Texture() = default;

    // nullptr (logged) when the file is missing or not a PNG.
    static std::shared_ptr<Texture> LoadPng(const std::string& path);

    int Width() const { return image_.Width(); }
    int Height() const { return image_.Height(); }
    // Write access counts as a change (see Version): take it again for every change of the picture.
    Image& Pixels() {
        version_ = NextVersion();
        return image_;
    }
    const Image& Pixels() const { return image_; }
    // Grows whenever the pixels may have changed; no two textures share one, so a texture and its
    // version name its picture even across textures freed and made again.
    uint64_t Version() const { return version_; }

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    TextureFormat Format() const { return format_; }

    FilterMode filter = FilterMode::Bilinear;
    WrapMode wrap = WrapMode::Clamp;

    // Copies `area` of `source` to (dx, dy) of this texture (a render target read back).
    void ReadPixels(const Image& source, RectI area, int dx, int dy);
    // Samples at texture coordinates (u right, v up: (0, 0) is the bottom-left corner).
    Pixel Sample(float u, float v) const;
    // out[i] = Sample(u[i], v[i]) for a run of pixels.
    void SampleSpan(const float* u, const float* v, int count, Pixel* out) const;
    // The one colour of a small region (a plain dimmer or panel stretched over the screen), if it has
    // one; kept until the pixels change.
    std::optional<Pixel> UniformColour(RectI source) const;
    // `source` stretched to width x height with this texture's filter. Copies are kept (a few per
    // texture, least recently used dropped) until the pixels change, so a sprite drawn at the same
    // size every frame is stretched once.
    const ScaledPicture& Scaled(RectI source, int width, int height) const;
    // `source` stretched to width x height and turned by turn / turns of a full circle (clockwise on
    // screen), centred in the returned picture, with soft edges; cached like Scaled.
    const ScaledPicture& Rotated(RectI source, int width, int height, int turn, int turns) const;

  private:
    struct ScaledCopy {
        RectI source;
        int width, height;
        FilterMode filter;
        uint64_t version, lastUse;
        ScaledPicture picture;
    };

    Image image_;
    std::string name_;
    TextureFormat format_ = TextureFormat::RGBA32;
    static uint64_t NextVersion();

    uint64_t version_ = NextVersion();
    mutable std::vector<ScaledCopy> scaled_;
    struct UniformArea {
        RectI source;
        std::optional<Pixel> colour;
    };
    mutable std::vector<UniformArea> uniform_;
    mutable uint64_t uniformVersion_ = 0;
    mutable uint64_t useClock_ = 0;
    using RotatedKey = std::array<int, 8>;
    struct RotatedKeyHash {
        size_t operator()(const RotatedKey& key) const;
    };
    mutable std::unordered_map<RotatedKey, ScaledPicture, RotatedKeyHash> rotated_;
    mutable uint64_t rotatedVersion_ = 0;
};

// A texture the renderer draws into, with an optional depth buffer (smaller is nearer).
class RenderTarget : public Texture {
  public:
    RenderTarget(int width, int height, int depthBits = 24);

    void Resize(int width, int height);
    bool HasDepth() const { return depthBits_ > 0; }
    int DepthBits() const { return depthBits_; }
    float* DepthRow(int y) { return depth_.data() + static_cast<size_t>(y) * Width(); }
    void Clear(Pixel color) { Pixels().Fill(color); }
    // Clears only when depth was written since the last clear.
    void ClearDepth();
    void MarkDepthWritten() { depthWritten_ = true; }
    // Some depth was written since the last clear (else every depth test passes).
    bool DepthWritten() const { return depthWritten_; }

  private:
    int depthBits_;
    bool depthWritten_ = false;
    std::vector<float> depth_;
};

}  // namespace engine
