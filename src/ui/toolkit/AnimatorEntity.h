#pragma once
// Drives the state animator on its object and reports when the state last played on a layer has
// finished: played far enough (a share of its loops), or left through a transition.
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/world/StateAnimator.h"
#include "ui/core/Delegates.h"

class AnimatorEntity : public engine::Cloneable<AnimatorEntity> {
  public:
    using AnimationCompletedEvent = Multicast<void()>;
    using AnimationCompletedWithNameEvent = Multicast<void(const std::string& name, AnimatorEntity* sender)>;

    AnimationCompletedEvent OnAnimationCompleted;
    AnimationCompletedWithNameEvent OnAnimationCompletedWithName;
    engine::Ref<engine::StateAnimator> mAnimator;

    AnimatorEntity();

    void Awake() override;
    void LateUpdate() override;

    // False without an animator, or when `canOverplay` is false and the state already plays on layer 0.
    virtual bool PlayAnimation(const std::string& name, float transitionDuration, int loopCount,
                               float aniOverProgress, bool canOverplay, int layerIndex);
    virtual void StopAnimation() {}
    // Plays `name` after `delay` seconds of game time.
    void DelayPlayAnimation(float delay, std::string name);
    bool IsPlaying(std::string_view name, int layerIndex) const;
    void PauseAnimation();
    void ResumeAnimation();

  protected:
    virtual void InitAnimator();
    virtual void OnTick() {}
    virtual void OnPreTick() {}
    virtual void OnNotifyAnimationCompleted(const std::string& name) {}

    int mLoopCount = 0;
    bool mOpenStateTest = false;
    float mAniOverProgress = 0.9f;
    std::string mDelayAniName;
    std::vector<std::string> mLastStateName;
    std::vector<bool> mLayerStateIsInTranslated;
    std::vector<engine::AnimatorStateInfo> mLastAnimatorStateInfo;

  private:
    void DelayPlay();
    void WatchLayer(int layer);
    void ReportCompletion(int layer);
};
