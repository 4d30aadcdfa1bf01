/*
 * Carries one gesture on the element from press to return. The press records the element's pose,
 * which the touch effect starts from and the return glides back to. Each drag event projects the
 * finger onto the element's plane and, if no listener objects, moves it there at once or by a
 * short tween. A release that no listener claims ends the gesture by hand and starts the return;
 * the element takes no pointer hits until that is over.
 */
#include "ui/toolkit/UIDragObject.h"

#include <cmath>

#include "engine/SceneObject.h"
#include "engine/ui/UiGraphic.h"
#include "engine/ui/UiRect.h"
#include "tween/Tweens.h"
#include "ui/XMUGUITools.h"

using engine::PointerEventData;
using engine::Vec3;
using tween::Tweens;

namespace {
constexpr float kSmoothFollowSeconds = 0.15f;
}

void UIDragObject::Awake() {
    mStartWorldPos = {};
    mRealWorldPos = {};
    mStartScale = Vec3::One();
    mRectTransform = sceneObject()->GetComponent<engine::UiRect>();
}

void UIDragObject::OnPointerDown(PointerEventData& eventData) {
    engine::Transform& t = transform();
    // The pose is recorded before the touch effect changes it, since the return goes back to
    // exactly these values.
    mStartWorldPos = t.position();
    mRealWorldPos = mStartWorldPos;
    mStartRotation = t.localRotation();
    mStartScale = t.localScale();
    if (TouchEffect) DoTouchEffect(eventData);
    if (OnTouchBegin) OnTouchBegin(&eventData, this);
}

void UIDragObject::DoTouchEffect(PointerEventData& eventData) {
    engine::Transform& t = transform();
    Tweens::Kill(&t, true);
    // With the default EffectDuration of 0.3 the press effect takes 0.15 s.
    const float half = EffectDuration * 0.5f;
    Tweens::LocalRotate(t, mStartRotation.EulerAngles() + TouchEffectRotationBy, half)
        .SetEase(TouchEffectEaseType);
    Tweens::LocalScale(t, mStartScale + TouchEffectScaleBy, half).SetEase(TouchEffectEaseType);
    // On an edge-on plane there is no point to hop to; the tilt and growth still play.
    if (auto hop = ScreenToWorldOnPlane(eventData.position + TouchEffectAnchoredPositionBy)) {
        mRealWorldPos = *hop;
        Tweens::Move(t, mRealWorldPos, half).SetEase(TouchEffectEaseType);
    }
}

void UIDragObject::OnDrag(PointerEventData& eventData) {
    engine::Vec2 screenPoint = eventData.position;
    // The same offset as the hop on press, so the element does not jump when the drag begins.
    if (TouchEffect) screenPoint = screenPoint + TouchEffectAnchoredPositionBy;
    auto onPlane = ScreenToWorldOnPlane(screenPoint);
    if (!onPlane) return;
    // Stored before the listeners run, so they can read the wanted position from RealWorldPos()
    // even when they block or replace the move.
    mRealWorldPos = *onPlane;
    if (OnDragLimit && OnDragLimit(&eventData, this)) return;
    if (!CanDragMove) return;
    if (OnDraging && OnDraging(&eventData, this)) return;
    engine::Transform& t = transform();
    if (!IsSmoothMove) {
        t.SetPosition(mRealWorldPos);
        return;
    }
    Tweens::Kill(&t, true);
    Tweens::Move(t, mRealWorldPos, kSmoothFollowSeconds);
}

void UIDragObject::OnPointerUp(PointerEventData& eventData) {
    // A listener that returns true owns the release: the steps below, including the click and the
    // glide back, are then left to it.
    if (OnTouchEnd && OnTouchEnd(&eventData, this)) return;
    SetPointerHits(false);
    // Must come before the focus is removed, because it reads the gesture's press and drag
    // targets.
    FinishGesture(eventData);
    XMUGUITools::RemoveEventFocus(&eventData);
    ReturnToOrigin();
}

// The event system drops a gesture's click once it turns into a drag; OnPointerClick decides whether
// a drag still counts as one (it does for an element that does not follow the finger).
void UIDragObject::FinishGesture(PointerEventData& eventData) {
    if ((eventData.eligibleForClick || eventData.dragging) && eventData.pointerPress == sceneObject())
        OnPointerClick(eventData);
    if (eventData.dragging && eventData.pointerDrag == sceneObject()) OnEndDrag(eventData);
}

void UIDragObject::ReturnToOrigin() {
    engine::Transform& t = transform();
    Tweens::Kill(&t, IsSmoothMove);
    Tweens::LocalRotateQuat(t, mStartRotation, EffectDuration).SetEase(TouchEffectEaseType);
    // All three tweens last EffectDuration, so the end of this one stands for the end of the whole
    // return.
    Tweens::LocalScale(t, mStartScale, EffectDuration).SetEase(TouchEffectEaseType).OnComplete([this] {
        GobackFinish();
    });
    Tweens::Move(t, mStartWorldPos, EffectDuration).SetEase(TouchEffectEaseType);
}

void UIDragObject::GobackFinish() {
    SetPointerHits(true);
    if (OnGoBackFinish) OnGoBackFinish(nullptr, this);
}

void UIDragObject::OnPointerClick(PointerEventData& eventData) {
    if (!OnClick) return;
    // An element with CanDragMove off stays put under the finger, so its drag still counts as a
    // click.
    if (CanDragMove && eventData.dragging) return;
    OnClick(&eventData, this);
}

void UIDragObject::OnBeginDrag(PointerEventData& eventData) {
    if (OnDragBegin) OnDragBegin(&eventData, this);
}

void UIDragObject::OnEndDrag(PointerEventData& eventData) {
    if (OnDragEnd) OnDragEnd(&eventData, this);
}

std::optional<Vec3> UIDragObject::ScreenToWorldOnPlane(engine::Vec2 screenPoint) const {
    // Screen canvases have world units of screen pixels, seen along +Z.
    const Vec3 origin{screenPoint.x, screenPoint.y, 0};
    const Vec3 direction{0, 0, 1};
    const Vec3 normal = transform().rotation().Rotate(direction);
    const float facing = Vec3::Dot(direction, normal);
    if (std::abs(facing) < 1e-6f) return std::nullopt;
    // Ray and plane intersection. For an unrotated element at (100, 50, 20) and screen point (130,
    // 60), the normal is (0, 0, 1), facing is 1 and distance is 20, which gives (130, 60, 20).
    const float distance = Vec3::Dot(transform().position() - origin, normal) / facing;
    return origin + direction * distance;
}

void UIDragObject::SetPointerHits(bool on) const {
    if (auto* graphic = sceneObject()->GetComponent<engine::UiGraphic>()) graphic->raycastTarget = on;
}
