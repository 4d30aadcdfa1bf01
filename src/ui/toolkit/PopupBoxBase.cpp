/*
 * Takes a popup through showing and hiding: Show and Hide do the shared preparation, pick an
 * animation pair by mode and hand it a callback that completes the state change before running the
 * caller's own. The tweened modes run that callback when a tween completes, while the animator
 * mode stores it until a method registered by name is called. The content's raycasts are switched
 * off when either animation begins and on again when a show has finished.
 */
#include "ui/toolkit/PopupBoxBase.h"

#include <iterator>

#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiImage.h"
#include "engine/world/StateAnimator.h"
#include "sound/Common.h"
#include "tween/Tweens.h"
#include "ui/GameUtils.h"

using engine::Vec3;
using tween::Ease;
using tween::Tweens;

// Counts popups that exist, not visible ones: hiding without destroying leaves it unchanged.
int PopupBoxBase::PopupCount = 0;

namespace {

// In the content's local units: a show starts this far below the content's position and a hide
// moves down by as much.
constexpr float kRotateMoveDistance = 220;
constexpr float kRotateMoveTilt = -5;

engine::Color MaskColor(float alpha) {
    return {0, 0, 0, alpha};
}

}  // namespace

PopupBoxBase::PopupBoxBase() {
    RegisterAnimationEvents();
}

// The animator mode finishes through these names, so whatever calls them has to use exactly these
// strings.
void PopupBoxBase::RegisterAnimationEvents() {
    RegisterMethod("EnterAnimatorCallBack", &PopupBoxBase::EnterAnimatorCallBack);
    RegisterMethod("ExitAnimatorCallBack", &PopupBoxBase::ExitAnimatorCallBack);
}

void PopupBoxBase::Awake() {
    ++PopupCount;
    SuperAwake();
}

void PopupBoxBase::Start() {
    SuperStart();
}

void PopupBoxBase::OnDestroy() {
    --PopupCount;
}

void PopupBoxBase::SuperAwake() {
    engine::SceneObject* content = GameUtils::FindGameObjectByName(sceneObject(), "content");
    if (content == nullptr) {
        engine::Log::Error("Need a content in the gameobject!");
    } else {
        mContentCanvasGroup = content->GetComponent<engine::UiGroup>();
    }
    engine::SceneObject* mask = GameUtils::FindGameObjectByName(sceneObject(), "mask");
    if (mask == nullptr) {
        engine::Log::Error("Need a mask in the gameobject!");
    } else {
        mMask = mask->GetComponent<engine::UiImage>();
    }
    // Inactive until OnBeginShow activates it.
    sceneObject()->SetActive(false);
}

void PopupBoxBase::OnShowedOver() {
    mIsShowed = true;
    if (mContentCanvasGroup) mContentCanvasGroup->blocksRaycasts = true;
}

void PopupBoxBase::OnHidedOver() {
    sceneObject()->SetActive(false);
    mIsShowed = false;
}

void PopupBoxBase::OnBeginShow() {
    Common::PlaySoundEffect("Common:popup");
    sceneObject()->SetActive(true);
    // Off while the animation runs, so a half-open popup takes no clicks; OnShowedOver turns it on
    // again.
    if (mContentCanvasGroup) mContentCanvasGroup->blocksRaycasts = false;
}

void PopupBoxBase::OnBeginHide() {
    Common::PlaySoundEffect("Common:close");
    if (mContentCanvasGroup) mContentCanvasGroup->blocksRaycasts = false;
}

void PopupBoxBase::Show(ED_Void onshowed, PopupMode mode) {
    // Kept for Hide, which takes no mode and so closes with the counterpart of the last show.
    mPopupMode = mode;
    OnBeginShow();
    // The tweens that call this are bound to the content, so they end with the popup.
    ED_Void done = [this, onshowed] {
        OnShowedOver();
        if (onshowed) onshowed();
    };
    (this->*AnimationsOf(mode).show)(std::move(done));
}

void PopupBoxBase::Show(float delay, ED_Void onshowed, PopupMode mode) {
    // Bound to the popup: a popup destroyed while waiting is not shown.
    Tweens::Interval(delay).Bind(*this).OnComplete([this, onshowed, mode] { Show(onshowed, mode); });
}

void PopupBoxBase::Hide(ED_Void onhide, bool autoDestroy) {
    const PopupMode mode = mPopupMode;
    OnBeginHide();
    // The order matters: the caller's callback runs with the popup already inactive but before it
    // is destroyed.
    ED_Void done = [this, onhide, autoDestroy] {
        OnHidedOver();
        if (onhide) onhide();
        if (autoDestroy) engine::Object::Destroy(sceneObject());
    };
    (this->*AnimationsOf(mode).hide)(std::move(done));
}

const PopupBoxBase::ModeAnimations& PopupBoxBase::AnimationsOf(PopupMode mode) {
    // Indexed by the mode's value.
    static const ModeAnimations table[] = {
        {&PopupBoxBase::Show_ScaleOutback, &PopupBoxBase::Hide_ScaleOutback},
        {&PopupBoxBase::Show_ScaleOutbackWithAlpha, &PopupBoxBase::Hide_ScaleOutbackWithAlpha},
        {&PopupBoxBase::Show_RotateMoveWithAlpha, &PopupBoxBase::Hide_RotateMoveWithAlpha},
        {&PopupBoxBase::Show_Animator, &PopupBoxBase::Hide_Animator},
    };
    // As an unsigned index, a negative value would turn into a huge one, so one comparison covers
    // both ends. With four entries, 4 or more falls back to the first pair.
    const auto index = static_cast<size_t>(mode);
    return index < std::size(table) ? table[index] : table[0];
}

// --- mask ---

void PopupBoxBase::TweenMask(float to, float duration, Ease ease) const {
    engine::UiImage* mask = mMask.get();
    if (mask == nullptr) return;
    // The lambdas hold a plain pointer to the mask, so the tween is bound to the mask as well.
    Tweens::To([mask] { return mask->color; }, [mask](engine::Color c) { mask->color = c; }, MaskColor(to),
               duration)
        .SetEase(ease)
        .Bind(*mask);
}

void PopupBoxBase::FadeinMask(float duration) {
    if (!mMask) return;
    Tweens::Kill(mMask.get());
    // A fade-in starts from transparent even if it interrupts a fade-out.
    mMask->color = MaskColor(0);
    TweenMask(mMaskAlpha, duration, Ease::InOutSine);
}

// Starts from the mask's present alpha, so a hide during the fade-in causes no jump.
void PopupBoxBase::FadeoutMask(float duration) {
    if (!mMask) return;
    Tweens::Kill(mMask.get());
    TweenMask(0, duration, Ease::Linear);
}

// --- content ---

engine::UiGroup* PopupBoxBase::ContentWidget() const {
    if (!mContentCanvasGroup) engine::Log::Error("Need ContentWidget!!!!");
    return mContentCanvasGroup.get();
}

// Callers must have checked the content group. Movement tweens belong to its transform and alpha
// tweens to the group itself, so each needs its own kill.
void PopupBoxBase::StopContentTweens(bool withAlpha) const {
    Tweens::Kill(&mContentCanvasGroup->transform());
    if (withAlpha) Tweens::Kill(mContentCanvasGroup.get());
}

void PopupBoxBase::TweenContentAlpha(float to, float duration) const {
    engine::UiGroup* group = mContentCanvasGroup.get();
    Tweens::To([group] { return group->alpha; }, [group](float a) { group->alpha = a; }, to, duration)
        .SetEase(Ease::Linear)
        .Bind(*group);
}

// Without a content group nothing is animated and `callback` is not run; the same holds for the
// other animations.
void PopupBoxBase::Show_ScaleOutback(ED_Void callback) {
    if (!mContentCanvasGroup) return;
    StopContentTweens(false);
    engine::Transform& content = mContentCanvasGroup->transform();
    content.SetLocalScale(Vec3::One() * 0.3f);
    // The callback follows the 0.6 s scaling; the mask goes on fading in until 1 s.
    Tweens::LocalScale(content, 1, 0.6f).SetEase(Ease::OutBack).OnComplete(callback);
    FadeinMask(1);
}

void PopupBoxBase::Hide_ScaleOutback(ED_Void callback) {
    if (!mContentCanvasGroup) return;
    StopContentTweens(false);
    // Shrinks only to 0.3; the deactivation in the callback takes away the rest.
    Tweens::LocalScale(mContentCanvasGroup->transform(), 0.3f, 0.6f)
        .SetEase(Ease::InBack)
        .OnComplete(callback);
    FadeoutMask(0.3f);
}

void PopupBoxBase::Show_ScaleOutbackWithAlpha(ED_Void callback) {
    engine::UiGroup* group = ContentWidget();
    if (group == nullptr) return;
    StopContentTweens(true);
    group->alpha = 0;
    group->transform().SetLocalScale(Vec3::One() * 0.85f);
    // The callback sits on the scaling because its 0.35 s outlasts both 0.3 s fades.
    Tweens::LocalScale(group->transform(), 1, 0.35f).SetEase(Ease::OutBack).OnComplete(callback);
    TweenContentAlpha(1, 0.3f);
    FadeinMask(0.3f);
}

void PopupBoxBase::Hide_ScaleOutbackWithAlpha(ED_Void callback) {
    engine::UiGroup* group = ContentWidget();
    if (group == nullptr) return;
    StopContentTweens(true);
    // At 0.35 s this ends after the fades, so the popup is deactivated only once it is
    // transparent.
    Tweens::LocalScale(group->transform(), 0.85f, 0.35f).SetEase(Ease::InBack).OnComplete(callback);
    TweenContentAlpha(0, 0.3f);
    FadeoutMask(0.3f);
}

void PopupBoxBase::Show_RotateMoveWithAlpha(ED_Void callback) {
    engine::UiGroup* group = ContentWidget();
    if (group == nullptr) return;
    StopContentTweens(true);
    engine::Transform& content = group->transform();
    group->alpha = 0;
    content.SetLocalEulerAngles({0, 0, kRotateMoveTilt});
    // Lowered first, then raised by a relative move of the same size: a y of 50 becomes -170 and
    // returns to 50.
    content.SetLocalPosition(content.localPosition() - Vec3{0, kRotateMoveDistance, 0});
    Tweens::LocalMove(content, {0, kRotateMoveDistance, 0}, 0.6f).SetRelative().SetEase(Ease::InOutSine);
    // Delay and duration add up to 0.6 s, the length of the move, so the callback comes when both
    // are done.
    Tweens::LocalRotate(content, {0, 0, 0}, 0.3f)
        .SetDelay(0.3f)
        .SetEase(Ease::InOutSine)
        .OnComplete(callback);
    TweenContentAlpha(1, 0.5f);
    FadeinMask(1);
}

void PopupBoxBase::Hide_RotateMoveWithAlpha(ED_Void callback) {
    engine::UiGroup* group = ContentWidget();
    if (group == nullptr) return;
    StopContentTweens(true);
    engine::Transform& content = group->transform();
    Tweens::LocalMove(content, {0, -kRotateMoveDistance, 0}, 0.6f).SetRelative().SetEase(Ease::InOutSine);
    // The tilt sets in halfway through the move and ends with it at 0.6 s, after the content has
    // faded out at 0.5 s.
    Tweens::LocalRotate(content, {0, 0, kRotateMoveTilt}, 0.3f)
        .SetDelay(0.3f)
        .SetEase(Ease::InOutSine)
        .OnComplete(callback);
    TweenContentAlpha(0, 0.5f);
    FadeoutMask(0.3f);
}

void PopupBoxBase::Show_Animator(ED_Void callback) {
    if (ContentWidget() == nullptr) return;
    if (auto* animator = sceneObject()->GetComponent<engine::StateAnimator>()) {
        if (!animator->enabled()) animator->SetEnabled(true);
        animator->SetTrigger("Enter");
        animator->ResetTrigger("Enter");
    }
    mCurPopupCallback = std::move(callback);
}

void PopupBoxBase::Hide_Animator(ED_Void callback) {
    if (ContentWidget() == nullptr) return;
    if (auto* animator = sceneObject()->GetComponent<engine::StateAnimator>()) animator->SetTrigger("Exit");
    // Show and hide share this one slot, so storing a callback drops one that has not run yet.
    mCurPopupCallback = std::move(callback);
}

void PopupBoxBase::EnterAnimatorCallBack() {
    RunPendingAnimatorCallback();
}

void PopupBoxBase::ExitAnimatorCallBack() {
    RunPendingAnimatorCallback();
}

void PopupBoxBase::RunPendingAnimatorCallback() {
    // The slot is emptied before the call: the callback may show or hide the popup again and store
    // a new one, which clearing afterwards would lose. A repeated event finds the slot empty and
    // does nothing.
    ED_Void pending = std::move(mCurPopupCallback);
    mCurPopupCallback.Clear();
    if (pending) pending();
}
