#pragma once
// Axis-aligned boxes around object trees: of their renderers in world space, or of their UI
// rectangles in another object's space.
#include "engine/world/Geometry3D.h"

namespace engine {
class SceneObject;
}

class BoundsHelper {
  public:
    BoundsHelper() = delete;

    // Over the active renderers on `obj` and below; a zero box when there is none.
    static engine::Bounds GetBounds(const engine::SceneObject& obj);
    // Over the corners of the active UI rectangles on `obj` and below, in `relateObj`'s local space.
    static engine::Bounds GetRectTransformBounds(const engine::SceneObject& obj,
                                                 const engine::SceneObject& relateObj);
    // `a` grown to enclose `b`.
    static engine::Bounds CombineBounds(const engine::Bounds& a, const engine::Bounds& b) {
        return a.Encapsulate(b);
    }
};
