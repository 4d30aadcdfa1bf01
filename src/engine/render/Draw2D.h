#pragma once
// 2D drawing into an image: filled rectangles, sprites (plain or 9-slice, axis-aligned or under
// any affine map), and text. Coordinates are pixels with the origin at the top-left, y down.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/render/Font.h"
#include "engine/render/Geometry2D.h"
#include "engine/render/Sprite.h"

namespace engine {

enum class BlendMode { Alpha, Additive };
enum class SpriteDrawMode { Simple, Sliced };

struct TextStyle {
    float size = 24;  // em size in pixels
    Color color = Color::White();
    TextAlign align = TextAlign::UpperLeft;
    bool wrap = false;
    float lineSpacing = 1.0f;
};

class Draw2D {
  public:
    explicit Draw2D(Image& target);

    Image& Target() { return target_; }
    // Drawing is limited to `clip` (intersected with the target).
    void SetClip(RectI clip);
    void ResetClip();
    RectI Clip() const { return clip_; }

    void FillRect(RectF rect, Color color);
    // `source` is in texture pixels; stretched into `dest`. `tint` multiplies the texture.
    void DrawImage(const Texture& texture, RectI source, RectF dest, Color tint = Color::White(),
                   BlendMode blend = BlendMode::Alpha);
    // The same with a tint that is already a premultiplied pixel.
    void DrawImage(const Texture& texture, RectI source, RectF dest, Pixel tint, BlendMode blend);
    // Sliced mode keeps the sprite's border at `borderScale` pixels per texture pixel.
    void DrawSprite(const Sprite& sprite, RectF dest, Color tint = Color::White(),
                    SpriteDrawMode mode = SpriteDrawMode::Simple, float borderScale = 1.0f);
    // Draws the sprite over the local rectangle (0, 0)-(size), mapped to pixels by `localToPixel`.
    void DrawSpriteTransformed(const Sprite& sprite, Vec2 size, const Affine2D& localToPixel,
                               Color tint = Color::White(), SpriteDrawMode mode = SpriteDrawMode::Simple,
                               float borderScale = 1.0f);
    // Blends `image` unscaled with its top-left corner at pixel (x, y).
    void BlendImage(const Image& image, int x, int y, Pixel tint, BlendMode blend = BlendMode::Alpha);
    void DrawText(const Font& font, std::string_view utf8, RectF box, const TextStyle& style);

    // Pixels handed to the blend kernels so far (overdraw counted), for measurements.
    uint64_t BlendedPixels() const { return blendedPixels_; }

  private:
    void DrawRegion(const Texture& texture, RectI source, RectF local, const Affine2D& localToPixel,
                    Pixel tint, BlendMode blend);
    void DrawAxisAligned(const Texture& texture, RectI source, RectF dest, Pixel tint, BlendMode blend);
    void DrawTransformed(const Texture& texture, RectI source, RectF local, const Affine2D& localToPixel,
                         Pixel tint, BlendMode blend);
    void BlendRow(Pixel* dst, const Pixel* src, int count, Pixel tint, BlendMode blend);
    void DrawSliced(const Sprite& sprite, Vec2 size, const Affine2D& localToPixel, Pixel tint,
                    float borderScale);

    Image& target_;
    RectI clip_;
    uint64_t blendedPixels_ = 0;
    std::vector<Pixel> rowScratch_;
};

}  // namespace engine
