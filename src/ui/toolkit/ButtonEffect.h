#pragma once
// Gives the button on its object a press animation (the clip "Animation/Button") and the button
// click sound on every click.
#include "engine/Component.h"

class ButtonEffect : public engine::Cloneable<ButtonEffect> {
  public:
    bool NeedSoundEffect = true;
    bool NeedAnimation = true;

    void Start() override;
    void OnButtonEffect();

  private:
    void PlayPressAnimation();
};
