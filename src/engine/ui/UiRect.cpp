/*
 * Sizes a UI rectangle from its chain of parents and keeps its Transform at an offset from an
 * anchor point on the parent. That offset is not stored: it is the local position minus
 * placedReference_, the anchor point last used for placing. The setters read the offset, change
 * anchors or pivot and place again, while FollowParent shifts the element when its parent's
 * rectangle has changed.
 */
#include "engine/ui/UiRect.h"

#include "engine/SceneObject.h"
#include "engine/Transform.h"

namespace engine {

UiRect* UiRect::parentRect() const {
    Transform* parent = transform().parent();
    return parent != nullptr ? parent->sceneObject().GetComponent<UiRect>() : nullptr;
}

Vec2 UiRect::AnchorReference() const {
    UiRect* parent = parentRect();
    if (parent == nullptr) return {};
    UiRectArea area = parent->rect();
    // With anchors 0 and 1 and pivot 0.5 this gives 0.5, so on a parent 200 wide whose area starts
    // at x = -100 the reference is x = 0.
    Vec2 anchor{Lerp(anchorMin_.x, anchorMax_.x, pivot_.x), Lerp(anchorMin_.y, anchorMax_.y, pivot_.y)};
    return {area.x + area.width * anchor.x, area.y + area.height * anchor.y};
}

Vec2 UiRect::anchoredPosition() const {
    Vec3 local = transform().localPosition();
    return Vec2{local.x, local.y} - placedReference_;
}

void UiRect::SetAnchoredPosition(Vec2 position) {
    placedReference_ = AnchorReference();
    placedParent_ = transform().parent();
    Vec3 local = transform().localPosition();
    Vec2 placed = placedReference_ + position;
    transform().SetLocalPosition({placed.x, placed.y, local.z});
}

void UiRect::SetAnchorMin(Vec2 anchor) {
    SetAnchors(anchor, anchorMax_);
}
void UiRect::SetAnchorMax(Vec2 anchor) {
    SetAnchors(anchorMin_, anchor);
}

void UiRect::SetAnchors(Vec2 anchorMin, Vec2 anchorMax) {
    Vec2 position = anchoredPosition();
    anchorMin_ = anchorMin;
    anchorMax_ = anchorMax;
    SetAnchoredPosition(position);
}

void UiRect::SetPivot(Vec2 pivot) {
    Vec2 position = anchoredPosition();
    pivot_ = pivot;
    SetAnchoredPosition(position);
}

Vec2 UiRect::size() const {
    UiRect* parent = parentRect();
    // Recurses up to the first ancestor without a UiRect parent, whose size is just its
    // sizeDelta_.
    Vec2 parentSize = parent != nullptr ? parent->size() : Vec2{};
    return {(anchorMax_.x - anchorMin_.x) * parentSize.x + sizeDelta_.x,
            (anchorMax_.y - anchorMin_.y) * parentSize.y + sizeDelta_.y};
}

void UiRect::SetSize(Vec2 wanted) {
    // The share that comes from the anchors stays: at parent width 200, anchors 0 to 1 and delta
    // -20 the width is 180, and asking for 150 makes the delta -50.
    sizeDelta_ = sizeDelta_ + (wanted - size());
}

UiRectArea UiRect::rect() const {
    Vec2 s = size();
    return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

std::array<Vec3, 4> UiRect::GetWorldCorners() const {
    UiRectArea area = rect();
    const Transform& t = transform();
    return {t.TransformPoint({area.x, area.y, 0}), t.TransformPoint({area.x, area.y + area.height, 0}),
            t.TransformPoint({area.x + area.width, area.y + area.height, 0}),
            t.TransformPoint({area.x + area.width, area.y, 0})};
}

bool UiRect::ContainsWorldPoint(Vec2 worldPoint) const {
    Vec3 local = transform().InverseTransformPoint({worldPoint.x, worldPoint.y, transform().position().z});
    return rect().Contains({local.x, local.y});
}

void UiRect::FollowParent() {
    const Transform* parent = transform().parent();
    Vec2 reference = AnchorReference();
    // After a change of parent the old reference belongs to another space, so the local position
    // is left alone and only the new reference is recorded.
    if (parent == placedParent_ && !(reference == placedReference_)) {
        Vec3 local = transform().localPosition();
        Vec2 shift = reference - placedReference_;
        transform().SetLocalPosition({local.x + shift.x, local.y + shift.y, local.z});
    }
    placedReference_ = reference;
    placedParent_ = parent;
}

}  // namespace engine
