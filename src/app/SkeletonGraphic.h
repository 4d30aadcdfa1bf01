#pragma once
// Shows the skeleton animation of its object inside its UI rectangle: skeleton space (pixels, y up)
// is centred on the rectangle, one skeleton pixel per UI unit.
#include "engine/ui/UiGraphic.h"

class SkeletonGraphic : public engine::Cloneable<SkeletonGraphic, engine::UiGraphic> {
  public:
    void Paint(engine::UiPainter& painter) const override;
};
