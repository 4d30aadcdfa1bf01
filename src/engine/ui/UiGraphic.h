#pragma once
// Base of the UI elements that draw something in their rectangle (images, labels). Drawn in hierarchy
// order; a raycast target can be hit by pointers.
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class UiPainter;
class UiRect;

class UiGraphic : public Component {
  public:
    Color color = Color::White();
    bool raycastTarget = true;
    // Multiplies `color`: buttons and fields show their state (pressed, disabled) with it.
    Color stateTint = Color::White();
    Color EffectiveColor() const {
        return {color.r * stateTint.r, color.g * stateTint.g, color.b * stateTint.b, color.a * stateTint.a};
    }

    // The UiRect of this object, added when missing.
    UiRect& rectTransform() const;
    virtual void Paint(UiPainter& painter) const = 0;

  protected:
    UiGraphic() = default;
    UiGraphic(const UiGraphic&) = default;
};

}  // namespace engine
