#pragma once
// A UI element the player presses, drags and releases: a small touch effect on press (tilt, grow and
// hop towards the finger), following the finger while dragged, and a glide back to where it was
// pressed on release unless a listener takes the release over. Listeners can block a drag step,
// replace it, or own the release (drag and drop on top of this).
#include <any>
#include <optional>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/ui/UiHandlers.h"
#include "tween/Ease.h"
#include "ui/core/Delegates.h"

namespace engine {
class UiRect;
}

class UIDragObject : public engine::Cloneable<UIDragObject>,
                     public engine::IPointerClickHandler,
                     public engine::IPointerDownHandler,
                     public engine::IPointerUpHandler,
                     public engine::IBeginDragHandler,
                     public engine::IDragHandler,
                     public engine::IEndDragHandler {
  public:
    // `eventData` is none for the end of the return to origin.
    using UIDragObjectEvent = Multicast<void(engine::PointerEventData* eventData, UIDragObject* sender)>;
    // True: the listener handled it and the default step is skipped.
    using UIDragObjectOvrrideEvent =
        Multicast<bool(engine::PointerEventData* eventData, UIDragObject* sender)>;
    // True: the step is blocked and the element does not move.
    using UIDragLimitEvent = Multicast<bool(engine::PointerEventData* eventData, UIDragObject* sender)>;

    UIDragObjectEvent OnClick;
    UIDragObjectEvent OnTouchBegin;
    UIDragObjectOvrrideEvent OnTouchEnd;
    UIDragObjectEvent OnDragBegin;
    UIDragObjectOvrrideEvent OnDraging;
    UIDragObjectEvent OnDragEnd;
    UIDragObjectEvent OnGoBackFinish;
    UIDragLimitEvent OnDragLimit;

    engine::Vec2 TouchEffectAnchoredPositionBy;  // screen pixels added to the finger position
    engine::Vec3 TouchEffectScaleBy{0.1f, 0.1f, 0};
    engine::Vec3 TouchEffectRotationBy;  // Euler degrees
    float EffectDuration = 0.3f;         // the return; the touch effect takes half of it
    tween::Ease TouchEffectEaseType = tween::Ease::Linear;
    bool CanDragMove = true;
    bool TouchEffect = true;
    bool IsSmoothMove = false;

    std::any DynamicData;

    engine::Vec3 StartWorldPos() const { return mStartWorldPos; }
    void SetStartWorldPos(engine::Vec3 value) { mStartWorldPos = value; }
    engine::Vec3 RealWorldPos() const { return mRealWorldPos; }
    void SetRealWorldPos(engine::Vec3 value) { mRealWorldPos = value; }
    engine::Quat StartRotation() const { return mStartRotation; }
    void SetStartRotation(engine::Quat value) { mStartRotation = value; }
    engine::Vec3 StartScale() const { return mStartScale; }
    void SetStartScale(engine::Vec3 value) { mStartScale = value; }
    engine::UiRect* UiRectTransform() const { return mRectTransform.get(); }
    void SetUiRectTransform(engine::UiRect* value) { mRectTransform = value; }

    void Awake() override;

    void OnPointerClick(engine::PointerEventData& eventData) override;
    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnEndDrag(engine::PointerEventData& eventData) override;

    // Glides back to the press position, rotation and scale.
    void ReturnToOrigin();
    // End of the return: the element can be grabbed again.
    void GobackFinish();

  protected:
    void DoTouchEffect(engine::PointerEventData& eventData);

    engine::Vec3 mStartWorldPos;
    engine::Vec3 mRealWorldPos;
    engine::Quat mStartRotation{0, 0, 0, 0};
    engine::Vec3 mStartScale = engine::Vec3::One();
    engine::Ref<engine::UiRect> mRectTransform;

  private:
    // The world point on the element's plane under a screen point; none when the plane is edge-on.
    std::optional<engine::Vec3> ScreenToWorldOnPlane(engine::Vec2 screenPoint) const;
    // The click and end of drag this release would have brought, which clearing the gesture's
    // targets keeps the event system from sending.
    void FinishGesture(engine::PointerEventData& eventData);
    void SetPointerHits(bool on) const;
};
