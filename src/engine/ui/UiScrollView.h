#pragma once
// A scroll view: a viewport that shows part of a larger content panel, scrolled by dragging (with
// inertia after the finger lets go), by the wheel, or by setting the normalised position.
//
// Normalised position per axis: 0 shows the content's left (bottom) end, 1 its right (top) end.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/ui/UiEvent.h"
#include "engine/ui/UiHandlers.h"
#include "engine/ui/UiRect.h"

namespace engine {

enum class UiScrollMovement { Unrestricted, Clamped };

class UiScrollView : public Cloneable<UiScrollView>,
                     public IInitializePotentialDragHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler,
                     public IScrollHandler {
  public:
    Ref<UiRect> viewport;  // this object's own rectangle when unset
    Ref<UiRect> content;
    bool horizontal = true;
    bool vertical = true;
    UiScrollMovement movementType = UiScrollMovement::Clamped;
    bool inertia = true;
    // Share of the speed kept after one second of free movement.
    float decelerationRate = 0.135f;
    // UI units per wheel step.
    float scrollSensitivity = 40;

    UiEvent<Vec2> onValueChanged;

    Vec2 normalizedPosition() const;
    void SetNormalizedPosition(Vec2 position);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    Vec2 velocity() const { return velocity_; }
    void StopMovement() { velocity_ = {}; }

    void LateUpdate() override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnScroll(PointerEventData& eventData) override;

  private:
    struct Bounds {
        Vec2 min, max;
        Vec2 size() const { return max - min; }
    };
    UiRect* ViewRect() const;
    // Both rectangles in the viewport's local space.
    Bounds ViewBounds() const;
    Bounds ContentBounds() const;
    // A screen point in the viewport's local space.
    Vec2 ViewportPoint(Vec2 screenPoint) const;
    // Moves the content by `offset` viewport units (only along the scrolling axes), clamped.
    void MoveContent(Vec2 offset);
    // The offset that brings the content back inside its limits.
    Vec2 ClampOffset(Vec2 offset) const;

    Vec2 velocity_;
    Vec2 dragStartPointer_;
    Vec2 dragStartContent_;  // content minimum corner, viewport units
    bool dragging_ = false;
    Vec2 lastContentMin_;
};

}  // namespace engine
