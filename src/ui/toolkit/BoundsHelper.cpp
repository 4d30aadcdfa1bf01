/*
 * Merges many boxes into one, starting from no box instead of a zero one; otherwise each result
 * would be stretched to include the origin.
 */
#include "ui/toolkit/BoundsHelper.h"

#include <optional>

#include "engine/SceneObject.h"
#include "engine/ui/UiRect.h"
#include "engine/world/Renderer.h"

using engine::Bounds;

namespace {

// Grows a box that starts as none.
void Enclose(std::optional<Bounds>& total, const Bounds& box) {
    total = total ? total->Encapsulate(box) : box;
}

}  // namespace

Bounds BoundsHelper::GetBounds(const engine::SceneObject& obj) {
    std::optional<Bounds> total;
    for (const engine::Renderer* renderer : obj.GetComponentsInChildren<engine::Renderer>())
        if (renderer->enabled()) Enclose(total, renderer->WorldBounds());
    return total.value_or(Bounds{});
}

Bounds BoundsHelper::GetRectTransformBounds(const engine::SceneObject& obj,
                                            const engine::SceneObject& relateObj) {
    std::optional<Bounds> total;
    for (const engine::UiRect* rect : obj.GetComponentsInChildren<engine::UiRect>()) {
        if (!rect->enabled()) continue;
        for (engine::Vec3 corner : rect->GetWorldCorners()) {
            // Corners are converted one by one, so the box follows relateObj's axes even when a
            // rectangle is rotated against them. Each then enters as a box of zero size.
            const engine::Vec3 local = relateObj.transform().InverseTransformPoint(corner);
            Enclose(total, {local, {}});
        }
    }
    return total.value_or(Bounds{});
}
