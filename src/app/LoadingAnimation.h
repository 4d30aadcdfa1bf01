#pragma once
// A cover played by a skeleton animation on the child "LoadingAnimation": "aniIn" brings it in,
// "aniOut" takes it away, "aniIdle" plays in between.
#include "app/LoadingFade.h"
#include "engine/Object.h"

namespace engine {
class SkeletonAnimation;
}

class LoadingAnimation : public LoadingFade {
  public:
    engine::Ref<engine::SkeletonAnimation> mAnimation;
    ED_Void mCallback;

    void Init() override;
    void FadeIn(ED_Void callback) override;
    void FadeOut(ED_Void callback) override;

    void OnAniIn();
    void OnAniOut();

  private:
    // Plays `animation` once on track 0 and runs `then` when it completes (at once if it cannot play).
    void PlayOnce(const char* animation, void (LoadingAnimation::*then)());
};
