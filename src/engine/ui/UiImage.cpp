/*
 * Draws a sprite, or a plain tinted box when there is none, into the element's rectangle. Painting
 * takes one of three routes: sliced pictures use the whole rectangle, simple ones may first be
 * fitted to the sprite's aspect, and filled ones may be fitted too and are then cropped. Areas
 * stay in UI units until the painter maps them to target pixels.
 */
#include "engine/ui/UiImage.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/UiPainter.h"

namespace engine {

void UiImage::SetTexture(std::shared_ptr<Texture> texture) {
    sprite_ = texture ? Sprite::FromTexture(std::move(texture)) : nullptr;
}

void UiImage::SetNativeSize() {
    if (sprite_) rectTransform().SetSize(sprite_->Size());
}

// Both heights are divisors, so a zero or negative one returns the area unchanged. A square sprite
// in a 200 by 100 area becomes 100 wide and moves 50 right; in a 100 by 200 area it becomes 100
// high and moves 50 up.
UiRectArea UiImage::FittedArea(UiRectArea area) const {
    if (!preserveAspect || !sprite_ || sprite_->Size().y <= 0 || area.height <= 0) return area;
    float spriteAspect = sprite_->Size().x / sprite_->Size().y;
    if (area.width / area.height > spriteAspect) {
        float width = area.height * spriteAspect;
        return {area.x + (area.width - width) / 2, area.y, width, area.height};
    }
    float height = area.width / spriteAspect;
    return {area.x, area.y + (area.height - height) / 2, area.width, height};
}

void UiImage::Paint(UiPainter& painter) const {
    const UiRect& rect = rectTransform();
    UiRectArea area = rect.rect();
    Color tint = painter.Tint(EffectiveColor());
    if (!sprite_) {
        // Without a sprite an image is a plain coloured rectangle (panels, masks).
        if (tint.a > 0) painter.draw().FillRect(painter.PixelBox(rect, area), tint);
        return;
    }
    if (type == UiImageType::Filled) {
        PaintFilled(painter, rect, FittedArea(area));
        return;
    }
    UiRectArea drawn = type == UiImageType::Sliced ? area : FittedArea(area);
    SpriteDrawMode mode = type == UiImageType::Sliced ? SpriteDrawMode::Sliced : SpriteDrawMode::Simple;
    painter.draw().DrawSpriteTransformed(*sprite_, {drawn.width, drawn.height},
                                         painter.AreaToPixels(rect, drawn), tint, mode,
                                         painter.PixelScale(rect));
}

void UiImage::PaintFilled(UiPainter& painter, const UiRect& rect, UiRectArea area) const {
    float amount = Clamp01(fillAmount);
    if (amount <= 0) return;
    RectI source = sprite_->Rect();
    bool horizontal = fillMethod == UiFillMethod::Horizontal;
    bool fromEnd = fillOrigin == 1;
    // Crop the sprite and the area by the same fraction; texture rows run top-down, areas bottom-up.
    if (horizontal) {
        int width = static_cast<int>(std::lround(source.w * amount));
        if (fromEnd) source.x += source.w - width;
        source.w = width;
        float shown = area.width * amount;
        if (fromEnd) area.x += area.width - shown;
        area.width = shown;
    } else {
        int height = static_cast<int>(std::lround(source.h * amount));
        // Rows count from the top, so filling from the bottom keeps the last ones: 40 rows at 0.25
        // leave 10, starting 30 further down.
        if (!fromEnd) source.y += source.h - height;
        source.h = height;
        float shown = area.height * amount;
        if (fromEnd) area.y += area.height - shown;
        area.height = shown;
    }
    // The crop is rounded to whole texels, so a small amount can leave none: 10 at 0.04 rounds to
    // 0.
    if (source.Empty()) return;
    Sprite part(sprite_->Name(), sprite_->GetTexture(), source);
    painter.draw().DrawSpriteTransformed(part, {area.width, area.height}, painter.AreaToPixels(rect, area),
                                         painter.Tint(EffectiveColor()));
}

}  // namespace engine
