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

    // The UiRect of this object, added when missing.
    UiRect& rectTransform() const;
    virtual void Paint(UiPainter& painter) const = 0;

  protected:
    UiGraphic() = default;
    UiGraphic(const UiGraphic&) = default;
};

}  // namespace engine
