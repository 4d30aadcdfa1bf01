#pragma once
// The rectangle of a UI element, placed relative to its parent's rectangle by anchors and a pivot.
//
// Units are UI units of the canvas; y points up. The element's Transform holds its position: the
// anchored position is the pivot's offset from the anchor reference point (the point of the parent
// rectangle at lerp(anchorMin, anchorMax, pivot)). When the parent's rectangle changes, the canvas's
// layout pass moves the element with its anchors; writes to the Transform's local position stay valid.
#include <array>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

struct UiRectArea {
    float x = 0, y = 0, width = 0, height = 0;  // x, y: the bottom-left corner
    constexpr Vec2 min() const { return {x, y}; }
    constexpr Vec2 max() const { return {x + width, y + height}; }
    constexpr Vec2 center() const { return {x + width / 2, y + height / 2}; }
    constexpr bool Contains(Vec2 p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
};

class UiRect : public Cloneable<UiRect> {
  public:
    Vec2 anchorMin() const { return anchorMin_; }
    Vec2 anchorMax() const { return anchorMax_; }
    Vec2 pivot() const { return pivot_; }
    Vec2 sizeDelta() const { return sizeDelta_; }
    // Each keeps the anchored position.
    void SetAnchorMin(Vec2 anchor);
    void SetAnchorMax(Vec2 anchor);
    void SetAnchors(Vec2 anchorMin, Vec2 anchorMax);
    void SetPivot(Vec2 pivot);
    void SetSizeDelta(Vec2 sizeDelta) { sizeDelta_ = sizeDelta; }

    Vec2 anchoredPosition() const;
    void SetAnchoredPosition(Vec2 position);

    // The size whatever the anchors: (anchorMax - anchorMin) * parent size + sizeDelta.
    Vec2 size() const;
    float width() const { return size().x; }
    float height() const { return size().y; }
    void SetSize(Vec2 size);
    // The rectangle in this element's local space (the pivot is at the origin).
    UiRectArea rect() const;

    // World positions of the corners: bottom-left, top-left, top-right, bottom-right.
    std::array<Vec3, 4> GetWorldCorners() const;
    // A world point (a screen pixel for screen-space canvases) inside the rectangle.
    bool ContainsWorldPoint(Vec2 worldPoint) const;

    // Clips what is drawn below it and what pointers can hit there (a scroll view's viewport).
    bool clipChildren = false;

    // The layout pass: follows a change of the parent's rectangle.
    void FollowParent();
    UiRect* parentRect() const;

  private:
    Vec2 AnchorReference() const;

    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 sizeDelta_{100, 100};
    // The anchor reference point the Transform's position was last placed against, and for which parent.
    Vec2 placedReference_;
    const Transform* placedParent_ = nullptr;
};

}  // namespace engine
