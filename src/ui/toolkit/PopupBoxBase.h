#pragma once
// Base of the modal popups: a "content" panel that animates in and out over a full-screen "mask"
// dimmer. Every popup starts hidden; Show and Hide play the animation of a PopupMode, fade the mask,
// keep input off the content while it moves and call back when the animation is over.
#include "engine/Component.h"
#include "tween/Ease.h"
#include "ui/core/Delegates.h"
#include "ui/toolkit/PopupMode.h"

namespace engine {
class UiGroup;
class UiImage;
}  // namespace engine

class PopupBoxBase : public engine::Cloneable<PopupBoxBase> {
  public:
    using EventPopupModeCallback = void (PopupBoxBase::*)(ED_Void callback);

    // Popup boxes created and not yet destroyed.
    static int PopupCount;

    PopupBoxBase();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void Show(ED_Void onshowed, PopupMode mode);
    // Shows after `delay` seconds of game time; nothing changes before then.
    void Show(float delay, ED_Void onshowed, PopupMode mode);
    // Plays the exit of the last show's mode; with `autoDestroy` the popup's object is destroyed after.
    void Hide(ED_Void onhide, bool autoDestroy);

  protected:
    virtual void SuperAwake();
    virtual void SuperStart() {}
    virtual void OnShowedOver();
    virtual void OnHidedOver();
    virtual void OnBeginShow();
    virtual void OnBeginHide();

    void FadeinMask(float duration);
    void FadeoutMask(float duration);

    void Show_ScaleOutback(ED_Void callback);
    void Hide_ScaleOutback(ED_Void callback);
    void Show_ScaleOutbackWithAlpha(ED_Void callback);
    void Hide_ScaleOutbackWithAlpha(ED_Void callback);
    void Show_RotateMoveWithAlpha(ED_Void callback);
    void Hide_RotateMoveWithAlpha(ED_Void callback);
    void Show_Animator(ED_Void callback);
    void Hide_Animator(ED_Void callback);

    // Called by the events at the ends of the popup's enter and exit animations.
    void EnterAnimatorCallBack();
    void ExitAnimatorCallBack();

    engine::Ref<engine::UiImage> mMask;
    engine::Ref<engine::UiGroup> mContentCanvasGroup;
    float mMaskAlpha = 0.6f;
    bool mIsShowed = false;
    PopupMode mPopupMode = PopupMode::ScaleOutback;
    ED_Void mCurPopupCallback;

  private:
    struct ModeAnimations {
        EventPopupModeCallback show;
        EventPopupModeCallback hide;
    };
    static const ModeAnimations& AnimationsOf(PopupMode mode);
    void RegisterAnimationEvents();
    // The content's group, or none after logging that it is missing.
    engine::UiGroup* ContentWidget() const;
    // Stops the content's running tweens (and those of its alpha with `withAlpha`).
    void StopContentTweens(bool withAlpha) const;
    void TweenContentAlpha(float to, float duration) const;
    void TweenMask(float to, float duration, tween::Ease ease) const;
    void RunPendingAnimatorCallback();
};
