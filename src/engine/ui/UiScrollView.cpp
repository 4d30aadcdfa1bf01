/*
 * Scrolls a content rectangle behind a viewport, with all measuring done in the viewport's local
 * units. Drag and wheel handlers work out an offset, add the correction from ClampOffset and pass
 * the sum to MoveContent, which alone writes the content's Transform. LateUpdate then coasts on
 * velocity_ or pulls stray content back, measures the speed of a running drag, and raises
 * onValueChanged if the content's minimum corner moved since the last pass.
 */
#include "engine/ui/UiScrollView.h"

#include <cmath>

#include "engine/SceneObject.h"
#include "engine/Time.h"

namespace engine {
namespace {

float Axis(Vec2 v, int axis) {
    return axis == 0 ? v.x : v.y;
}
void SetAxis(Vec2& v, int axis, float value) {
    (axis == 0 ? v.x : v.y) = value;
}

}  // namespace

UiRect* UiScrollView::ViewRect() const {
    if (UiRect* rect = viewport.get()) return rect;
    return sceneObject()->GetComponent<UiRect>();
}

UiScrollView::Bounds UiScrollView::ViewBounds() const {
    UiRectArea area = ViewRect()->rect();
    return {area.min(), area.max()};
}

UiScrollView::Bounds UiScrollView::ContentBounds() const {
    const Transform& view = ViewRect()->transform();
    auto corners = content->GetWorldCorners();
    Vec3 first = view.InverseTransformPoint(corners[0]);
    // Starts from a real corner, since a zero box would wrongly take in the view's origin. Taking
    // the extremes of all corners gives an upright box even for rotated content.
    Bounds bounds{{first.x, first.y}, {first.x, first.y}};
    for (const Vec3& corner : corners) {
        Vec3 local = view.InverseTransformPoint(corner);
        bounds.min = {std::min(bounds.min.x, local.x), std::min(bounds.min.y, local.y)};
        bounds.max = {std::max(bounds.max.x, local.x), std::max(bounds.max.y, local.y)};
    }
    return bounds;
}

Vec2 UiScrollView::ViewportPoint(Vec2 screenPoint) const {
    const Transform& view = ViewRect()->transform();
    Vec3 local = view.InverseTransformPoint({screenPoint.x, screenPoint.y, view.position().z});
    return {local.x, local.y};
}

Vec2 UiScrollView::normalizedPosition() const {
    if (!content || ViewRect() == nullptr) return {};
    Bounds view = ViewBounds();
    Bounds shown = ContentBounds();
    Vec2 position;
    for (int axis = 0; axis < 2; ++axis) {
        float hidden = Axis(shown.size(), axis) - Axis(view.size(), axis);
        float offset = Axis(view.min, axis) - Axis(shown.min, axis);
        // Content 500 tall at minimum -250 in a view 200 tall at minimum -100 hides 300 and is
        // offset by 150, giving 0.5. When both sizes match there is nothing to divide by, so the
        // result snaps to one end.
        SetAxis(position, axis, std::fabs(hidden) < 1e-4f ? (offset > 0 ? 1.0f : 0.0f) : offset / hidden);
    }
    return position;
}

void UiScrollView::SetNormalizedPosition(Vec2 position) {
    if (!content || ViewRect() == nullptr) return;
    Bounds view = ViewBounds();
    Bounds shown = ContentBounds();
    Vec2 offset;
    for (int axis = 0; axis < 2; ++axis) {
        float hidden = Axis(shown.size(), axis) - Axis(view.size(), axis);
        // Inverse of normalizedPosition: position 0.5 with 300 hidden and a view minimum of -100
        // wants the content minimum at -250.
        float wantedMin = Axis(view.min, axis) - Axis(position, axis) * hidden;
        SetAxis(offset, axis, wantedMin - Axis(shown.min, axis));
    }
    // Otherwise LateUpdate would coast away from the position just set.
    velocity_ = {};
    MoveContent(offset);
}

// Applies the offset exactly as given, so callers choose the axes and add the clamping correction
// first.
void UiScrollView::MoveContent(Vec2 offset) {
    if (offset.x == 0 && offset.y == 0) return;
    const Transform& view = ViewRect()->transform();
    Vec3 worldFrom = view.TransformPoint({0, 0, 0});
    Vec3 worldTo = view.TransformPoint({offset.x, offset.y, 0});
    Transform& moved = content->transform();
    // Converting two points and subtracting them cancels the translations, leaving only the
    // rotation and scale between the view's space and that of the content's parent.
    Vec3 localFrom = moved.parent() != nullptr ? moved.parent()->InverseTransformPoint(worldFrom) : worldFrom;
    Vec3 localTo = moved.parent() != nullptr ? moved.parent()->InverseTransformPoint(worldTo) : worldTo;
    moved.SetLocalPosition(moved.localPosition() + (localTo - localFrom));
}

// Returns what must be added to the planned offset, not the clamped offset itself. For a view from
// -100 to 100 and content from -250 to 250, an offset of 200 would put the minimum at -50, so the
// correction is -50 and the content moves by 150.
Vec2 UiScrollView::ClampOffset(Vec2 offset) const {
    if (movementType == UiScrollMovement::Unrestricted) return {};
    Bounds view = ViewBounds();
    Bounds shown = ContentBounds();
    Vec2 pivot = content->pivot();
    Vec2 correction;
    for (int axis = 0; axis < 2; ++axis) {
        if (axis == 0 ? !horizontal : !vertical) continue;
        float min = Axis(shown.min, axis) + Axis(offset, axis);
        float max = Axis(shown.max, axis) + Axis(offset, axis);
        // Content smaller than the view rests where its pivot puts it.
        float excess = Axis(view.size(), axis) - (max - min);
        if (excess > 0) {
            // Pads the box to the view's size so that the tests below can align it. Content 50
            // tall in a view 200 tall with pivot 1 gets all 150 units below it and so rests at the
            // top.
            min -= excess * Axis(pivot, axis);
            max += excess * (1 - Axis(pivot, axis));
        }
        float toMin = Axis(view.min, axis) - min;
        float toMax = Axis(view.max, axis) - max;
        // The tolerance keeps rounding errors from nudging resting content, which would raise
        // onValueChanged again.
        if (toMin < -0.001f) {
            SetAxis(correction, axis, toMin);
        } else if (toMax > 0.001f) {
            SetAxis(correction, axis, toMax);
        }
    }
    return correction;
}

void UiScrollView::OnInitializePotentialDrag(PointerEventData& eventData) {
    // Stops a coasting view before any drag has begun.
    velocity_ = {};
}

void UiScrollView::OnBeginDrag(PointerEventData& eventData) {
    if (eventData.button != PointerButton::Left || !content) return;
    dragging_ = true;
    velocity_ = {};
    // The content follows the finger from where it went down, not from where the drag was recognised.
    dragStartPointer_ = ViewportPoint(eventData.pressPosition);
    dragStartContent_ = ContentBounds().min;
}

void UiScrollView::OnDrag(PointerEventData& eventData) {
    if (!dragging_ || !content) return;
    Vec2 pointerDelta = ViewportPoint(eventData.position) - dragStartPointer_;
    // Aims at a position computed from the drag's start instead of adding up steps, so movement
    // lost to clamping does not build up. If the start was -250, the finger moved 30 and the
    // content is now at -240, the offset is 20.
    Vec2 offset = dragStartContent_ + pointerDelta - ContentBounds().min;
    if (!horizontal) offset.x = 0;
    if (!vertical) offset.y = 0;
    MoveContent(offset + ClampOffset(offset));
}

void UiScrollView::OnEndDrag(PointerEventData& eventData) {
    // velocity_ is kept, and the next LateUpdate starts coasting with it.
    dragging_ = false;
}

void UiScrollView::OnScroll(PointerEventData& eventData) {
    if (!content) return;
    // Wheel steps have y up. Turning the wheel down (or right) reveals what lies below (or to the
    // right); a view that scrolls one way only follows whichever wheel axis turned more.
    Vec2 steps = eventData.scrollDelta;
    bool mostlyVertical = std::fabs(steps.y) >= std::fabs(steps.x);
    Vec2 delta{-steps.x, -steps.y};
    // In a vertical view a turn to the right counts as a turn down: steps.x = 1 moves the content
    // up by scrollSensitivity. The next line does the reverse for horizontal views.
    if (vertical && !horizontal) delta = {0, mostlyVertical ? -steps.y : steps.x};
    if (horizontal && !vertical) delta = {mostlyVertical ? steps.y : -steps.x, 0};
    Vec2 offset = delta * scrollSensitivity;
    MoveContent(offset + ClampOffset(offset));
}

void UiScrollView::LateUpdate() {
    if (!content || ViewRect() == nullptr) return;
    float dt = Time::unscaledDeltaTime();
    if (!dragging_ && inertia && dt > 0 && (velocity_.x != 0 || velocity_.y != 0)) {
        Vec2 offset = velocity_ * dt;
        // Raising to the power of dt makes the slowdown independent of the frame rate: two frames
        // of half a second keep the same share as one of a full second.
        float keep = std::pow(decelerationRate, dt);
        velocity_ = velocity_ * keep;
        // Exponential decay would creep on for a long time, so speeds below one unit per second
        // count as standing still.
        if (std::fabs(velocity_.x) < 1) velocity_.x = 0;
        if (std::fabs(velocity_.y) < 1) velocity_.y = 0;
        Vec2 correction = ClampOffset(offset);
        // A correction means this axis reached a limit, so its speed ends there while the other
        // axis coasts on.
        if (correction.x != 0) velocity_.x = 0;
        if (correction.y != 0) velocity_.y = 0;
        MoveContent(offset + correction);
    } else if (!dragging_) {
        // Content that grew, shrank or was moved by code is brought back inside.
        MoveContent(ClampOffset({}));
    }
    Vec2 movedTo = ContentBounds().min;
    if (dragging_ && inertia && dt > 0) {
        Vec2 measured = (movedTo - lastContentMin_) / dt;
        // Blends in the newest speed by dt * 10, which is 20% at dt = 0.02 and everything from 0.1
        // seconds up. A finger that rests before letting go thus leaves little speed behind.
        velocity_ = velocity_ + (measured - velocity_) * std::min(1.0f, dt * 10);
    }
    if (!(movedTo == lastContentMin_)) onValueChanged.Invoke(normalizedPosition());
    // Stores the corner measured before the event, so a move made by a handler is reported in the
    // next pass.
    lastContentMin_ = movedTo;
}

}  // namespace engine
