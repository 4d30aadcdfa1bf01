#pragma once
// A picture in a UI rectangle: a sprite (usually from an atlas) tinted by a colour, stretched, 9-sliced
// or partly filled.
#include <memory>

#include "engine/render/Sprite.h"
#include "engine/ui/UiGraphic.h"
#include "engine/ui/UiRect.h"

namespace engine {

enum class UiImageType { Simple, Sliced, Filled };
enum class UiFillMethod { Horizontal, Vertical };

class UiImage : public Cloneable<UiImage, UiGraphic> {
  public:
    const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<Sprite> sprite) { sprite_ = std::move(sprite); }
    // Shows a whole texture (a capture, a photo) as the picture.
    void SetTexture(std::shared_ptr<Texture> texture);
    // Sizes the rectangle to the sprite's pixels, one UI unit per pixel.
    void SetNativeSize();

    UiImageType type = UiImageType::Simple;
    // Keeps the sprite's aspect inside the rectangle (Simple and Filled).
    bool preserveAspect = false;
    UiFillMethod fillMethod = UiFillMethod::Horizontal;
    // 0 fills from the left (or bottom), 1 from the right (or top).
    int fillOrigin = 0;
    float fillAmount = 1;

    void Paint(UiPainter& painter) const override;

  private:
    UiRectArea FittedArea(UiRectArea area) const;
    void PaintFilled(UiPainter& painter, const UiRect& rect, UiRectArea area) const;

    std::shared_ptr<Sprite> sprite_;
};

}  // namespace engine
