/*
 * Starts animator states and then watches them by polling: PlayAnimation records the state's name
 * for its layer, and LateUpdate compares the layers with those records and fires the completion
 * events. Awake has to run first, since InitAnimator sizes the per-layer records. The progress
 * share and loop count are single values, so the latest play sets them for all layers.
 */
#include "ui/toolkit/AnimatorEntity.h"

#include "engine/SceneObject.h"
#include "ui/GameUtils.h"

AnimatorEntity::AnimatorEntity() {
    // DelayPlayAnimation schedules the call by this name, so the two strings must match.
    RegisterMethod("DelayPlay", &AnimatorEntity::DelayPlay);
}

void AnimatorEntity::Awake() {
    InitAnimator();
}

void AnimatorEntity::InitAnimator() {
    mAnimator = sceneObject()->GetComponent<engine::StateAnimator>();
    const size_t layers = mAnimator ? static_cast<size_t>(mAnimator->layerCount()) : 0;
    mLastStateName.assign(layers, "");
    mLayerStateIsInTranslated.assign(layers, false);
    mLastAnimatorStateInfo.assign(layers, {});
}

bool AnimatorEntity::PlayAnimation(const std::string& name, float transitionDuration, int loopCount,
                                   float aniOverProgress, bool canOverplay, int layerIndex) {
    if (!mAnimator) return false;
    if (!canOverplay && IsPlaying(name, 0)) return false;
    if (layerIndex < 0 || layerIndex >= static_cast<int>(mLastStateName.size())) return false;
    // Playing the recorded name again restarts it at time 0 without a blend; another name is
    // blended in.
    if (mLastStateName[layerIndex] == name) {
        mAnimator->Play(name, layerIndex, 0);
    } else {
        mAnimator->CrossFade(name, transitionDuration, layerIndex);
    }
    mLastStateName[layerIndex] = name;
    mAniOverProgress = aniOverProgress;
    mLoopCount = loopCount;
    mOpenStateTest = true;
    // Cleared so that a departure seen for the previous state is not taken as the end of this one.
    mLayerStateIsInTranslated[layerIndex] = false;
    return true;
}

void AnimatorEntity::DelayPlayAnimation(float delay, std::string name) {
    mDelayAniName = std::move(name);
    InvokeLater("DelayPlay", delay);
}

void AnimatorEntity::DelayPlay() {
    PlayAnimation(mDelayAniName, 0.1f, 1, 1.0f, true, 0);
}

bool AnimatorEntity::IsPlaying(std::string_view name, int layerIndex) const {
    return GameUtils::IsPlaying(mAnimator.get(), name, layerIndex);
}

void AnimatorEntity::PauseAnimation() {
    if (mAnimator) mAnimator->speed = 0;
}

void AnimatorEntity::ResumeAnimation() {
    if (mAnimator) mAnimator->speed = 1;
}

// After the animator has advanced this frame, so the watch sees this frame's states.
void AnimatorEntity::LateUpdate() {
    OnPreTick();
    if (mOpenStateTest && mAnimator) {
        for (int layer = 0; layer < static_cast<int>(mLastStateName.size()); ++layer) WatchLayer(layer);
    }
    OnTick();
}

// A transition out of the watched state is only flagged here, and completion is reported once that
// transition is over. Without one, the state completes when normalizedTime passes share times
// loops: 0.9 with 2 loops means beyond 1.8, or 80 % into the second loop.
void AnimatorEntity::WatchLayer(int layer) {
    const std::string& watched = mLastStateName[layer];
    const engine::AnimatorStateInfo current = mAnimator->GetCurrentAnimatorStateInfo(layer);
    if (mAnimator->IsInTransition(layer)) {
        if (mLayerStateIsInTranslated[layer] || mAnimator->GetNextAnimatorStateInfo(layer).IsName(watched))
            return;
        mLastAnimatorStateInfo[layer] = current;
        if (current.IsName(watched)) mLayerStateIsInTranslated[layer] = true;
        return;
    }
    if (mLayerStateIsInTranslated[layer]) {
        ReportCompletion(layer);
    } else if (current.IsName(watched) &&
               current.normalizedTime > mAniOverProgress * static_cast<float>(mLoopCount)) {
        ReportCompletion(layer);
    }
}

void AnimatorEntity::ReportCompletion(int layer) {
    mLayerStateIsInTranslated[layer] = false;
    // Copied, because a listener may call PlayAnimation and overwrite the stored name during the
    // notifications.
    const std::string name = mLastStateName[layer];
    if (OnAnimationCompleted) OnAnimationCompleted();
    if (OnAnimationCompletedWithName) OnAnimationCompletedWithName(name, this);
    OnNotifyAnimationCompleted(name);
}
