/*
 * Runs a fade as one pass of a skeleton animation on track 0, then reports back through the stored
 * callback. Both fades go through PlayOnce, which hands over to OnAniIn or OnAniOut when the track
 * entry completes. Init must have found the animation first, or the fade ends at once.
 */
#include "app/LoadingAnimation.h"

#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/world/SkeletonAnimation.h"
#include "ui/WJUtils.h"

void LoadingAnimation::Init() {
    mAnimation = WJUtils::FindComponent<engine::SkeletonAnimation>(sceneObject(), "LoadingAnimation");
    if (!mAnimation)
        engine::Log::Error("LoadingAnimation needs a child \"LoadingAnimation\" with a skeleton");
}

void LoadingAnimation::FadeIn(ED_Void callback) {
    mCallback = std::move(callback);
    PlayOnce("aniIn", &LoadingAnimation::OnAniIn);
}

void LoadingAnimation::FadeOut(ED_Void callback) {
    mCallback = std::move(callback);
    PlayOnce("aniOut", &LoadingAnimation::OnAniOut);
}

void LoadingAnimation::OnAniIn() {
    if (mCallback) mCallback();
    if (mAnimation) mAnimation->SetAnimation(0, "aniIdle", true);
}

void LoadingAnimation::OnAniOut() {
    if (mCallback) mCallback();
    if (mAnimation) mAnimation->SetAnimation(0, "aniIdle", false);
}

void LoadingAnimation::PlayOnce(const char* animation, void (LoadingAnimation::*then)()) {
    engine::TrackEntry* entry = mAnimation ? mAnimation->SetAnimation(0, animation, false) : nullptr;
    if (!entry) {
        (this->*then)();
        return;
    }
    engine::Ref<LoadingAnimation> self(this);
    // The completion can come after this component is destroyed, so the reference is tested before
    // the member call.
    entry->complete.push_back([self, then](engine::TrackEntry&) {
        if (self) (self.get()->*then)();
    });
}
