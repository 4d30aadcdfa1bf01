#pragma once
// A cover that fades a panel (the canvas group of the child "Content") in and out over 0.6 s.
#include "app/LoadingFade.h"
#include "engine/Object.h"

namespace engine {
class UiGroup;
}

class LoadingFadePanel : public LoadingFade {
  public:
    static constexpr float kFadeTime = 0.6f;

    engine::Ref<engine::UiGroup> mContent;

    void Init() override;
    void FadeIn(ED_Void callback) override;
    void FadeOut(ED_Void callback) override;

  private:
    void FadeTo(float alpha, ED_Void callback);
};
