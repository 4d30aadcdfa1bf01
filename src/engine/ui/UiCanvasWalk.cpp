/*
 * Walks a canvas depth first, handing each enabled graphic to a callback along with the opacity,
 * hit blocking and clip that apply to it. The state is passed by value, so what one branch changes
 * never reaches its siblings. Inactive objects end the walk for their whole subtree.
 */
#include "engine/ui/UiCanvasWalk.h"

#include <algorithm>

#include "engine/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiGraphic.h"
#include "engine/ui/UiGroup.h"

namespace engine {
namespace {

struct WalkState {
    float alpha = 1;
    bool blocksRaycasts = true;
    std::optional<UiRectArea> clip;
};

UiRectArea Intersect(UiRectArea a, UiRectArea b) {
    float left = std::max(a.x, b.x), bottom = std::max(a.y, b.y);
    float right = std::min(a.x + a.width, b.x + b.width), top = std::min(a.y + a.height, b.y + b.height);
    // Boxes that do not overlap give a size of zero instead of a negative one.
    return {left, bottom, std::max(0.0f, right - left), std::max(0.0f, top - bottom)};
}

WalkState ApplyObject(const SceneObject& object, WalkState state) {
    for (UiGroup* group : object.GetComponents<UiGroup>()) {
        if (!group->enabled()) continue;
        // Drops the opacity and blocking gathered so far but keeps the clip, which groups do not
        // control.
        if (group->ignoreParentGroups) state = {1, true, state.clip};
        state.alpha *= group->alpha;
        state.blocksRaycasts = state.blocksRaycasts && group->blocksRaycasts;
    }
    return state;
}

void Walk(const SceneObject& object, WalkState state,
          const std::function<void(const UiGraphicVisit&)>& visit) {
    if (!object.activeInHierarchy()) return;
    state = ApplyObject(object, state);
    for (UiGraphic* graphic : object.GetComponents<UiGraphic>()) {
        if (graphic->enabled())
            visit({*graphic, state.alpha, state.blocksRaycasts && graphic->raycastTarget, state.clip});
    }
    // Narrowed only after the object's own graphics were visited, so clipChildren affects the
    // children and not the element itself.
    if (UiRect* rect = object.GetComponent<UiRect>(); rect != nullptr && rect->clipChildren) {
        UiRectArea box = WorldBox(*rect);
        state.clip = state.clip ? Intersect(*state.clip, box) : box;
    }
    const Transform& t = object.transform();
    for (int i = 0; i < t.childCount(); ++i) Walk(t.GetChild(i)->sceneObject(), state, visit);
}

}  // namespace

// For a turned element this is the upright box around its four corners, which is larger than the
// element.
UiRectArea WorldBox(const UiRect& rect) {
    auto corners = rect.GetWorldCorners();
    float left = corners[0].x, right = corners[0].x, bottom = corners[0].y, top = corners[0].y;
    for (const Vec3& c : corners) {
        left = std::min(left, c.x);
        right = std::max(right, c.x);
        bottom = std::min(bottom, c.y);
        top = std::max(top, c.y);
    }
    return {left, bottom, right - left, top - bottom};
}

void WalkCanvasGraphics(Canvas& canvas, const std::function<void(const UiGraphicVisit&)>& visit) {
    Walk(*canvas.sceneObject(), WalkState{}, visit);
}

}  // namespace engine
