/*
 * Measures and draws label text. A label without a font takes the default when first measured or
 * painted and keeps it; if none loads, its width is 0 and nothing is drawn.
 */
#include "engine/ui/UiLabel.h"

#include "engine/Resources.h"
#include "engine/ui/UiPainter.h"

namespace engine {

std::shared_ptr<Font> UiLabel::DefaultFont() {
    constexpr const char* kPath = "Fonts/Default";
    if (auto font = Resources::Load<Font>(kPath)) return font;
    std::shared_ptr<Font> font = Font::LoadDefault((Resources::root() / "Fonts").string());
    if (!font) font = Font::LoadDefault();
    // Registering lets later calls return at the Load above; a failed load registers nothing, so
    // the next call tries again.
    if (font) Resources::RegisterAsset<Font>(kPath, font);
    return font;
}

const std::shared_ptr<Font>& UiLabel::font() const {
    if (!font_) font_ = DefaultFont();
    return font_;
}

float UiLabel::preferredWidth() const {
    const std::shared_ptr<Font>& f = font();
    return f ? f->MeasureWidth(DecodeUtf8(text), fontSize) : 0.0f;
}

void UiLabel::FitOnOneLine(float width, float largest) {
    wrap = false;
    fontSize = largest;
    const float needed = preferredWidth();
    // Scales size by the overshoot: 300 units needed in a width of 150 turns size 28 into 14.
    if (needed > width && needed > 0) fontSize = largest * width / needed;
}

void UiLabel::Paint(UiPainter& painter) const {
    const std::shared_ptr<Font>& f = font();
    if (!f || text.empty()) return;
    const UiRect& rect = rectTransform();
    TextStyle style;
    style.size = fontSize * painter.PixelScale(rect);
    style.color = painter.Tint(EffectiveColor());
    style.align = alignment;
    style.wrap = wrap;
    style.lineSpacing = lineSpacing;
    painter.draw().DrawText(*f, text, painter.PixelBox(rect, rect.rect()), style);
}

}  // namespace engine
