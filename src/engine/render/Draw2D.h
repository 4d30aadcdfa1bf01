#pragma once
// 2D drawing into an image: filled rectangles, sprites (plain or 9-slice, axis-aligned or under
// any affine map), and text. Coordinates are pixels with the origin at the top-left, y down.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/render/DirtyTiles.h"
#include "engine/render/DrawList.h"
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
    // Keeps every call in `recording` instead of drawing it (into a picture of the target's size).
    Draw2D(Image& target, DrawList& recording);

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
    // `source` stretched to width x height and turned (Texture::Rotated), centred on (centreX, centreY).
    void DrawTurned(const Texture& texture, RectI source, int width, int height, int turn, int turns,
                    float centreX, float centreY, Pixel tint, BlendMode blend);
    void DrawText(const Font& font, std::string_view utf8, RectF box, const TextStyle& style);

    // Draws only within these tiles (null: everywhere).
    void LimitTo(const DirtyTiles* tiles) { tiles_ = tiles; }
    const DirtyTiles* Limit() const { return tiles_; }
    // Draws a kept call, within its clip.
    void Replay(const DrawCall& call);
    // Calls draw(part) for the parts of `area` that are to be drawn.
    template <class Draw>
    void ForAreas(RectI area, Draw&& draw) const {
        if (tiles_) {
            tiles_->ForAreas(area, draw);
        } else if (!area.Empty()) {
            draw(area);
        }
    }
    // Calls draw(x0, x1) for the parts of [x0, x1) on row y that are to be drawn.
    template <class Draw>
    void ForSpans(int y, int x0, int x1, Draw&& draw) const {
        if (tiles_) {
            tiles_->ForSpans(y, x0, x1, draw);
        } else if (x0 < x1) {
            draw(x0, x1);
        }
    }

    // Pixels handed to the blend kernels so far (overdraw counted), for measurements.
    uint64_t BlendedPixels() const { return blendedPixels_; }

  private:
    void DrawRegion(const Texture& texture, RectI source, RectF local, const Affine2D& localToPixel,
                    Pixel tint, BlendMode blend);
    void DrawAxisAligned(const Texture& texture, RectI source, RectF dest, Pixel tint, BlendMode blend);
    void DrawTransformed(const Texture& texture, RectI source, RectF local, const Affine2D& localToPixel,
                         Pixel tint, BlendMode blend);
    void BlendRow(Pixel* dst, const Pixel* src, int count, Pixel tint, BlendMode blend);
    static void BlendPixels(Pixel* dst, const Pixel* src, int count, Pixel tint, BlendMode blend);
    void DrawSliced(const Sprite& sprite, Vec2 size, const Affine2D& localToPixel, Pixel tint,
                    float borderScale);
    void FillArea(RectF rect, Pixel color);
    void FillSolid(RectI area, Pixel color);
    void DrawPicture(const ScaledPicture& picture, int x, int y, RectI area, Pixel tint, BlendMode blend);
    void DrawGlyphs(const Font& font, float size, Pixel color, const std::vector<PlacedGlyph>& glyphs);
    template <class Call>
    void Record(RectI bounds, const CallKey& key, Call&& call);

    Image& target_;
    DrawList* recording_ = nullptr;
    const DirtyTiles* tiles_ = nullptr;
    RectI clip_;
    uint64_t blendedPixels_ = 0;
    std::vector<Pixel> rowScratch_;
};

}  // namespace engine
