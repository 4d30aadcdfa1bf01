#pragma once
// A line or block of text in a UI rectangle.
#include <memory>
#include <string>

#include "engine/render/Font.h"
#include "engine/ui/UiGraphic.h"

namespace engine {

class UiLabel : public Cloneable<UiLabel, UiGraphic> {
  public:
    std::string text;     // UTF-8
    float fontSize = 28;  // UI units
    TextAlign alignment = TextAlign::MiddleCenter;
    bool wrap = true;
    float lineSpacing = 1;

    // The label's font; the default one (Latin with a Chinese fallback) unless set.
    const std::shared_ptr<Font>& font() const;
    void SetFont(std::shared_ptr<Font> font) { font_ = std::move(font); }
    // Width of the text in UI units on one line.
    float preferredWidth() const;
    // Keeps the text on one line within `width`: no wrapping, and `largest` made smaller as needed.
    void FitOnOneLine(float width, float largest);

    void Paint(UiPainter& painter) const override;

    // Shared by every label without a font of its own: the resource "Fonts/Default" if one is
    // registered, else the system fonts.
    static std::shared_ptr<Font> DefaultFont();

  private:
    mutable std::shared_ptr<Font> font_;
};

}  // namespace engine
