/*
 * Draws the skeleton found on the same object through one combined transform to pixels, and paints
 * nothing when there is no skeleton.
 */
#include "app/SkeletonGraphic.h"

#include "engine/SceneObject.h"
#include "engine/ui/UiPainter.h"
#include "engine/ui/UiRect.h"
#include "engine/world/SkeletonAnimation.h"

void SkeletonGraphic::Paint(engine::UiPainter& painter) const {
    auto* skeleton = sceneObject()->GetComponent<engine::SkeletonAnimation>();
    if (!skeleton) return;
    const engine::UiRect& rect = rectTransform();
    engine::UiRectArea area = rect.rect();
    // Skeleton y points up, the area's y down from its top-left corner.
    engine::Affine2D skeletonToArea =
        engine::Affine2D::Translate(area.width / 2, area.height / 2) * engine::Affine2D::Scale(1, -1);
    // The product applies right to left: flip and centre first, then area units to pixels.
    skeleton->Draw(painter.draw(), painter.AreaToPixels(rect, area) * skeletonToArea,
                   painter.Tint(EffectiveColor()));
}
