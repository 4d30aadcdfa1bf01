#pragma once
// A sprite: a rectangle of a texture with a pivot and a 9-slice border.
#include <memory>
#include <string>

#include "engine/render/Texture.h"

namespace engine {

// Border widths in texture pixels; the corners keep their size when a sliced sprite is stretched.
struct SpriteBorder {
    float left = 0, bottom = 0, right = 0, top = 0;
    constexpr bool operator==(const SpriteBorder&) const = default;
    constexpr bool Any() const { return left > 0 || bottom > 0 || right > 0 || top > 0; }
};

class Sprite {
  public:
    // `rect` is in texture pixels (origin top-left); `pivot` is normalised with (0, 0) at the bottom-left.
    Sprite(std::string name, std::shared_ptr<Texture> texture, RectI rect, Vec2 pivot = {0.5f, 0.5f},
           SpriteBorder border = {}, float pixelsPerUnit = 100.0f);
    // The whole texture as one sprite.
    static std::shared_ptr<Sprite> FromTexture(std::shared_ptr<Texture> texture, std::string name = {});

    const std::string& Name() const { return name_; }
    const std::shared_ptr<Texture>& GetTexture() const { return texture_; }
    RectI Rect() const { return rect_; }
    Vec2 Size() const { return {static_cast<float>(rect_.w), static_cast<float>(rect_.h)}; }
    Vec2 Pivot() const { return pivot_; }
    SpriteBorder Border() const { return border_; }
    float PixelsPerUnit() const { return pixelsPerUnit_; }

  private:
    std::string name_;
    std::shared_ptr<Texture> texture_;
    RectI rect_;
    Vec2 pivot_;
    SpriteBorder border_;
    float pixelsPerUnit_;
};

}  // namespace engine
